#pragma once
// TfrmGerArqNFe ("Gerenciando Arquivo NF-e"): the management grid of the imported invoices of
// the selected company (Tdm::cdsGridImpNF). It lists them with a status filter, a period and a
// field search, lets the operator mark the not-issued ones for transmission, opens the file
// import, and deletes invoices that were never issued (or any transmitted in homologation).
//
// Every search value reaches the database as a bound parameter. The marks live only in the grid
// set: they are never written (each one is accepted into the set at once, so a later apply
// carries only real changes). A refused deletion leaves the row in the grid and the database.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTableView;
class QWidget;
class Tdm;
class TDataSetModel;
class TfrmImportandoNFe;

class TfrmGerArqNFe : public QDialog {
 public:
  explicit TfrmGerArqNFe(Tdm& dm, QWidget* parent = nullptr);
  ~TfrmGerArqNFe() override;

  // Status filter items: "Todas", "Não Emitidas", "Emitidas", "Canceladas",
  // "Em Processamento SEFAZ", "Denegada".
  QComboBox* cbSituacao = nullptr;
  QRadioButton* rbDataLancamento = nullptr;  // "Data de Lançamento"
  QRadioButton* rbDataEmissao = nullptr;     // "Data de Emissão"
  QDateEdit* dtpDe = nullptr;
  QDateEdit* dtpAte = nullptr;
  QGroupBox* gbFiltro = nullptr;
  // Search field: "Nenhum", "ID", "Número NF", "Natureza Operação", "Chave NF-e".
  QComboBox* cbPesquisa = nullptr;
  QLineEdit* edtPesquisa = nullptr;
  QPushButton* btnPesquisa = nullptr;
  QRadioButton* rbComecaCom = nullptr;
  QRadioButton* rbContem = nullptr;
  QPushButton* btnAtualizar = nullptr;
  QTableView* gridPrincipal = nullptr;
  QCheckBox* cbkSelecionaTodos = nullptr;
  QLabel* lblEmpresa = nullptr;
  QPushButton *btnEmitir = nullptr, *btnImportar = nullptr, *btnCancelar = nullptr,
              *btnExcluir = nullptr, *btnImprimirDanfe = nullptr, *btnFechar = nullptr;
  QMenu* popMenu = nullptr;
  QAction *SalvarDanfe1 = nullptr, *SalvarXML1 = nullptr, *SalvarXMLCancelado1 = nullptr,
          *EnivarXMLporEMail1 = nullptr, *popConsultarNFe = nullptr,
          *popEnviarNFeemitidaFDSa = nullptr, *AlteraraFinalidadedaNFe1 = nullptr,
          *ReferenciarNotas1 = nullptr;

  // Runs the list query; true when rows were found.
  bool FiltraDados();
  void cbPesquisaChange();
  // Toggles the mark of the current row (only rows not issued).
  void MarcaLinhaAtual();
  void cbkSelecionaTodosClick();
  void btnEmitirClick();
  void btnImportarClick();
  void btnExcluirClick();
  // Reopens the working set on the given ids, in id order; raises "Erro. " + message.
  bool CarregaImpNF(const std::vector<int64_t>& ids);
  // Sets the buttons and menu items from the current row.
  void AtualizaEstados();

  // The transmission of the working set (filled with the marked invoices); unset, nothing runs.
  std::function<void()> OnTransmitir;
  // Runs the import dialog (tests drive it); unset, it is shown modally over the dimmer.
  std::function<void(TfrmImportandoNFe&)> OnImportar;
  // Set while the cancellation runs, so that unchecking "Seleciona Todos" changes no mark.
  bool Cancelando = false;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void SincronizaLinha();
  Tdm& dm_;
  std::unique_ptr<TDataSetModel> modelo_;
  TDataSetModel* modeloAtual_ = nullptr;  // the grid's painter reads it
  int ouvinte_ = 0;
  bool semToggle_ = false;
};
