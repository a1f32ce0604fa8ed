/*
 * Runs the price table screen as two pages over cached data sets: a searchable list, and an editor
 * for one table with its products and states. btnNovoClick and btnAlterarClick put the table
 * record in edit, load its child sets through CarregaFilhos and let ControlEdicao swap the pages;
 * btnGravarClick applies the sets and btnCancelarClick drops their changes, and both go back to
 * the list. Deleting a table works at once, in a transaction of its own. Adding products leaves
 * the interface thread: btnAdicionarProdutoClick copies its input, CopiaProdutos runs on a worker,
 * and Conclui is queued back to append the result. The flag aguarde_ marks that interval and holds
 * off closing and a second copy.
 */
#include "app/core/utabelapreco.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <set>

#include "app/core/ContextoTrabalho.h"
#include "app/core/TKvWait.h"
#include "app/core/acClassUtils.h"
#include "app/core/ucadastro.h"
#include "app/core/ucadprodutos.h"
#include "app/core/udm.h"
#include "app/core/udmCustVerdanta.h"
#include "platform/ZUZaUtil.h"
#include "platform/data/TDataSetModel.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TDBControles.h"
#include "platform/ui/TMensagem.h"

TfrmTabelaPreco* frmTabelaPreco = nullptr;

namespace {

QPushButton* Botao(const char* nome, const char* titulo) {
  auto* b = new QPushButton(QString::fromUtf8(titulo));
  b->setObjectName(nome);
  // In a QDialog push buttons are auto-default unless told otherwise, so Enter in a line edit
  // would click one of them.
  b->setAutoDefault(false);
  return b;
}

QTableView* Grade(const char* nome, bool editavel) {
  auto* g = new QTableView;
  g->setObjectName(nome);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(editavel
                         ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                               QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                         : QAbstractItemView::NoEditTriggers);
  g->horizontalHeader()->setStretchLastSection(true);
  g->verticalHeader()->hide();
  return g;
}

// Every field is hidden first, so a column that arrives through a select such as t.* stays out of
// the grid until it is listed here. Hidden fields can still be read by name, as the handlers do
// with TP_ID.
void Mostra(TClientDataSet& c, std::initializer_list<std::pair<const char*, const char*>> cols) {
  for (int i = 0; i < c.FieldCount(); ++i) c.Fields(i).Visible = false;
  for (const auto& [campo, titulo] : cols) {
    TField& f = c.FieldByName(campo);
    f.Visible = true;
    f.DisplayLabel = titulo;
  }
}

// The new model is given to the view before the move into m destroys the previous one, so the view
// is not left on a deleted model. setModel also creates a new selection model, which is why the
// connection comes after it and is made again on each call.
void Liga(QTableView* g, std::unique_ptr<TDataSetModel>& m, TClientDataSet& c) {
  auto novo = std::make_unique<TDataSetModel>(c);
  g->setModel(novo.get());
  m = std::move(novo);
  QObject::connect(
      g->selectionModel(), &QItemSelectionModel::currentRowChanged, g,
      [&c](const QModelIndex& i, const QModelIndex&) {
        // Grid rows count from 0 and RecNo from 1, so selecting row 4 goes to record 5. The move
        // is made only in browse state, so a click in the grid does not leave a record that is
        // being edited.
        if (i.isValid() && c.State() == TDataSetState::dsBrowse && c.RecNo() != i.row() + 1)
          c.SetRecNo(i.row() + 1);
      });
}

// Goes through QString so that accented letters change case too: "ção" becomes "ÇÃO", where a byte
// by byte conversion of the UTF-8 text would not manage it.
std::string Upper(const std::string& s) {
  return QString::fromStdString(s).toUpper().toStdString();
}

}  // namespace

std::string TfrmTabelaPreco::CopiaProdutos(const std::string& base, const std::string& usuario,
                                           const std::string& senha,
                                           const std::vector<TProdutoEscolhido>& escolhidos,
                                           const std::vector<std::string>& existentes,
                                           std::vector<TItemNovo>& itens) {
  // Runs as the body of a std::thread, where an escaping exception would end the program; errors
  // are therefore turned into the returned text, which Conclui shows.
  try {
    TDBConnection c;
    c.User_Name = usuario;
    c.Password = senha;
    c.Database = base;
    c.Open();
    std::set<std::string> vistos(existentes.begin(), existentes.end());
    c.StartTransaction();
    try {
      for (const auto& p : escolhidos) {
        // One set covers both kinds of duplicate. With "A1" in existentes and A1, B2, B2 chosen,
        // the first insert fails, the second succeeds and the third fails, so a single key is
        // drawn, for B2.
        if (!vistos.insert(p.PROD_COD).second) continue;
        TStoredProc sp(c);
        sp.StoredProcName = "GERA_ID_TAB_PRECO_VR";
        sp.ExecProc();
        itens.push_back({sp.FirstOutput().AsInteger(), p});
      }
      c.Commit();
    } catch (...) {
      // Undoes the transaction but leaves itens as it is; the rethrow reaches the outer handler,
      // which makes the message.
      c.Rollback();
      throw;
    }
    return "";
  } catch (const std::exception& e) {
    return e.what();
  }
}

