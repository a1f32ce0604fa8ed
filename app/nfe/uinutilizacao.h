#pragma once
// TfrmInutilizacao ("Inutilização de faixa numérica NF-e"): the number ranges the active company
// voided, and the voiding of a new range at SEFAZ through the screen's own component. On
// SEFAZ's 102 the range is stored in NF_INUTILIZACAO with the protocol, the receipt date and
// time (the whole text) and the voiding file, which also goes to every copy folder.
//
// The year of the range is asked (the current year by default), so numbers of an earlier year
// can be voided. A range voided at SEFAZ whose row cannot be stored is reported with its
// protocol, since the voiding itself stands. Everything runs on the user-interface thread.
//
// Before anything is sent the range is checked here: numbers past the company's last number
// (which the numbering will still give) and numbers that stored invoices keep, composed or
// imported, are refused, as is a range that overlaps one voided or in doubt. The range is stored
// in doubt ("D") before the request leaves: a lost reply leaves it so, shown in the list, and
// sending the same range again ("Confirmar Inutilização em Dúvida") settles it (102, or 563 when
// SEFAZ had voided it already).

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "nfe/component/ZUZaNFe.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QWidget;
class Tdm;
class TdmNFe;
class TDataSetModel;

class TfrmInutilizacao : public QDialog {
 public:
  explicit TfrmInutilizacao(Tdm& dm, QWidget* parent = nullptr);
  ~TfrmInutilizacao() override;

  void btnNovoClick();
  void btnCancelarClick();
  bool FiltraDados();
  void btnGravarClick();
  void SalvarXMLdeInutilizao1Click();
  // Sends again the range of the current row left in doubt (its reply was lost), with its year
  // and justification: SEFAZ's 102 or 563 stores it voided, a refusal removes it.
  void ConfirmarInutilizacao1Click();
  void PainelCarregando(bool mostrar, const std::string& Texto);
  void ConfigurandoZuza(TpcnTipoEmissao tEmissao, TZUZaNFe& Zuza);

  // Run after every component set-up (tests point the component at their server).
  std::function<void(TZUZaNFe&)> AposConfigurandoZuza;
  // Asked for a file name in the save dialog; tests replace it (empty: cancelled).
  std::function<std::string(const std::string& nomeProposto)> PerguntaArquivo;

  Tdm& dm;
  TdmNFe* nfe = nullptr;
  TZUZaNFe ZUZaNFe1;

  QLabel* lblEmpresa = nullptr;
  QPushButton *btnNovo = nullptr, *btnAtualizar = nullptr, *btnCancelar = nullptr,
              *btnGravar = nullptr, *btnFechar = nullptr;
  QTabWidget* pgcInutilizacao = nullptr;
  QWidget *tsLista = nullptr, *tsDados = nullptr;
  QTableView* gridInutilizacao = nullptr;
  QPushButton *btnPrimeiro = nullptr, *btnAnterior = nullptr, *btnProximo = nullptr,
              *btnUltimo = nullptr;
  QLineEdit *edtNumeracaoInicial = nullptr, *edtNumeracaoFinal = nullptr, *edtSerie = nullptr;
  QSpinBox* edtAno = nullptr;
  QPlainTextEdit* memJustificativa = nullptr;
  QFrame* pnlCarregando = nullptr;
  QLabel* lblCarregando = nullptr;
  QMenu* popLista = nullptr;
  QAction* SalvarXMLdeInutilizao1 = nullptr;
  QAction* ConfirmarInutilizacao1 = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Lista(bool lista);
  bool mostrado_ = false;
  std::unique_ptr<TdmNFe> proprio_;
  std::unique_ptr<TDataSetModel> modelo_;
};
