#pragma once
// TfrmTabelaPreco ("Tabela de Preço"): the company's price tables, each with a description,
// status, notes and customer group, its products with a price for legal entities ("Valor PJ")
// and for private persons ("Valor PF"), and the states where it applies. Everything typed is
// cached and reaches the database with "Gravar"; "Cancelar" drops it.
//
// "Adicionar Produto" opens the product register as a multi-choice picker; the chosen products
// are turned into table items on a worker thread, which works only on copies handed to it and
// on a database connection of its own (keys from GERA_ID_TAB_PRECO_VR), and hands the new items
// back to the interface thread, which appends them (prices 0, products already in the table
// skipped). While it runs the screen shows "Aguarde..." and takes no input; closing the screen
// waits for it.
//
// Handlers raise ETabelaPreco with the operator-facing text; a click shows it in an "Atenção"
// box.

#include <QDialog>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class Tdm;
class TdmCustVerdanta;
class TDBControles;
class TDataSetModel;
class TKvWait;

class ETabelaPreco : public std::runtime_error {
 public:
  explicit ETabelaPreco(const std::string& msg) : std::runtime_error(msg) {}
};

class TfrmTabelaPreco : public QDialog {
 public:
  explicit TfrmTabelaPreco(Tdm& dm, QWidget* parent = nullptr);
  ~TfrmTabelaPreco() override;

  // A product chosen in the picker, and an item made of it by the worker.
  struct TProdutoEscolhido {
    int64_t PROD_ID = 0;
    std::string PROD_COD, PROD_DESCRICAO;
  };
  struct TItemNovo {
    int64_t TPV_ID = 0;
    TProdutoEscolhido Produto;
  };
  // The worker's task: one item per chosen product whose code is neither in `existentes` nor
  // earlier in the list, each with a key drawn on its own connection to `base` (user, password
  // and location as the main connection has them). Items made before a failure stay in
  // `itens`; the failure is returned ("" when none).
  static std::string CopiaProdutos(const std::string& base, const std::string& usuario,
                                   const std::string& senha,
                                   const std::vector<TProdutoEscolhido>& escolhidos,
                                   const std::vector<std::string>& existentes,
                                   std::vector<TItemNovo>& itens);

  TdmCustVerdanta& Dados() { return *dmTP_; }

  QLabel *lblTitulo, *lblEmpresaAtiva;
  QWidget *tsLista, *tsDados;
  QTabWidget* pgcDados;
  QComboBox *cbCampo, *cbSituacao, *cbCampoProduto;
  QRadioButton *rbTodos, *rbComecaCom, *rbContem, *rbProdComecaCom, *rbProdContem;
  QLineEdit *edtPesquisa, *edtDescricao, *edtPesquisaProduto;
  QComboBox *edtSituacao, *edtGrupoCliente, *edtUF;
  QPlainTextEdit* edtObservacoes;
  QTableView *gridTabelas, *gridProdutos, *gridUF;
  QPushButton *btnPesquisa, *btnNovo, *btnAlterar, *btnExcluir, *btnAtualizar, *btnFechar,
      *btnGravar, *btnCancelar, *btnAdicionarProduto, *btnRemoverProduto, *btnAdicionarUF,
      *btnRemoverUF, *btnAdicionarTodasUF;
  QFrame* pnCarregando;

  void btnAtualizarClick();
  void btnNovoClick();
  void btnAlterarClick();
  void btnGravarClick();
  void btnCancelarClick();
  void btnExcluirClick();
  void btnAdicionarUFClick();
  void btnAdicionarTodasUFClick();
  void btnRemoverUFClick();
  void btnRemoverProdutoClick();
  void btnAdicionarProdutoClick();
  void edtPesquisaProdutoChange();
  void OpcoesPesquisa();

  bool aguarde() const { return aguarde_; }
  void setAguarde(bool on);
  // The threads the last copy ran on and reported on (tests).
  std::thread::id threadTrabalho, threadConclusao;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  void ControlEdicao(bool editando);
  void CarregaFilhos(const std::string& id);
  void AdicionaUF(bool avisa);
  void Conclui(std::vector<TItemNovo> itens, const std::string& erro);
  void Aplica(class TClientDataSet& cds);

  Tdm& dm_;
  std::unique_ptr<TdmCustVerdanta> dmTP_;
  std::unique_ptr<TDBControles> ctl_;
  std::unique_ptr<TDataSetModel> modelTabelas_, modelProdutos_, modelUF_;
  std::unique_ptr<TKvWait> espera_;
  std::thread trabalho_;
  bool aguarde_ = false;
  bool mostrou_ = false;
};

extern TfrmTabelaPreco* frmTabelaPreco;