// Builds the widgets and connections without querying anything; the first load waits for
// showEvent. dmTP_ is created in the initialiser list because ctl_ and ControlEdicao already use
// its data sets here.
TfrmTabelaPreco::TfrmTabelaPreco(Tdm& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      dm_(dm),
      dmTP_(std::make_unique<TdmCustVerdanta>(dm.FDConexao)) {
  setObjectName("frmTabelaPreco");
  auto* raiz = new QVBoxLayout(this);
  auto* cab = new QFrame;
  cab->setObjectName("pnCabecalho");
  cab->setStyleSheet(
      "#pnCabecalho { background-color: rgb(45, 62, 80); } QLabel { color: white; }");
  auto* vc = new QVBoxLayout(cab);
  lblTitulo = new QLabel("Tabela de Preço");
  lblTitulo->setObjectName("lblTitulo");
  QFont fonte = lblTitulo->font();
  fonte.setPointSize(fonte.pointSize() + 3);
  fonte.setBold(true);
  lblTitulo->setFont(fonte);
  lblEmpresaAtiva = new QLabel;
  lblEmpresaAtiva->setObjectName("lblEmpresaAtiva");
  vc->addWidget(lblTitulo);
  vc->addWidget(lblEmpresaAtiva);
  raiz->addWidget(cab);

  auto* barra = new QHBoxLayout;
  btnNovo = Botao("btnNovo", "Novo");
  btnAlterar = Botao("btnAlterar", "Alterar");
  btnExcluir = Botao("btnExcluir", "Excluir");
  btnAtualizar = Botao("btnAtualizar", "Atualizar");
  btnFechar = Botao("btnFechar", "Fechar");
  btnGravar = Botao("btnGravar", "Gravar");
  btnCancelar = Botao("btnCancelar", "Cancelar");
  for (auto* b : {btnNovo, btnAlterar, btnExcluir, btnAtualizar, btnFechar}) barra->addWidget(b);
  barra->addStretch();
  barra->addWidget(btnGravar);
  barra->addWidget(btnCancelar);
  raiz->addLayout(barra);

  // "Lista de Tabelas"
  tsLista = new QWidget;
  tsLista->setObjectName("tsLista");
  auto* vl = new QVBoxLayout(tsLista);
  vl->setContentsMargins(0, 0, 0, 0);
  auto* gp = new QGroupBox("Pesquisa");
  auto* hp = new QHBoxLayout(gp);
  cbCampo = new QComboBox;
  cbCampo->setObjectName("cbCampo");
  cbCampo->addItems({"ID", "Descrição", "Nenhum"});
  cbCampo->setCurrentIndex(2);
  cbSituacao = new QComboBox;
  cbSituacao->setObjectName("cbSituacao");
  cbSituacao->addItems({"Todos", "Ativo", "Inativo"});
  rbTodos = new QRadioButton("Todos");
  rbComecaCom = new QRadioButton("Começa com");
  rbContem = new QRadioButton("Contém");
  rbTodos->setChecked(true);
  edtPesquisa = new QLineEdit;
  edtPesquisa->setObjectName("edtPesquisa");
  edtPesquisa->setMinimumWidth(200);
  btnPesquisa = Botao("btnPesquisa", "Pesquisar");
  hp->addWidget(new QLabel("Campo"));
  hp->addWidget(cbCampo);
  hp->addWidget(new QLabel("Situação"));
  hp->addWidget(cbSituacao);
  for (auto* r : {rbTodos, rbComecaCom, rbContem}) hp->addWidget(r);
  hp->addWidget(edtPesquisa, 1);
  hp->addWidget(btnPesquisa);
  vl->addWidget(gp);
  gridTabelas = Grade("gridTabelas", false);
  vl->addWidget(gridTabelas, 1);
  raiz->addWidget(tsLista, 1);

  // "Dados da Tabela"
  tsDados = new QWidget;
  tsDados->setObjectName("tsDados");
  auto* vd = new QVBoxLayout(tsDados);
  vd->setContentsMargins(0, 0, 0, 0);
  pgcDados = new QTabWidget;
  pgcDados->setObjectName("pgcDados");
  vd->addWidget(pgcDados);
  auto* p1 = new QWidget;
  auto* f1 = new QFormLayout(p1);
  edtDescricao = new QLineEdit;
  edtDescricao->setObjectName("edtDescricao");
  edtDescricao->setMaxLength(150);
  edtSituacao = new QComboBox;
  edtSituacao->setObjectName("edtSituacao");
  edtGrupoCliente = new QComboBox;
  edtGrupoCliente->setObjectName("edtGrupoCliente");
  edtObservacoes = new QPlainTextEdit;
  edtObservacoes->setObjectName("edtObservacoes");
  f1->addRow("Descrição", edtDescricao);
  f1->addRow("Situação", edtSituacao);
  f1->addRow("Grupo Cliente", edtGrupoCliente);
  f1->addRow("Observações", edtObservacoes);
  pgcDados->addTab(p1, "Tabela de Preço");

  auto* p2 = new QWidget;
  auto* v2 = new QVBoxLayout(p2);
  auto* h2 = new QHBoxLayout;
  cbCampoProduto = new QComboBox;
  cbCampoProduto->setObjectName("cbCampoProduto");
  cbCampoProduto->addItems({"Descrição", "Código Produto"});
  rbProdComecaCom = new QRadioButton("Começa com");
  rbProdContem = new QRadioButton("Contém");
  rbProdComecaCom->setChecked(true);
  edtPesquisaProduto = new QLineEdit;
  edtPesquisaProduto->setObjectName("edtPesquisaProduto");
  btnAdicionarProduto = Botao("btnAdicionarProduto", "Adicionar Produto");
  btnRemoverProduto = Botao("btnRemoverProduto", "Remover Produto");
  h2->addWidget(cbCampoProduto);
  h2->addWidget(rbProdComecaCom);
  h2->addWidget(rbProdContem);
  h2->addWidget(edtPesquisaProduto, 1);
  h2->addWidget(btnAdicionarProduto);
  h2->addWidget(btnRemoverProduto);
  v2->addLayout(h2);
  gridProdutos = Grade("gridProdutos", true);
  v2->addWidget(gridProdutos, 1);
  pgcDados->addTab(p2, "Produtos");

  auto* p3 = new QWidget;
  auto* v3 = new QVBoxLayout(p3);
  auto* g3 = new QGroupBox(" Relação de UF que usam a tabela de preço. ");
  auto* h3 = new QHBoxLayout(g3);
  edtUF = new QComboBox;
  edtUF->setObjectName("edtUF");
  edtUF->setMinimumWidth(80);
  btnAdicionarUF = Botao("btnAdicionarUF", "Adicionar UF");
  btnRemoverUF = Botao("btnRemoverUF", "Remover UF");
  btnAdicionarTodasUF = Botao("btnAdicionarTodasUF", "Adicionar todas UF");
  h3->addWidget(new QLabel("Informe uma UF"));
  h3->addWidget(edtUF);
  h3->addWidget(btnAdicionarUF);
  h3->addWidget(btnRemoverUF);
  h3->addWidget(btnAdicionarTodasUF);
  h3->addStretch();
  v3->addWidget(g3);
  gridUF = Grade("gridUF", false);
  v3->addWidget(gridUF, 1);
  pgcDados->addTab(p3, "Relação de UF");
  raiz->addWidget(tsDados, 1);

  // Child of the dialog but in no layout, so it floats over the pages; setAguarde centres it each
  // time it is shown.
  pnCarregando = new QFrame(this);
  pnCarregando->setObjectName("pnCarregando");
  pnCarregando->setFrameShape(QFrame::StyledPanel);
  pnCarregando->setAutoFillBackground(true);
  auto* vw = new QVBoxLayout(pnCarregando);
  auto* lblAguarde = new QLabel("Aguarde...");
  lblAguarde->setAlignment(Qt::AlignCenter);
  vw->addWidget(lblAguarde);
  pnCarregando->resize(220, 120);
  pnCarregando->hide();

  // Only these two controls are bound through ctl_, the second mapping each caption to its stored
  // letter, so "Ativo" is kept as "A". Notes and customer group are written to the record by their
  // own handlers further down.
  ctl_ = std::make_unique<TDBControles>(dmTP_->cdsTabelaPreco);
  ctl_->Liga(edtDescricao, "TP_DESCRICAO");
  ctl_->Liga(edtSituacao, "TP_SITUACAO", {{"Ativo", "A"}, {"Inativo", "I"}});

  // Wraps each handler so that no std::exception leaves a Qt slot, which Qt does not support. This
  // is what lets the handlers report a problem by throwing; EAbort ends the action without a
  // message.
  auto clique = [this](QPushButton* b, void (TfrmTabelaPreco::*f)()) {
    connect(b, &QPushButton::clicked, this, [this, f] {
      try {
        (this->*f)();
      } catch (const EAbort&) {
      } catch (const std::exception& e) {
        TMensagem::Atencao(e.what(), TMsgIcone::miErro);
      }
    });
  };
  clique(btnNovo, &TfrmTabelaPreco::btnNovoClick);
  clique(btnAlterar, &TfrmTabelaPreco::btnAlterarClick);
  clique(btnExcluir, &TfrmTabelaPreco::btnExcluirClick);
  clique(btnAtualizar, &TfrmTabelaPreco::btnAtualizarClick);
  // Shares the handler of btnAtualizar, since the query is rebuilt from the search panel on every
  // run.
  clique(btnPesquisa, &TfrmTabelaPreco::btnAtualizarClick);
  clique(btnGravar, &TfrmTabelaPreco::btnGravarClick);
  clique(btnCancelar, &TfrmTabelaPreco::btnCancelarClick);
  clique(btnAdicionarUF, &TfrmTabelaPreco::btnAdicionarUFClick);
  clique(btnAdicionarTodasUF, &TfrmTabelaPreco::btnAdicionarTodasUFClick);
  clique(btnRemoverUF, &TfrmTabelaPreco::btnRemoverUFClick);
  clique(btnRemoverProduto, &TfrmTabelaPreco::btnRemoverProdutoClick);
  clique(btnAdicionarProduto, &TfrmTabelaPreco::btnAdicionarProdutoClick);
  // reject is virtual, so the click arrives at the override in this class, with its wait check and
  // its cancelling of pending changes.
  connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
  for (auto* r : {rbTodos, rbComecaCom, rbContem})
    connect(r, &QRadioButton::clicked, this, [this] { OpcoesPesquisa(); });
  connect(cbCampo, qOverload<int>(&QComboBox::activated), this, [this](int) { OpcoesPesquisa(); });
  connect(edtPesquisaProduto, &QLineEdit::textChanged, this,
          [this] { edtPesquisaProdutoChange(); });
  connect(edtObservacoes, &QPlainTextEdit::textChanged, this, [this] {
    TClientDataSet& t = dmTP_->cdsTabelaPreco;
    if (!Editando(t)) return;
    QString s = edtObservacoes->toPlainText();
    // A pasted text of 530 characters is cut to 500 and shown again. setPlainText emits
    // textChanged, so signals are blocked to keep this handler from entering itself.
    if (s.size() > 500) {
      s.truncate(500);
      QSignalBlocker b(edtObservacoes);
      edtObservacoes->setPlainText(s);
    }
    t.FieldByName("TP_OBSERVACOES").SetAsString(s.toStdString());
  });
  // activated fires for a choice by the operator and not for setCurrentIndex, so btnNovoClick and
  // btnAlterarClick can position the combo without writing to the record.
  connect(edtGrupoCliente, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    TClientDataSet& t = dmTP_->cdsTabelaPreco;
    if (!Editando(t)) return;
    QString v = edtGrupoCliente->itemData(i).toString();
    // The blank first item carries no id; choosing it clears the foreign key rather than storing
    // an empty text.
    if (v.isEmpty())
      t.FieldByName("TP_FK_GRUPO_CLIENTE").Clear();
    else
      t.FieldByName("TP_FK_GRUPO_CLIENTE").SetAsString(v.toStdString());
    // This column comes from the join in the list query, so it is set by hand to match the new
    // group until the next refresh.
    t.FieldByName("GRPCLI_DESCRICAO").SetAsString(edtGrupoCliente->itemText(i).toStdString());
  });
  ControlEdicao(false);
  resize(1000, 640);
}

