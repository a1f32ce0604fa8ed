/*
 * Searches the integration log by period and optional text, showing entries in one grid and their
 * detail lines in a second. A search copies the criteria on screen into a TFiltro, detaches the
 * grids and queries in the background over a connection made for that run; afterwards the grids
 * are attached again, whether the query worked or failed. The datasets belong to the module passed
 * in, not to the dialog, so the scroll hook and the models must come off before a run and before
 * the dialog goes. While aguarde_ is set, header clicks and row changes leave the log set alone.
 */
#include "app/received/ulogintegracao.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include "app/core/udm.h"
#include "app/core/udmCustVerdanta.h"
#include "app/received/internal/TelaFerramenta.h"
#include "platform/data/TDataSetModel.h"
#include "platform/ui/TMensagem.h"

namespace {
using tela_ferramenta::ConexaoIgual;
using tela_ferramenta::CriaData;
using tela_ferramenta::Protegido;
using tela_ferramenta::TEspera;
using tela_ferramenta::TTrabalhoFundo;
}  // namespace

namespace {

TDateTime Inicio(const QDate& d) { return TDateTime::EncodeDate(d.year(), d.month(), d.day()); }

// Hides all fields first, so a column added to the query stays out of the grid until it is listed
// here. A listed name missing from the result is skipped.
void Colunas(TClientDataSet& c, const std::vector<std::pair<const char*, const char*>>& vis) {
  for (int i = 0; i < c.FieldCount(); ++i) c.Fields(i).Visible = false;
  for (const auto& [campo, titulo] : vis)
    if (TField* f = c.FindField(campo)) {
      f->Visible = true;
      f->DisplayLabel = titulo;
    }
}

}  // namespace

