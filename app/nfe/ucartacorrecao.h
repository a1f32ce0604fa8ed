#pragma once
// TfrmCartaCorrecao: the correction letters (CC-e) of the selected company: the list with its
// filters, a new letter or a change of its text (TfrmCadCorrecao), the send to SEFAZ, the event
// report, the e-mail through Lumeport and saving the letter's XML.
//
// A letter goes "A" (waiting) -> "S" (sent, SEFAZ's answer not yet stored) -> "P" (accepted) or
// back to "A" (refused; a 573 keeps the sequence SEFAZ returned). "S" is stored before the event
// leaves, and the accepted protocol, XML and status are stored before copies or e-mail: a letter
// SEFAZ registered is never lost. A letter left in "S" (a lost reply, or a storing failure after
// acceptance) is settled when the screen opens again: the key is consulted and the letter is
// stored from the event SEFAZ registered, or goes back to "A" when SEFAZ has none.
//
// The send runs in a worker thread on the screen's own NF-e component, set up by
// ConfigurandoZuza with its certificate check; the database is touched only on the interface
// thread. Lumeport gets its arguments one by one; an address typed for the e-mail is checked
// first.

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QFrame;
class QStackedWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QAbstractItemModel;
class Tdm;
class TdmNFe;
class TZUZaNFe;
class TZUZaNFeDANFEFR;

class TfrmCartaCorrecao : public QDialog {
 public:
  explicit TfrmCartaCorrecao(Tdm& dm, QWidget* parent = nullptr);
  ~TfrmCartaCorrecao() override;

  TZUZaNFe& ZUZaNFe1() { return *FZUZaNFe; }
  TZUZaNFeDANFEFR& Danfe() { return *FDanfe; }
  // Made when the screen is shown, freed when it closes.
  TdmNFe* dmNFe() { return FdmNFe.get(); }

  QLabel* lblEmpresa = nullptr;
  QLabel* pnAmbiente = nullptr;
  QComboBox* cbSituacao = nullptr;
  QComboBox* cbCampo = nullptr;
  QRadioButton* rbTodos = nullptr;
  QRadioButton* rbComecaCom = nullptr;
  QRadioButton* rbContem = nullptr;
  QLineEdit* edtPesquisa = nullptr;
  QPushButton* btnPesquisa = nullptr;
  QTableView* gridPrincipal = nullptr;
  QPushButton* btnNovo = nullptr;
  QPushButton* btnAlterar = nullptr;
  QPushButton* btnExcluir = nullptr;
  QPushButton* btnAtualizar = nullptr;
  QPushButton* btnEnviarCarta = nullptr;
  QPushButton* btnImprimir = nullptr;
  QPushButton* btnEmail = nullptr;
  QPushButton* btnSalvarXML = nullptr;
  QPushButton* btnFechar = nullptr;
  QFrame* pnCarregando = nullptr;
  QStackedWidget* pilhaGrid = nullptr;  // the grid, or the wait panel in its place

  // Set after ConfigurandoZuza, before each use of the component (tests point it at the
  // loopback SEFAZ).
  std::function<void(TZUZaNFe&)> AposConfigurar;
  // Starts a companion program of the program folder with its arguments; the default starts it
  // detached. True when it started.
  std::function<bool(const std::string& programa, const std::vector<std::string>& args)>
      IniciaPrograma;
  // Asks where to save the XML; empty: cancelled. The default shows the save dialog.
  std::function<std::string(const std::string& proposto)> EscolheArquivo;
  // Runs right before an accepted letter is stored (tests make storing fail here).
  std::function<void()> AntesDeGravarAceite;

  void FiltraDados();
  void AtualizaBotoes();
  // Makes the letter the list's current row, widening the filter when it hides it.
  void MostraCarta(int64_t id);
  void btnNovoClick();
  void btnAlterarClick();
  void btnExcluirClick();
  void btnEnviarCartaClick();
  void btnImprimirClick();
  void EnviarCartaPorEmail();
  void SalvarXMLCarta();
  // The letters left in "S", settled with SEFAZ; run when the screen is shown.
  void ConfereCartasPendentes();

  // The wait panel in the grid's place while a letter is sent (on), the grid again (off).
  void ModoEspera(bool ligado);

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

 private:
  struct TResultadoEnvio;
  void PreparaComponente();
  void GravaAceita(int64_t id, int seq, const std::string& protocolo, const std::string& dataHora,
                   const std::string& xml);
  void CopiaXML(const std::string& chave, const std::string& xml);
  std::string Campo(const char* nome);

  Tdm& dm_;
  std::unique_ptr<TZUZaNFe> FZUZaNFe;
  std::unique_ptr<TZUZaNFeDANFEFR> FDanfe;
  std::unique_ptr<TdmNFe> FdmNFe;
  QAbstractItemModel* model_ = nullptr;  // lives while the NF-e data module does
  int ouvinte_ = -1;
  bool mostrado_ = false;
};

// An e-mail address fit to be handed to another program: one address, no blanks or controls,
// nothing an argument parser could take for an option.
bool EmailValido(const std::string& endereco);