TfrmTabelaPreco::~TfrmTabelaPreco() {
  // the worker holds only its own copies; it is waited for so that its report has a receiver
  if (trabalho_.joinable()) trabalho_.join();
  // The models are members and are destroyed before the QDialog base deletes its child widgets, so
  // the views let go of them first.
  for (QTableView* g : {gridTabelas, gridProdutos, gridUF}) g->setModel(nullptr);
}

void TfrmTabelaPreco::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Show events come each time the dialog is shown, but the load happens once. The flag is set
  // before the work starts, so a failed load is not repeated on the next show.
  if (mostrou_) return;
  mostrou_ = true;
  try {
    setWindowTitle(QString::fromStdString(std::string(kNomePrograma) + "Tabela de Preço"));
    lblEmpresaAtiva->setText(QString::fromStdString("Empresa ativa: " + tituloEmpresa));
    ControlEdicao(false);
    cbSituacao->setCurrentIndex(0);
    OpcoesPesquisa();
    btnAtualizarClick();
    // An empty idEmpresa is queried as -1, because std::stoll throws on an empty text. A failure
    // here gets its own wording and is then shown by the outer handler.
    try {
      std::vector<TFieldDef> defs;
      std::vector<TRow> linhas;
      TSQLQuery::Fetch(dm_.FDConexao,
                       "SELECT G.GRPCLI_ID, G.GRPCLI_DESCRICAO FROM GRUPO_CLIENTES G WHERE "
                       "G.GRPCLI_FK_EMPRESA = ? ORDER BY G.GRPCLI_DESCRICAO",
                       {TDBValue::Integer(idEmpresa.empty() ? -1 : std::stoll(idEmpresa))}, defs,
                       linhas);
      edtGrupoCliente->clear();
      // Must stay at index 0: it stands for "no group", and both btnNovoClick and btnAlterarClick
      // fall back to that index.
      edtGrupoCliente->addItem("", QString());
      for (const auto& r : linhas)
        edtGrupoCliente->addItem(QString::fromStdString(r[1].AsString()),
                                 QString::fromStdString(r[0].AsString()));
    } catch (const std::exception& ex) {
      throw ETabelaPreco(std::string("Erro ao carregar dados.\r") + ex.what());
    }
  } catch (const std::exception& ex) {
    TMensagem::Atencao(ex.what(), TMsgIcone::miErro);
  }
}

