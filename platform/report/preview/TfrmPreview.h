#pragma once
// TfrmPreview: the preview window of a prepared report. It shows the report's PDF (the same
// bytes "Salvar PDF" writes) one page at a time, pages through it and zooms, prints it through
// the report's print path (printer dialog when the report asks for it) and saves it.
//
// Keys: Page Down / Page Up the next and previous page, Home / End the first and last, Ctrl++ and
// Ctrl+- zoom, Ctrl+P prints, Ctrl+S saves, Escape closes.
//
// "Imprimir" always opens the printer dialog. InstalaPreviewRelatorios makes it the preview of
// every report of the program (each shown modally over the dimmer), installs the printer set-up
// of TImpressoras.h and confirms each job the print service took, with its printer and number.

#include <QDialog>
#include <functional>
#include <string>

class QBuffer;
class QLabel;
class QPdfDocument;
class QPdfView;
class QPushButton;
class TReport;
struct TReportPrintJob;

class TfrmPreview : public QDialog {
 public:
  explicit TfrmPreview(TReport& report, QWidget* parent = nullptr);
  ~TfrmPreview() override;

  // 0-based page shown, and how many the document has.
  int Pagina() const;
  int Paginas() const;
  void IrPara(int pagina);
  // Zoom factor (1 = the page at its real size on the screen).
  double Zoom() const;
  void AmpliaZoom();
  void ReduzZoom();
  void ZoomLarguraPagina();
  void ZoomPaginaInteira();
  void Imprime();
  void SalvaPdf();
  // The file name "Salvar PDF" writes to (proposed name in: the report's name in the user's
  // documents folder; chosen name or empty out); the default asks with the file chooser.
  std::function<std::string(const std::string& proposto)> PerguntaArquivo;
  const std::string& Pdf() const { return pdf_; }
  TReport& Relatorio() const { return report_; }

  QPdfView* vista = nullptr;
  QLabel* lblPagina = nullptr;
  QLabel* lblZoom = nullptr;
  QPushButton *btnPrimeira = nullptr, *btnAnterior = nullptr, *btnProxima = nullptr,
              *btnUltima = nullptr;
  QPushButton *btnReduz = nullptr, *btnAmplia = nullptr, *btnLargura = nullptr,
              *btnInteira = nullptr;
  QPushButton *btnImprimir = nullptr, *btnSalvar = nullptr, *btnFechar = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  bool Tecla(QKeyEvent* e);
  void Atualiza();
  void DefineZoom(double z);
  TReport& report_;
  std::string pdf_;
  QBuffer* buffer_ = nullptr;
  QPdfDocument* documento_ = nullptr;
};

// The preview of every report of the program and the printer set-up of its print path.
void InstalaPreviewRelatorios();
// "Documento enviado à impressora "Fiscal" (trabalho nº 12)."
std::string ConfirmacaoImpressao(const TReportPrintJob& j);