TfrmLogIntegracao::TfrmLogIntegracao(Tdm& dm, TdmCustVerdanta& dados, QWidget* parent)
    : QDialog(parent), dm_(dm), dados_(dados) {
  setObjectName("frmLogIntegracao");
  setWindowTitle("Log de Integração");
  setStyleSheet("#frmLogIntegracao { background-color: white; }");
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  auto* titulo = new QLabel("Log de Integração");
  titulo->setObjectName("lblTitulo");
  titulo->setFixedHeight(32);
  titulo->setStyleSheet(
      "background-color: rgb(45, 62, 80); color: white; font: italic bold 16px Arial; "
      "padding-left: 8px;");
  raiz->addWidget(titulo);
  auto* corpo = new QVBoxLayout;
  corpo->setContentsMargins(8, 4, 8, 4);
  raiz->addLayout(corpo, 1);

  auto* barra = new QHBoxLayout;
  btnAtualizar = new QPushButton("Atualizar");
  btnAtualizar->setObjectName("btnAtualizar");
  btnFechar = new QPushButton("Fechar");
  btnFechar->setObjectName("btnFechar");
  barra->addWidget(btnAtualizar);
  barra->addStretch(1);
  barra->addWidget(btnFechar);
  corpo->addLayout(barra);

  auto* pesquisa = new QGroupBox(" Pesquisa ");
  pesquisa->setObjectName("GroupBox1");
  auto* gp = new QGridLayout(pesquisa);
  cbCampo = new QComboBox;
  cbCampo->setObjectName("cbCampo");
  // The item positions are the values of TFiltro::Campo, and 0 to 2 also index the column list in
  // getDados, so reordering these texts changes which column is searched.
  cbCampo->addItems({"Nome Arquivo", "Número do Pedido", "Ocorrência", "Nenhum", ""});
  cbCampo->setCurrentIndex(3);
  rbTodos = new QRadioButton("Todos");
  rbTodos->setObjectName("rbTodos");
  rbComecaCom = new QRadioButton("Começa com");
  rbComecaCom->setObjectName("rbComecaCom");
  rbContem = new QRadioButton("Contém");
  rbContem->setObjectName("rbContem");
  rbComecaCom->setChecked(true);
  lblPesquisa = new QLabel("Pesquisa");
  lblPesquisa->setObjectName("lblPesquisa");
  edtPesquisa = new QLineEdit;
  edtPesquisa->setObjectName("edtPesquisa");
  btnPesquisa = new QPushButton("Pesquisar");
  btnPesquisa->setObjectName("btnPesquisa");
  edtDe = CriaData("edtDe");
  edtAte = CriaData("edtAte");
  gp->addWidget(new QLabel("Campo"), 0, 0);
  gp->addWidget(cbCampo, 0, 1);
  gp->addWidget(rbTodos, 0, 2);
  gp->addWidget(rbComecaCom, 0, 3);
  gp->addWidget(rbContem, 0, 4);
  gp->addWidget(lblPesquisa, 1, 0);
  gp->addWidget(edtPesquisa, 1, 1, 1, 3);
  gp->addWidget(btnPesquisa, 1, 4);
  gp->addWidget(new QLabel("De"), 0, 5);
  gp->addWidget(edtDe, 0, 6);
  gp->addWidget(new QLabel("Até"), 1, 5);
  gp->addWidget(edtAte, 1, 6);
  gp->setColumnStretch(1, 1);
  corpo->addWidget(pesquisa);

  // Builds a titled box around a new read-only grid. The view comes back through the reference g,
  // which sets the member, while the box is returned for the layout.
  auto grade = [&](const char* grupo, const char* nomeGrupo, const char* nome, QTableView*& g) {
    auto* box = new QGroupBox(grupo);
    box->setObjectName(nomeGrupo);
    auto* l = new QVBoxLayout(box);
    g = new QTableView;
    g->setObjectName(nome);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSortingEnabled(false);
    g->horizontalHeader()->setSectionsClickable(true);
    g->horizontalHeader()->setStretchLastSection(true);
    l->addWidget(g);
    return box;
  };
  corpo->addWidget(grade(" Log ", "GroupBox2", "gridPrincipal", gridPrincipal), 3);
  corpo->addWidget(grade(" Log Dados  ", "GroupBox3", "gridDados", gridDados), 2);
  StatusBar1 = new QStatusBar;
  StatusBar1->setObjectName("StatusBar1");
  raiz->addWidget(StatusBar1);
  // Created before the signals are connected, because the handlers ask trabalho_ whether a run is
  // going on.
  espera_ = std::make_unique<TEspera>(this);
  trabalho_ = std::make_unique<TTrabalhoFundo>(this);

  connect(btnAtualizar, &QPushButton::clicked, this, Protegido([this] { btnAtualizarClick(); }));
  connect(btnPesquisa, &QPushButton::clicked, this, Protegido([this] { btnPesquisaClick(); }));
  connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });
  // clicked and activated come from the user's action and not from setChecked or setCurrentIndex,
  // so the initial choices made above start no search.
  for (QRadioButton* r : {rbTodos, rbComecaCom, rbContem})
    connect(r, &QRadioButton::clicked, this, Protegido([this] { rbTodosClick(); }));
  connect(cbCampo, qOverload<int>(&QComboBox::activated), this,
          Protegido([this] { rbTodosClick(); }));
  // a title click sorts by its column
  auto ordena = [this](QTableView* g, TClientDataSet& c) {
    connect(g->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, g, &c](int col) {
      // During a run the background thread works on the log set, so it must not be re-indexed
      // here. The field is asked of the model because hidden fields can make a column number
      // differ from a field index.
      if (aguarde_ || !c.Active()) return;
      auto* m = dynamic_cast<TDataSetModel*>(g->model());
      if (TField* f = m ? m->FieldOfColumn(col) : nullptr) c.SetIndexFieldNames(f->FieldName());
    });
  };
  ordena(gridPrincipal, dados_.cdsLog);
  ordena(gridDados, dados_.cdsLogDados);
  resize(std::max(1202, minimumSizeHint().width()), std::max(716, minimumSizeHint().height()));
}