// Changes only what is visible and enabled; the caller has to put the data set in the matching
// state first, because the buttons depend on its rows.
void TfrmTabelaPreco::ControlEdicao(bool editando) {
  tsLista->setVisible(!editando);
  tsDados->setVisible(editando);
  for (auto* b : {btnNovo, btnAlterar, btnExcluir, btnAtualizar, btnFechar})
    b->setEnabled(!editando);
  TClientDataSet& t = dmTP_->cdsTabelaPreco;
  const bool linhas = t.Active() && !t.IsEmpty();
  // Narrows what the loop above has set: with an empty or closed list there is no record to change
  // or delete, while Novo and Atualizar stay available.
  btnAlterar->setEnabled(!editando && linhas);
  btnExcluir->setEnabled(!editando && linhas);
  btnGravar->setEnabled(editando);
  btnCancelar->setEnabled(editando);
  QApplication::processEvents();
  if (editando) pgcDados->setCurrentIndex(0);
}

void TfrmTabelaPreco::OpcoesPesquisa() {
  const bool usa = !rbTodos->isChecked() && cbCampo->currentText() != "Nenhum";
  const bool era = edtPesquisa->isEnabled();
  edtPesquisa->setEnabled(usa);
  btnPesquisa->setEnabled(usa);
  // Clears the text only when the box goes from disabled to enabled, so switching between "Começa
  // com" and "Contém" keeps what was typed.
  if (usa && !era) edtPesquisa->clear();
  if (rbTodos->isChecked() && mostrou_ && tsLista->isVisible()) btnAtualizarClick();
}

