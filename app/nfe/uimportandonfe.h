#pragma once
// TfrmImportandoNFe ("Importando NF-e"): reads invoice files another system wrote, each in the
// pipe-separated TXT layout or as NF-e XML, and stores every invoice found as a new imported
// invoice (IMPORT_NF, status "0"), keeping the document's XML for the transmission.
//
// Imported files are outside input: a file above MaxBytesArquivo is refused unread, one holding a
// DTD or an XInclude is refused before any parser sees it, XML goes through the component's
// hardened parser (no DTD, no entities), an invoice whose fields break the layout's sizes or
// occurrences is refused naming the field and the rule, and a key that is not 44 digits with a
// valid check digit is refused before it is stored. Each refused file or invoice counts
// as not imported and its reason is listed to the operator at the end; nothing of it is stored.
// A database failure ends the import at that invoice: the ones stored before it stay.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;
class Tdm;
class TZUZaNFe;

class TfrmImportandoNFe : public QDialog {
 public:
  explicit TfrmImportandoNFe(Tdm& dm, QWidget* parent = nullptr);
  ~TfrmImportandoNFe() override;

  // SEFAZ takes no invoice message above 500 KB: a larger file cannot be an invoice to send.
  static constexpr std::uintmax_t MaxBytesArquivo = 500u * 1024u;
  // "Importar" with no file chosen or typed.
  static constexpr const char* kSemArquivo = "Selecione ou digite o arquivo da NF-e a importar.";

  // Called once an "Importar" stored invoices, while the dialog stays open (the screen behind
  // shows them at once).
  std::function<void()> AoImportar;

  // The chosen files, in the picker's order (the "..." button or typing in the field fills it).
  std::vector<std::string> Arquivos;

  QLineEdit* edtArquivo = nullptr;
  QPushButton* btnSelecionar = nullptr;
  QPushButton* btnImportar = nullptr;
  QPushButton* btnFechar = nullptr;
  QLabel* lblEmpresa = nullptr;
  QLabel* lblTitTotalNF = nullptr;
  QLabel* lbltotalNF = nullptr;
  QLabel* lblTitTotalNaoImportadas = nullptr;
  QLabel* lbltotalNFNaoImportadas = nullptr;
  QWidget* pnCarregando = nullptr;
  QProgressBar* pbCarregando = nullptr;

  void btnImportarClick();
  void SelecionaArquivos();
  void ArquivosDigitados(const QString& texto);
  void iControlLabel(bool mostra);

  int TotalImportadas() const { return importadas_; }
  int TotalNaoImportadas() const { return naoImportadas_; }
  // Why each refused file or invoice was not imported, in order ("<file>: <reason>").
  const std::vector<std::string>& Recusas() const { return recusas_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void ImportaArquivo(const std::string& arquivo);
  // False when the database refused the row (the import ends).
  bool GravaNota(const std::string& arquivo, int indice);
  void Recusa(const std::string& arquivo, const std::string& motivo);
  void AtualizaContadores();

  Tdm& dm_;
  std::unique_ptr<TZUZaNFe> zuza_;
  int importadas_ = 0, naoImportadas_ = 0;
  std::vector<std::string> recusas_;
  bool numeraImportadas_ = false, copiaArquivo_ = false, interrompida_ = false;
  std::string cnpjAtivo_;  // the digits of the active company's CNPJ
  std::string pastaCopia_, ambiente_;
};