// The background run ends first, since it uses members of this dialog. Desliga then takes the
// AfterScroll hook off the module's dataset; left there, it would call into a destroyed dialog.
TfrmLogIntegracao::~TfrmLogIntegracao() {
  trabalho_.reset();
  Desliga();
}

// The views let go of the models before these are freed. Calling it again with nothing attached
// does no harm.
void TfrmLogIntegracao::Desliga() {
  dados_.cdsLog.AfterScroll = nullptr;
  gridPrincipal->setModel(nullptr);
  gridDados->setModel(nullptr);
  modelLog_.reset();
  modelDados_.reset();
}

// Runs after a failed search too, when the log set may be closed, hence the Active tests. The hook
// has been removed by Desliga at that point and goes back last, so positioning on the first row
// loads the detail just once, by the direct call.
void TfrmLogIntegracao::Liga() {
  TClientDataSet& log = dados_.cdsLog;
  TClientDataSet& det = dados_.cdsLogDados;
  // the detail lines follow the entry under the cursor
  auto detalhe = [this](TClientDataSet& l) {
    // Without an entry there is nothing to look up; the lines of the previous entry are emptied so
    // they don't stay under an empty log.
    if (l.IsEmpty()) {
      if (dados_.cdsLogDados.Active()) dados_.cdsLogDados.EmptyDataSet();
      return;
    }
    dados_.getLogDados(l.FieldByName("LOG_ID").AsInteger());
    Colunas(dados_.cdsLogDados, {{"LOGDADOS_CAMPO_LEITURA", "Campo"},
                                 {"LOGDADOS_OCORRENCIA_INTEG", "Ocorrência da Integração"}});
  };
  if (log.Active()) {
    Colunas(log, {{"LOG_DATA_HORA_INTEGRACAO", "Data e Hora"},
                  {"LOG_NOME_ARQUIVO_INTEGRADO", "Nome do Arquivo"},
                  {"LOG_NUMERO_PEDIDO", "Número do Pedido"},
                  {"LOG_OCORRENCIA_IMPORTACAO", "Ocorrência da Importação"}});
    log.First();
    detalhe(log);
    modelLog_ = std::make_unique<TDataSetModel>(log);
    gridPrincipal->setModel(modelLog_.get());
    gridPrincipal->setColumnWidth(0, 200);
    gridPrincipal->setColumnWidth(1, 191);
    gridPrincipal->setColumnWidth(2, 155);
    // setModel gives the view a new selection model, so this connection has to be made again after
    // each attach.
    connect(gridPrincipal->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
              // View rows count from 0 and records from 1: row 4 is record 5. Moving the dataset
              // lets AfterScroll fetch the detail.
              if (i.isValid() && !aguarde_) dados_.cdsLog.SetRecNo(i.row() + 1);
            });
    log.AfterScroll = detalhe;
  }
  if (det.Active()) {
    modelDados_ = std::make_unique<TDataSetModel>(det);
    gridDados->setModel(modelDados_.get());
    gridDados->setColumnWidth(0, 198);
  }
}

// Takes a copy of the criteria on the interface thread, because the background function must not
// touch widgets.
TfrmLogIntegracao::TFiltro TfrmLogIntegracao::Filtro() const {
  TFiltro f;
  f.De = edtDe->date();
  f.Ate = edtAte->date();
  f.Campo = cbCampo->currentIndex();
  f.Modo = rbTodos->isChecked() ? 0 : rbContem->isChecked() ? 2 : 1;
  f.Texto = edtPesquisa->text().toStdString();
  return f;
}