// Each optional criterion adds its SQL and its parameter together, so every placeholder has a
// value. The typed text travels as a parameter and is not joined into the command.
void TfrmTabelaPreco::btnAtualizarClick() {
  TClientDataSet& t = dmTP_->cdsTabelaPreco;
  std::string sql =
      "select case t.tp_situacao when 'A' then 'Ativo' when 'I' then 'Inativo' end as situacao, "
      "t.*, g.grpcli_descricao from tabela_preco t left outer join grupo_clientes g "
      "on(g.grpcli_id = t.tp_fk_grupo_cliente) where t.tp_fk_empresa = :pEmpresa";
  std::vector<std::pair<std::string, TDBValue>> params = {
      {"pEmpresa", TDBValue::Integer(idEmpresa.empty() ? -1 : std::stoll(idEmpresa))}};
  const std::string texto = edtPesquisa->text().toStdString();
  if (!rbTodos->isChecked()) {
    if (cbCampo->currentText() == "ID") {
      // a text that is not a number finds nothing
      int64_t id = -1;
      try {
        // fim receives the number of characters read, so "12" gives 2 of 2 and id 12, while "12a"
        // gives 2 of 3 and id stays -1. An empty or too large number throws and also leaves -1.
        size_t fim = 0;
        long long v = std::stoll(Trim(texto), &fim);
        if (fim == Trim(texto).size()) id = v;
      } catch (const std::exception&) {
      }
      sql += " and t.tp_id = :pId";
      params.push_back({"pId", TDBValue::Integer(id)});
    } else if (cbCampo->currentText() == "Descrição") {
      // The win_ptbr collation belongs to the win1252 character set, so the parameter is cast to
      // that set before the comparison.
      sql +=
          " and t.tp_descricao collate win_ptbr like cast(:pTexto as varchar(1000) character "
          "set win1252)";
      // For "mesa" the pattern is "%mesa%" with "Contém" and "mesa%" otherwise. An empty text
      // gives "%%" or "%", which matches every description that is not null.
      params.push_back(
          {"pTexto", TDBValue::Text(rbContem->isChecked() ? "%" + texto + "%" : texto + "%")});
    }
  }
  if (cbSituacao->currentIndex() == 1) sql += " and t.tp_situacao = 'A'";
  if (cbSituacao->currentIndex() == 2) sql += " and t.tp_situacao = 'I'";
  sql += " order by t.tp_id";
  try {
    // The set is closed before its command changes, and the parameters are filled after the new
    // text because they are looked up by the names in it.
    t.Close();
    t.SetCommandText(sql);
    for (const auto& [n, v] : params) t.Params.ParamByName(n) = v;
    t.Open();
    Mostra(t, {{"SITUACAO", "Situação"}, {"TP_ID", "ID"}, {"TP_DESCRICAO", "Descrição"}});
  } catch (const std::exception& e) {
    // The failure is shown here instead of thrown, and the method goes on: the grid is bound again
    // and ControlEdicao leaves Alterar and Excluir disabled if the set did not open.
    TMensagem::Atencao(
        std::string("Ocorreu um erro ao carregar dados da tabela de preço.\r") + e.what(),
        TMsgIcone::miErro);
  }
  Liga(gridTabelas, modelTabelas_, t);
  gridTabelas->resizeColumnsToContents();
  ControlEdicao(false);
}

// Loads the products and states of one table plus the full state list for the combo. Columns are
// chosen before each grid is bound, and the section moves need the model that Liga has just
// created.
void TfrmTabelaPreco::CarregaFilhos(const std::string& id) {
  dmTP_->getTabPrecoProduto(id);
  dmTP_->getUFTabPreco(id);
  dmTP_->getUF();
  TClientDataSet& p = dmTP_->cdsTabPrecoProduto;
  Mostra(p, {{"PROD_CODIGO", "Código"},
             {"PROD_DESCRICAO", "Descrição"},
             {"TPV_VALOR_PJ", "Valor PJ"},
             {"TPV_VALOR_PF", "Valor PF"}});
  // Leaves the two prices as the columns that can be typed in; Conclui lifts the flag on code and
  // description while it appends items.
  p.FieldByName("PROD_CODIGO").ReadOnly = true;
  p.FieldByName("PROD_DESCRICAO").ReadOnly = true;
  Liga(gridProdutos, modelProdutos_, p);
  // code and description first, the two prices after them
  QHeaderView* h = gridProdutos->horizontalHeader();
  // Grade turned this on; here the description takes the spare width instead of the last price.
  h->setStretchLastSection(false);
  const char* ordem[] = {"PROD_CODIGO", "PROD_DESCRICAO", "TPV_VALOR_PJ", "TPV_VALOR_PF"};
  for (int destino = 0; destino < 4; ++destino)
    for (int c = 0; c < modelProdutos_->columnCount(); ++c)
      if (modelProdutos_->FieldOfColumn(c)->FieldName() == ordem[destino]) {
        // moveSection takes visual positions, and each move shifts the sections it passes, so the
        // current position of column c is looked up every time. Filling the targets from left to
        // right keeps the ones already placed where they are.
        h->moveSection(h->visualIndex(c), destino);
        if (destino == 1) h->setSectionResizeMode(c, QHeaderView::Stretch);
      }
  Mostra(dmTP_->cdsUFTabPreco, {{"UF_SIGLA", "Sigla"}, {"UF_NOME", "Nome"}});
  Liga(gridUF, modelUF_, dmTP_->cdsUFTabPreco);
  TClientDataSet& uf = dmTP_->cdsUF;
  edtUF->clear();
  for (int i = 0; i < uf.RecordCount(); ++i)
    edtUF->addItem(
        QString::fromStdString(uf.ValueAt(i, uf.FieldByName("UF_SIGLA").Index()).AsString()),
        QString::fromStdString(uf.ValueAt(i, uf.FieldByName("UF_ID").Index()).AsString()));
  // No state is preselected; btnAdicionarUFClick treats a negative index as nothing chosen.
  edtUF->setCurrentIndex(-1);
  // If a search text was left from the previous table, clearing it fires textChanged, and
  // edtPesquisaProdutoChange then removes the filter from the newly loaded products.
  edtPesquisaProduto->clear();
  gridProdutos->resizeColumnsToContents();
}

void TfrmTabelaPreco::btnNovoClick() {
  TClientDataSet& t = dmTP_->cdsTabelaPreco;
  try {
    if (!t.Active()) btnAtualizarClick();
    // The key is drawn before Append, so a failure here leaves no half-made record behind.
    const int64_t id = dm_.geraID("GERA_ID_TAB_PRECO");
    t.Append();
    t.FieldByName("TP_ID").SetAsInteger(id);
    t.FieldByName("TP_SITUACAO").SetAsString("A");
    t.FieldByName("TP_FK_EMPRESA").SetAsString(idEmpresa);
    CarregaFilhos(std::to_string(id));
  } catch (const std::exception& e) {
    // Takes the record out of edit, so the screen stays on the list page with nothing pending from
    // this attempt.
    if (Editando(t)) t.Cancel();
    throw ETabelaPreco(std::string("Erro. \r") + e.what());
  }
  edtObservacoes->clear();
  edtGrupoCliente->setCurrentIndex(0);
  ControlEdicao(true);
  edtDescricao->setFocus();
}

void TfrmTabelaPreco::btnAlterarClick() {
  TClientDataSet& t = dmTP_->cdsTabelaPreco;
  if (!t.Active() || t.IsEmpty()) return;
  try {
    t.Edit();
    CarregaFilhos(t.FieldByName("TP_ID").AsString());
  } catch (const std::exception& e) {
    if (Editando(t)) t.Cancel();
    throw ETabelaPreco(std::string("Erro. \r") + e.what());
  }
  {
    // Without the block the textChanged handler would run, as the record is already in edit, and
    // write the notes back to it, cut to 500 characters.
    QSignalBlocker b(edtObservacoes);
    edtObservacoes->setPlainText(
        QString::fromStdString(t.FieldByName("TP_OBSERVACOES").AsString()));
  }
  // findData gives -1 when the record has no group or one that is not in the list; max turns that
  // into 0, the blank item. The stored key is not touched by this.
  edtGrupoCliente->setCurrentIndex(
      std::max(0, edtGrupoCliente->findData(
                      QString::fromStdString(t.FieldByName("TP_FK_GRUPO_CLIENTE").AsString()))));
  ControlEdicao(true);
  edtDescricao->setFocus();
}

// A count above zero means a refused row, and the throw comes before MergeChangeLog, so the change
// log is still there. After success the log is merged and the rows are read again from the
// database. A closed set is skipped.
void TfrmTabelaPreco::Aplica(TClientDataSet& cds) {
  if (!cds.Active()) return;
  if (cds.ApplyUpdates(0) > 0) {
    const auto& erros = cds.LastApplyErrors();
    throw EDatabaseError(erros.empty() ? "registro não gravado." : erros.front());
  }
  cds.MergeChangeLog();
  cds.Refresh();
}

void TfrmTabelaPreco::btnGravarClick() {
  TClientDataSet& t = dmTP_->cdsTabelaPreco;
  if (!Editando(t)) return;
  // Trimmed first, so a description made only of spaces counts as missing.
  if (Trim(edtDescricao->text().toStdString()).empty()) {
    edtDescricao->setFocus();
    throw ETabelaPreco("Informe uma descrição para Tabela de Preço.");
  }
  TClientDataSet& p = dmTP_->cdsTabPrecoProduto;
  try {
    if (p.Active() && p.Filtered()) p.SetFiltered(false);
    // each set keeps its cached changes when it is refused, for another try
    Aplica(t);
    // The products and states carry the TP_ID of the table in their foreign keys, and for a new
    // table that row exists in the database only after t has been applied.
    Aplica(p);
    Aplica(dmTP_->cdsUFTabPreco);
  } catch (const std::exception& e) {
    // This method returns at once when t is not in edit, so a table whose own changes are still
    // pending is put back in edit to allow another try.
    if (t.State() == TDataSetState::dsBrowse && t.ChangeCount() > 0) t.Edit();
    throw ETabelaPreco(std::string("Ocorreu um erro ao tentar gravar os dados. \r") + e.what());
  }
  ControlEdicao(false);
}

// Also called by reject, when there may be nothing to cancel, hence the check that each set is
// open. The product filter is removed so that it does not outlast the edit.
void TfrmTabelaPreco::btnCancelarClick() {
  for (TClientDataSet* c :
       {&dmTP_->cdsTabelaPreco, &dmTP_->cdsTabPrecoProduto, &dmTP_->cdsUFTabPreco})
    if (c->Active()) c->CancelUpdates();
  if (dmTP_->cdsTabPrecoProduto.Active()) dmTP_->cdsTabPrecoProduto.SetFiltered(false);
  ControlEdicao(false);
}

void TfrmTabelaPreco::btnExcluirClick() {
  TClientDataSet& t = dmTP_->cdsTabelaPreco;
  if (!t.Active() || t.IsEmpty()) return;
  if (!TMensagem::Pergunta("Deseja realmente excluir a tabela de preço selecionada?\r" +
                           t.FieldByName("TP_DESCRICAO").AsString()))
    return;
  // the table goes with its items and states, all or nothing
  TDBConnection& c = dm_.FDConexao;
  const TDBValue id = t.FieldByName("TP_ID").Value();
  try {
    // Outside the inner try, so a transaction that could not start is not rolled back.
    c.StartTransaction();
    try {
      // Items and states reference the table, so their rows go before the table's own.
      TSQLQuery::Exec(c, "DELETE FROM TABELA_PRECO_VALORES WHERE TPV_FK_TABELA_PRECO = ?", {id});
      TSQLQuery::Exec(c, "DELETE FROM TABELA_PRECO_REL_UF WHERE TPUF_FK_TABELA_PRECO = ?", {id});
      // Takes the row out of the cached set only; ApplyUpdates sends the deletion to the database,
      // inside the open transaction.
      t.Delete();
      if (t.ApplyUpdates(0) > 0) {
        const auto& erros = t.LastApplyErrors();
        throw EDatabaseError(erros.empty() ? "registro não excluído." : erros.front());
      }
      c.Commit();
    } catch (...) {
      if (c.InTransaction()) c.Rollback();
      throw;
    }
    // Done after Commit on purpose: until then the log still holds the deletion, which the handler
    // below needs to bring the row back.
    t.MergeChangeLog();
    t.Refresh();
  } catch (const std::exception& e) {
    // After the rollback the table still exists in the database, so its row is restored in the
    // list as well.
    t.CancelUpdates();
    throw ETabelaPreco(std::string("Ocorreu um erro ao tentar excluir a tabela de preço. \r") +
                       e.what());
  }
  ControlEdicao(false);
}