// Static and free of widgets, so it can run on the background thread. With "Até" before "De" the
// two bounds exclude everything and the result is empty, not an error.
bool TfrmLogIntegracao::getDados(TdmCustVerdanta& dados, const TFiltro& f) {
  try {
    // the whole "Até" day: up to the first instant of the next
    std::string sql =
        "select logd.* from log_integracao logd where logd.log_data_hora_integracao >= "
        ":pInicio and logd.log_data_hora_integracao < :pFinal";
    static const char* colunas[] = {"logd.log_nome_arquivo_integrado", "logd.log_numero_pedido",
                                    "logd.log_ocorrencia_importacao"};
    // Leaves out "Nenhum", the blank item and an index of -1, which also keeps the lookup in
    // colunas within its three entries.
    const bool texto = f.Modo != 0 && f.Campo >= 0 && f.Campo <= 2;
    if (texto) sql += std::string(" and ") + colunas[f.Campo] + " like :pPesquisa";
    // The id settles the order of entries logged at the same instant.
    sql += " order by logd.log_data_hora_integracao, logd.log_id";
    TClientDataSet& c = dados.cdsLog;
    c.Close();
    c.SetCommandText(sql);
    c.Params.ParamByName("pInicio") = TDBValue::DateTime(Inicio(f.De));
    // With both dates on 31 January the bounds are 31 January 00:00 and 1 February 00:00, so an
    // entry at 23:59:59 is still found.
    c.Params.ParamByName("pFinal") = TDBValue::DateTime(Inicio(f.Ate.addDays(1)));
    // Bound only when the condition was added, as the parameter exists only then. "45" gives "45%"
    // for "Começa com", which finds 4501 but not 1450; "Contém" gives "%45%" and finds both. An
    // empty text matches every value that isn't null.
    if (texto)
      c.Params.ParamByName("pPesquisa") =
          TDBValue::Text(f.Modo == 1 ? f.Texto + "%" : "%" + f.Texto + "%");
    c.Open();
    return !c.IsEmpty();
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("Erro. ") + e.what());
  }
}

bool TfrmLogIntegracao::Ocupado() const { return trabalho_->Ocupado(); }

void TfrmLogIntegracao::setAguarde(bool on) {
  aguarde_ = on;
  espera_->Mostra(on);
}

// The criteria are read and the grids detached before the run starts, because from then on the log
// set is in the hands of the background thread.
void TfrmLogIntegracao::btnAtualizarClick() {
  if (trabalho_->Ocupado()) return;  // the running search answers
  const TFiltro f = Filtro();
  setAguarde(true);
  Desliga();
  TDBConnection& principal = dm_.FDConexao;
  trabalho_->Inicia(
      [this, f, &principal] {
        auto propria = ConexaoIgual(principal);
        TClientDataSet& c = dados_.cdsLog;
        c.SetConnection(propria.get());
        try {
          getDados(dados_, f);
        } catch (...) {
          // The run's own connection is destroyed when this function ends, so the dataset must be
          // back on the main one on the failure path as well.
          c.SetConnection(&principal);
          throw;
        }
        // the rows stay in memory; later reads go through the main connection
        c.SetConnection(&principal);
      },
      [this](const std::string& erro) {
        // The screen is usable again before the message box opens, and the grids show whatever the
        // log set now holds.
        setAguarde(false);
        Liga();
        if (!erro.empty()) TMensagem::Atencao("Erro. " + erro, TMsgIcone::miErro);
      });
}

void TfrmLogIntegracao::rbTodosClick() {
  const bool texto =
      (rbComecaCom->isChecked() || rbContem->isChecked()) && cbCampo->currentIndex() <= 2;
  for (QWidget* w : std::initializer_list<QWidget*>{edtPesquisa, btnPesquisa, lblPesquisa})
    w->setVisible(texto);
  // Changing the field or the mode discards the text typed for the previous choice.
  if (texto) edtPesquisa->clear();
  if (rbTodos->isChecked()) btnAtualizarClick();
}

void TfrmLogIntegracao::btnFecharClick() { reject(); }

void TfrmLogIntegracao::closeEvent(QCloseEvent* e) {
  if (trabalho_->Ocupado()) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

// Esc and "Fechar" arrive here without passing through closeEvent, so both places need the test.
void TfrmLogIntegracao::reject() {
  if (trabalho_->Ocupado()) return;  // the search still uses the log set
  QDialog::reject();
}