// Adds the state on which cdsUF is positioned, so callers must move that set first. For a state
// already in the relation, avisa decides between an error message and a silent return.
void TfrmTabelaPreco::AdicionaUF(bool avisa) {
  TClientDataSet& r = dmTP_->cdsUFTabPreco;
  TClientDataSet& uf = dmTP_->cdsUF;
  const std::string sigla = uf.FieldByName("UF_SIGLA").AsString();
  if (r.Locate("UF_SIGLA", {TDBValue::Text(sigla)})) {
    if (!avisa) return;
    edtUF->setFocus();
    throw ETabelaPreco("UF já adicionada!");
  }
  const int64_t id = dm_.geraID("GERA_ID_TAB_PRECO_UF");
  r.Append();
  try {
    r.FieldByName("TPUF_ID").SetAsInteger(id);
    r.FieldByName("TPUF_FK_TABELA_PRECO")
        .SetValue(dmTP_->cdsTabelaPreco.FieldByName("TP_ID").Value());
    r.FieldByName("TPUF_FK_UF").SetValue(uf.FieldByName("UF_ID").Value());
    // Name and abbreviation are copied into the row so that the grid shows them before saving and
    // the next Locate by UF_SIGLA finds the new state.
    r.FieldByName("UF_NOME").SetValue(uf.FieldByName("UF_NOME").Value());
    r.FieldByName("UF_SIGLA").SetAsString(sigla);
    r.Post();
  } catch (...) {
    r.Cancel();
    throw;
  }
}

void TfrmTabelaPreco::btnAdicionarUFClick() {
  if (edtUF->currentIndex() < 0) throw ETabelaPreco("Informe a UF antes de adicionar!");
  TClientDataSet& uf = dmTP_->cdsUF;
  // Besides checking the id, Locate leaves cdsUF on the chosen state, which is where AdicionaUF
  // reads from.
  if (!uf.Locate("UF_ID", {TDBValue::Integer(edtUF->currentData().toLongLong())}))
    throw ETabelaPreco("Informe a UF antes de adicionar!");
  AdicionaUF(true);
}

void TfrmTabelaPreco::btnAdicionarTodasUFClick() {
  TClientDataSet& uf = dmTP_->cdsUF;
  // States already present are skipped, so pressing the button twice adds nothing the second time.
  // An error stops the loop and keeps those added so far.
  for (uf.First(); !uf.Eof(); uf.Next()) AdicionaUF(false);
}

void TfrmTabelaPreco::btnRemoverUFClick() {
  TClientDataSet& r = dmTP_->cdsUFTabPreco;
  if (!r.Active() || r.IsEmpty()) return;
  // The row leaves the cached set; the database follows on Gravar, and Cancelar brings it back.
  if (TMensagem::Pergunta("Deseja realmente excluir a relação com a UF?")) r.Delete();
}

void TfrmTabelaPreco::btnRemoverProdutoClick() {
  TClientDataSet& p = dmTP_->cdsTabPrecoProduto;
  if (!p.Active() || p.IsEmpty()) return;
  if (TMensagem::Pergunta(
          "Deseja realmente remover o item?\rCódigo: " + p.FieldByName("PROD_CODIGO").AsString() +
          "\r" + "Descrição: " + p.FieldByName("PROD_DESCRICAO").AsString()))
    p.Delete();
}

void TfrmTabelaPreco::edtPesquisaProdutoChange() {
  TClientDataSet& p = dmTP_->cdsTabPrecoProduto;
  if (!p.Active()) return;
  const std::string texto = Upper(Trim(edtPesquisaProduto->text().toStdString()));
  if (texto.empty()) {
    p.SetFiltered(false);
    return;
  }
  const std::string campo = cbCampoProduto->currentIndex() == 1 ? "PROD_CODIGO" : "PROD_DESCRICAO";
  const bool contem = rbProdContem->isChecked();
  // Captures by value, because the data set keeps calling the filter long after these locals are
  // gone.
  p.OnFilterRecord = [campo, texto, contem](TClientDataSet& d) {
    const std::string v = Upper(d.FieldByName(campo).AsString());
    // rfind from position 0 can match only at the start: for "MES" it returns 0 in "MESA" and npos
    // in "A MESA", which find would accept.
    return contem ? v.find(texto) != std::string::npos : v.rfind(texto, 0) == 0;
  };
  // Switched off and on again so that rows already filtered by the previous text are tested
  // against the new one.
  p.SetFiltered(false);
  p.SetFiltered(true);
}

void TfrmTabelaPreco::setAguarde(bool on) {
  // Set before anything else, so that events handled by processEvents at the end already see the
  // new state.
  aguarde_ = on;
  if (on) {
    pnCarregando->move((width() - pnCarregando->width()) / 2,
                       (height() - pnCarregando->height()) / 2);
    pnCarregando->show();
    pnCarregando->raise();
    if (!espera_) {
      espera_ = std::make_unique<TKvWait>();
      espera_->AddParents(pnCarregando);
      espera_->SetEnabled(true);
    }
  } else {
    if (espera_) espera_->SetEnabled(false);
    espera_.reset();
    pnCarregando->hide();
  }
  // nothing else is touched while the copy runs
  tsDados->setEnabled(!on);
  btnGravar->setEnabled(!on);
  btnCancelar->setEnabled(!on);
  QApplication::processEvents();
}

void TfrmTabelaPreco::btnAdicionarProdutoClick() {
  TClientDataSet& temp = dmTP_->cdsTempProd;
  TClientDataSet& itens = dmTP_->cdsTabPrecoProduto;
  if (aguarde_ || !itens.Active()) return;
  // Removes earlier picks, which would otherwise be taken for a new choice.
  temp.EmptyDataSet();
  bool escolheu = false;
  {
    TfrmCadProdutos picker(dm_, this);
    frmCadProdutos = &picker;
    // Resets the global pointer on every way out, exceptions included. Being declared after
    // picker, it is destroyed first, so the pointer does not outlive the form.
    struct TLimpa {
      ~TLimpa() { frmCadProdutos = nullptr; }
    } limpa;
    escolheu = picker.ChamaForm(temp);
  }
  if (!escolheu) return;
  // the worker gets copies: it never sees the screen's data sets or connection
  std::vector<TProdutoEscolhido> escolhidos;
  for (temp.First(); !temp.Eof(); temp.Next())
    escolhidos.push_back({temp.FieldByName("PROD_ID").AsInteger(),
                          temp.FieldByName("PROD_COD").AsString(),
                          temp.FieldByName("PROD_DESCRICAO").AsString()});
  std::vector<std::string> existentes;
  const int cod = itens.FieldByName("PROD_CODIGO").Index();
  const bool filtrado = itens.Filtered();
  // With the filter on, a product hidden by the search would be absent from existentes and could
  // be added a second time. The filter is put back once the codes are read.
  if (filtrado) itens.SetFiltered(false);
  for (int i = 0; i < itens.RecordCount(); ++i)
    existentes.push_back(itens.ValueAt(i, cod).AsString());
  if (filtrado) itens.SetFiltered(true);
  TDBConnection& c = dm_.FDConexao;
  const std::string base = c.Database, usuario = c.User_Name, senha = c.Password;
  // Assigning to a std::thread that is still joinable ends the program, so any earlier worker is
  // joined first.
  if (trabalho_.joinable()) trabalho_.join();
  setAguarde(true);
  trabalho_ = std::thread([this, base, usuario, senha, escolhidos, existentes] {
    std::vector<TItemNovo> novos;
    std::string erro = CopiaProdutos(base, usuario, senha, escolhidos, existentes, novos);
    // Taken here because the queued lambda runs on the interface thread, where the same call would
    // give another id.
    const std::thread::id eu = std::this_thread::get_id();
    // The queued call runs in the dialog's own thread once its event loop is reached, so Conclui
    // can use data sets and widgets. The lambda is mutable so that novos can be moved on rather
    // than copied.
    QMetaObject::invokeMethod(
        this,
        [this, eu, novos = std::move(novos), erro]() mutable {
          threadTrabalho = eu;
          Conclui(std::move(novos), erro);
        },
        Qt::QueuedConnection);
  });
}

void TfrmTabelaPreco::Conclui(std::vector<TItemNovo> novos, const std::string& erro) {
  threadConclusao = std::this_thread::get_id();
  TClientDataSet& itens = dmTP_->cdsTabPrecoProduto;
  TClientDataSet& t = dmTP_->cdsTabelaPreco;
  // Starts with the worker's error, and a later one does not replace it. Items made before that
  // error are still appended below.
  std::string falha = erro;
  // the code and description are read-only in the grid only
  TField& codigo = itens.FieldByName("PROD_CODIGO");
  TField& descricao = itens.FieldByName("PROD_DESCRICAO");
  codigo.ReadOnly = descricao.ReadOnly = false;
  try {
    for (const auto& n : novos) {
      itens.Append();
      try {
        itens.FieldByName("TPV_ID").SetAsInteger(n.TPV_ID);
        itens.FieldByName("TPV_FK_TABELA_PRECO").SetValue(t.FieldByName("TP_ID").Value());
        itens.FieldByName("TPV_FK_PRODUTO").SetAsInteger(n.Produto.PROD_ID);
        itens.FieldByName("PROD_CODIGO").SetAsString(n.Produto.PROD_COD);
        itens.FieldByName("PROD_DESCRICAO").SetAsString(n.Produto.PROD_DESCRICAO);
        itens.FieldByName("TPV_VALOR_PJ").SetAsString("0");
        itens.FieldByName("TPV_VALOR_PF").SetAsString("0");
        itens.Post();
      } catch (...) {
        // Drops the half-filled row; items posted before it stay in the table.
        itens.Cancel();
        throw;
      }
    }
  } catch (const std::exception& e) {
    if (falha.empty()) falha = e.what();
  }
  // Stands after the handler, so the columns are locked again whether or not the appending failed.
  codigo.ReadOnly = descricao.ReadOnly = true;
  setAguarde(false);
  dmTP_->cdsTempProd.EmptyDataSet();
  // The worker has nothing left to do after queuing this call, so the wait is short.
  if (trabalho_.joinable()) trabalho_.join();
  gridProdutos->resizeColumnsToContents();
  // Shown last, when the wait panel is gone and the screen is enabled again.
  if (!falha.empty()) TMensagem::Atencao("Erro. " + falha, TMsgIcone::miErro);
}

void TfrmTabelaPreco::closeEvent(QCloseEvent* e) {
  if (aguarde_) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

// Escape and btnFechar both end here. During a copy the request is ignored, since Conclui still
// needs the open sets; otherwise unsaved changes are dropped before closing.
void TfrmTabelaPreco::reject() {
  if (aguarde_) return;
  btnCancelarClick();
  QDialog::reject();
}
