/*
 * Voids a range of NF-e numbers at SEFAZ and keeps the local record of it in nf_inutilizacao. One
 * tab lists the stored ranges, the other takes a new one, and Lista switches between them.
 * btnGravarClick checks the range, stores it with situation 'D' (in doubt), sends it, and then
 * settles the row by the answer. A send that fails without an answer leaves the 'D' row, which
 * ConfirmarInutilizacao1Click sends again through the same path. Handlers report failure by
 * throwing, and the wrappers set in the constructor turn that into a message.
 */
#include "app/nfe/uinutilizacao.h"

#include <QApplication>
#include <QDate>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/udm.h"
#include "app/nfe/internal/gerencianfe.h"
#include "app/nfe/uconfigurandozuza.h"
#include "app/nfe/udmnfe.h"
#include "nfe/component/ZUZaNFeWSEventos.h"
#include "nfe/component/ZUZaNFeWebServices.h"
#include "platform/NomeArquivo.h"
#include "platform/ZUZaUtil.h"
#include "platform/data/TDataSetModel.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TDataTela.h"
#include "platform/ui/TMensagem.h"

namespace {

// Text without a leading number, or with one too large for int, gives 0 instead of an exception.
// Series compare by value this way: "001" and "1" are both 1.
int Inteiro(const std::string& s) {
  try {
    return std::stoi(Trim(s));
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

// Builds both tabs, then connects them. The data module must be settled before the grid model is
// made, since the model, the navigation and the selection handler all work on its
// cdsNFInutilizacao.
TfrmInutilizacao::TfrmInutilizacao(Tdm& d, QWidget* parent) : QDialog(parent), dm(d) {
  setObjectName("frmInutilizacao");
  setWindowTitle("Inutilização de faixa numérica NF-e");
  TelaZuza(TTelaZuza::tzEmissao, ZUZaNFe1);
  ZUZaNFe1.Configuracoes().WebServices().SetTimeOut(30000);
  ZUZaNFe1.Configuracoes().Arquivos().SetSalvar(true);
  // Lets the window repaint and handle events while a web service call is under way.
  ZUZaNFe1.OnStatusChange = [](void*) { QApplication::processEvents(); };
  // Held in a replaceable function, so the path can be supplied without opening a file dialog.
  PerguntaArquivo = [this](const std::string& proposto) {
    return QFileDialog::getSaveFileName(this, "Salvar XML da NF-e",
                                        QString::fromStdString(proposto), "Arquivo XML (*.xml)")
        .toStdString();
  };
  // Reuses the shared data module when there is one. Otherwise this dialog creates its own,
  // publishes it in the global `dmNFe` and owns it through `proprio_`; the destructor undoes both.
  if (!dmNFe) {
    proprio_ = std::make_unique<TdmNFe>(dm);
    dmNFe = proprio_.get();
  }
  nfe = dmNFe;

  auto* raiz = new QVBoxLayout(this);
  auto* cab = new QLabel("Inutilização Numeração NF-e");
  cab->setObjectName("lblTitulo");
  QFont f = cab->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 2);
  cab->setFont(f);
  raiz->addWidget(cab);
  lblEmpresa = new QLabel("Empresa Ativa: [ ]");
  lblEmpresa->setObjectName("lblEmpresa");
  raiz->addWidget(lblEmpresa);
  auto* barra = new QHBoxLayout;
  btnNovo = new QPushButton("Nova");
  btnNovo->setObjectName("btnNovo");
  btnAtualizar = new QPushButton("Atualizar");
  btnAtualizar->setObjectName("btnAtualizar");
  barra->addWidget(btnNovo);
  barra->addWidget(btnAtualizar);
  barra->addStretch();
  // the header's close button: without a window manager there is no title bar to close it by
  btnFechar = new QPushButton("Fechar");
  btnFechar->setObjectName("btnFechar");
  barra->addWidget(btnFechar);
  raiz->addLayout(barra);

  pgcInutilizacao = new QTabWidget;
  pgcInutilizacao->setObjectName("pgcInutilizacao");
  tsLista = new QWidget;
  tsLista->setObjectName("tsLista");
  auto* ll = new QVBoxLayout(tsLista);
  gridInutilizacao = new QTableView;
  gridInutilizacao->setObjectName("gridInutilizacao");
  gridInutilizacao->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridInutilizacao->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridInutilizacao->setContextMenuPolicy(Qt::CustomContextMenu);
  gridInutilizacao->horizontalHeader()->setStretchLastSection(true);
  ll->addWidget(gridInutilizacao, 1);
  auto* nav = new QHBoxLayout;
  auto navega = [&](QPushButton*& b, const char* nome, const char* texto) {
    b = new QPushButton(texto);
    b->setObjectName(nome);
    nav->addWidget(b);
  };
  navega(btnPrimeiro, "btnPrimeiro", "|<");
  navega(btnAnterior, "btnAnterior", "<");
  navega(btnProximo, "btnProximo", ">");
  navega(btnUltimo, "btnUltimo", ">|");
  nav->addStretch();
  ll->addLayout(nav);
  pgcInutilizacao->addTab(tsLista, "Lista de Inutilizações");

  tsDados = new QWidget;
  tsDados->setObjectName("tsDados");
  auto* ld = new QVBoxLayout(tsDados);
  auto* gFaixa = new QGroupBox(" FAIXA DE NUMERAÇÃO QUE SERÁ INUTILIZADA ");
  gFaixa->setObjectName("gbFaixa");
  auto* lf = new QFormLayout(gFaixa);
  // One validator serves the three boxes; the maximum length then limits the series to 3 digits.
  // Nine digits reach at most 999999999, which fits an int, so Inteiro cannot overflow on a range
  // number typed here.
  auto* digitos = new QRegularExpressionValidator(QRegularExpression("[0-9]{0,9}"), this);
  auto edit = [&](QLineEdit*& e, const char* nome, const char* titulo, int tamanho) {
    e = new QLineEdit;
    e->setObjectName(nome);
    e->setValidator(digitos);
    e->setMaxLength(tamanho);
    lf->addRow(titulo, e);
  };
  edit(edtNumeracaoInicial, "edtNumeracaoInicial", "Numeração Inicial", 9);
  edit(edtNumeracaoFinal, "edtNumeracaoFinal", "Numeração Final", 9);
  edit(edtSerie, "edtSerie", "Série", 3);
  edtAno = new QSpinBox;
  edtAno->setObjectName("edtAno");
  // The spin box clamps to this range, so a later setValue outside it would be changed without an
  // error.
  edtAno->setRange(2006, HojeDaMaquina().year());
  edtAno->setValue(HojeDaMaquina().year());
  lf->addRow("Ano", edtAno);
  ld->addWidget(gFaixa);
  auto* gJust = new QGroupBox(" JUSTIFICATIVA DA INUTILIZAÇÃO ");
  gJust->setObjectName("gbJustificativa");
  auto* lj = new QVBoxLayout(gJust);
  memJustificativa = new QPlainTextEdit;
  memJustificativa->setObjectName("memJustificativa");
  lj->addWidget(memJustificativa);
  ld->addWidget(gJust, 1);
  pnlCarregando = new QFrame;
  pnlCarregando->setObjectName("pnlCarregando");
  auto* lc = new QVBoxLayout(pnlCarregando);
  lblCarregando = new QLabel("Inutilizando NF-e ...");
  lblCarregando->setObjectName("lblCarregando");
  lc->addWidget(lblCarregando);
  lc->addWidget(new QLabel("Aguarde..."));
  auto* pb = new QProgressBar;
  // Equal limits make Qt show a busy bar with no percentage, as the length of the call is not
  // known.
  pb->setRange(0, 0);
  lc->addWidget(pb);
  pnlCarregando->hide();
  ld->addWidget(pnlCarregando);
  auto* lb = new QHBoxLayout;
  lb->addStretch();
  btnCancelar = new QPushButton("&Cancelar");
  btnCancelar->setObjectName("btnCancelar");
  btnGravar = new QPushButton("&Inutilizar");
  btnGravar->setObjectName("btnGravar");
  lb->addWidget(btnCancelar);
  lb->addWidget(btnGravar);
  ld->addLayout(lb);
  pgcInutilizacao->addTab(tsDados, "Inutilizar Faixa Numérica");
  raiz->addWidget(pgcInutilizacao, 1);

  popLista = new QMenu(this);
  SalvarXMLdeInutilizao1 = popLista->addAction("Salvar XML de Inutilização");
  SalvarXMLdeInutilizao1->setObjectName("SalvarXMLdeInutilizao1");
  ConfirmarInutilizacao1 = popLista->addAction("Confirmar Inutilização em Dúvida");
  ConfirmarInutilizacao1->setObjectName("ConfirmarInutilizacao1");

  modelo_ = std::make_unique<TDataSetModel>(nfe->cdsNFInutilizacao);
  // setModel gives the view its selection model, so this has to come before the currentRowChanged
  // connection further down.
  gridInutilizacao->setModel(modelo_.get());

  // Wraps a handler so that its exception becomes a message. Exceptions must not travel through
  // Qt's event loop, and the handlers here use them for ordinary refusals. Code that calls a
  // handler directly gets the exception itself.
  auto atencao = [](std::function<void()> f) {
    return [f] {
      try {
        f();
      } catch (const std::exception& e) {
        TMensagem::Atencao(e.what());
      }
    };
  };
  connect(btnNovo, &QPushButton::clicked, this, atencao([this] { btnNovoClick(); }));
  connect(btnAtualizar, &QPushButton::clicked, this, atencao([this] { FiltraDados(); }));
  connect(btnFechar, &QPushButton::clicked, this, [this] { reject(); });
  connect(btnCancelar, &QPushButton::clicked, this, atencao([this] { btnCancelarClick(); }));
  connect(btnGravar, &QPushButton::clicked, this, atencao([this] { btnGravarClick(); }));
  connect(SalvarXMLdeInutilizao1, &QAction::triggered, this,
          atencao([this] { SalvarXMLdeInutilizao1Click(); }));
  connect(ConfirmarInutilizacao1, &QAction::triggered, this,
          atencao([this] { ConfirmarInutilizacao1Click(); }));
  // The menu entries are set for the current record each time the menu opens: saving needs a row,
  // confirming needs a row in doubt ('D').
  connect(gridInutilizacao, &QTableView::customContextMenuRequested, this, [this](const QPoint& p) {
    TClientDataSet& l = nfe->cdsNFInutilizacao;
    SalvarXMLdeInutilizao1->setEnabled(l.Active() && !l.IsEmpty());
    ConfirmarInutilizacao1->setEnabled(l.Active() && !l.IsEmpty() &&
                                       l.FieldByName("NFINUT_SITUACAO").AsString() == "D");
    popLista->popup(gridInutilizacao->viewport()->mapToGlobal(p));
  });
  TClientDataSet& l = nfe->cdsNFInutilizacao;
  // Moves the dataset first and then makes the grid follow. RecNo counts from 1 and grid rows from
  // 0, so record 3 selects row 2.
  auto move = [this, &l](std::function<void()> f) {
    return [this, &l, f] {
      if (!l.Active()) return;
      f();
      if (!l.IsEmpty()) gridInutilizacao->selectRow(l.RecNo() - 1);
    };
  };
  connect(btnPrimeiro, &QPushButton::clicked, this, move([&l] { l.First(); }));
  connect(btnAnterior, &QPushButton::clicked, this, move([&l] { l.Prior(); }));
  connect(btnProximo, &QPushButton::clicked, this, move([&l] { l.Next(); }));
  connect(btnUltimo, &QPushButton::clicked, this, move([&l] { l.Last(); }));
  // The opposite direction: choosing a grid row moves the dataset, row 2 going to record 3. The
  // comparison with RecNo stops the echo when selectRow above was what changed the row.
  connect(gridInutilizacao->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [&l](const QModelIndex& a, const QModelIndex&) {
            if (a.isValid() && a.row() + 1 != l.RecNo()) l.SetRecNo(a.row() + 1);
          });
  resize(820, 560);
}

// Order matters. The grid is a child widget and outlives this body, so it lets go of the model
// first; the model goes before the data module whose dataset it shows. The global is cleared only
// while it still points to this dialog's own module.
TfrmInutilizacao::~TfrmInutilizacao() {
  gridInutilizacao->setModel(nullptr);
  modelo_.reset();
  if (proprio_) {
    if (dmNFe == proprio_.get()) dmNFe = nullptr;
    proprio_.reset();
  }
}

// The list is loaded on the first show; later shows keep the tab and data as they are. A load
// failure is caught here because no button wrapper surrounds this event.
void TfrmInutilizacao::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (mostrado_) return;
  mostrado_ = true;
  lblEmpresa->setText(QString::fromStdString("Empresa ativa: " + tituloEmpresa));
  Lista(true);
  try {
    FiltraDados();
  } catch (const std::exception& ex) {
    TMensagem::Atencao(ex.what());
  }
}

// Keeps exactly one tab enabled. New and refresh are off while a range is being entered, so
// neither can disturb the entry.
void TfrmInutilizacao::Lista(bool lista) {
  // the other page stays visible but cannot be chosen
  pgcInutilizacao->setTabEnabled(0, lista);
  pgcInutilizacao->setTabEnabled(1, !lista);
  pgcInutilizacao->setCurrentIndex(lista ? 0 : 1);
  btnNovo->setEnabled(lista);
  btnAtualizar->setEnabled(lista);
}

// Reloads the list and returns what CarregaInutilizacao reported. The column set-up is repeated on
// each load.
bool TfrmInutilizacao::FiltraDados() {
  const bool linhas = nfe->CarregaInutilizacao();
  TClientDataSet& l = nfe->cdsNFInutilizacao;
  // All fields are hidden first, so one not named in `colunas` stays out of the grid, such as the
  // stored XML.
  for (int i = 0; i < l.FieldCount(); ++i) l.Fields(i).Visible = false;
  const std::pair<const char*, const char*> colunas[] = {
      {"NFINUT_NUMERO_INICIAL", "Numeração Inicial"},
      {"NFINUT_NUMERO_FINAL", "Numeração Final"},
      {"NFINUT_SERIE", "Série"},
      {"NFINUT_PROTOCOLO_RECEBIMENTO", "Protocolo de Recebimento"},
      {"NFINUT_DATA_HORA_RECIBO", "Data e Hora do Recibo"},
      {"SITUACAO", "Situação"}};
  for (const auto& [campo, titulo] : colunas) {
    TField& f = l.FieldByName(campo);
    f.Visible = true;
    f.DisplayLabel = titulo;
  }
  l.SetFiltered(false);  // the grid takes the columns again
  for (int c = 0; c < 4; ++c) gridInutilizacao->setColumnWidth(c, 130);
  TacUtils::AlargaColunas(gridInutilizacao);  // "Protocolo de Recebimento" is wider
  return linhas;
}

// Opens an empty entry. ConfirmarInutilizacao1Click also starts from here and relies on the year
// being reset to the current one.
void TfrmInutilizacao::btnNovoClick() {
  edtNumeracaoInicial->clear();
  edtNumeracaoFinal->clear();
  edtSerie->clear();
  memJustificativa->clear();
  edtAno->setValue(HojeDaMaquina().year());
  pnlCarregando->hide();
  Lista(false);
  edtNumeracaoInicial->setFocus();
}

// Goes back to the list without touching the database. The justification text remains in its box
// until btnNovoClick clears it.
void TfrmInutilizacao::btnCancelarClick() {
  edtNumeracaoInicial->clear();
  edtNumeracaoFinal->clear();
  edtSerie->clear();
  Lista(true);
}

// Events are processed at once so that the panel is painted before the blocking call that usually
// follows.
void TfrmInutilizacao::PainelCarregando(bool mostrar, const std::string& Texto) {
  lblCarregando->setText(QString::fromStdString(Texto));
  pnlCarregando->setVisible(mostrar);
  QApplication::processEvents();
}

// This member hides the free function of the same name, hence the leading ::. The time-out is set
// after the shared set-up so that this screen's value is the one left, and AposConfigurandoZuza
// runs last and can still override both.
void TfrmInutilizacao::ConfigurandoZuza(TpcnTipoEmissao tEmissao, TZUZaNFe& Zuza) {
  // the shared set-up, with this screen's own time-out
  ::ConfigurandoZuza(dm, tEmissao, Zuza);
  Zuza.Configuracoes().WebServices().SetTimeOut(30000);
  if (AposConfigurandoZuza) AposConfigurandoZuza(Zuza);
}

namespace {

// With no active company the queries below get -1 as the company id.
int64_t Empresa() { return idEmpresa.empty() ? -1 : std::stoll(idEmpresa); }

// What already holds a number of the range: stored invoices of the series that keep their
// numbers (composed and imported), and ranges voided or in doubt. Empty when nothing does; an
// in-doubt range equal to this one is no obstacle (sending it again settles it).
std::string Ocupacao(TDBConnection& c, int serie, int ini, int fim, int ano, int64_t& emDuvida) {
  emDuvida = -1;
  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  std::vector<std::string> notas;
  // The column names differ but the order is the same: id, number, series. The loop below reads by
  // position, so a changed select must keep that order.
  const std::pair<const char*, const char*> tabelas[] = {
      {"select nf_id, nf_numero, nf_serie from nf where nf_fk_empresa = ? and nf_numero is not "
       "null",
       "NF-e ID "},
      {"select impnf_id, impnf_numero, impnf_serie from import_nf where impnf_fk_empresa = ? and "
       "impnf_numero is not null",
       "NF-e importada ID "}};
  for (const auto& [sql, rotulo] : tabelas) {
    TSQLQuery::Fetch(c, sql, {TDBValue::Integer(Empresa())}, campos, linhas);
    for (const TRow& l : linhas) {
      // Numbers are stored as text. Blank, non-numeric or longer than nine digits is skipped
      // before std::stoi, which would otherwise throw or overflow.
      const std::string n = Trim(l[1].AsString());
      if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos || n.size() > 9)
        continue;
      const int numero = std::stoi(n);
      // Both ends belong to the range: for 10 to 20, stored numbers 10 and 20 count as obstacles,
      // 9 and 21 do not.
      if (Inteiro(l[2].AsString()) != serie || numero < ini || numero > fim) continue;
      notas.push_back(rotulo + l[0].AsString() + " (número " + n + ")");
    }
  }
  if (!notas.empty()) {
    std::string t = "A faixa contém NF-e gravadas que mantêm o seu número: ";
    // At most ten invoices are named so the message stays readable. With 13 found, ten are listed
    // and the text ends in " e outras 3".
    for (size_t i = 0; i < notas.size() && i < 10; ++i) t += (i ? ", " : "") + notas[i];
    if (notas.size() > 10) t += " e outras " + std::to_string(notas.size() - 10);
    return t + ".";
  }
  TSQLQuery::Fetch(c,
                   "select nfinut_id, nfinut_numero_inicial, nfinut_numero_final, nfinut_serie, "
                   "nfinut_situacao, nfinut_ano from nf_inutilizacao where nfinut_fk_empresa = ?",
                   {TDBValue::Integer(Empresa())}, campos, linhas);
  for (const TRow& l : linhas) {
    const int a = Inteiro(l[1].AsString()), b = Inteiro(l[2].AsString());
    // Skips ranges of another series and those that do not touch this one. Against 10 to 15, a
    // stored 15 to 20 overlaps at 15 and goes on, while 16 to 20 is skipped.
    if (Inteiro(l[3].AsString()) != serie || b < ini || a > fim) continue;
    const bool duvida = l[4].AsString() == "D";
    // The same range in doubt is handed back by id for the caller to reuse. A row without a year
    // matches whichever year is asked for. The loop continues, since another row may still overlap
    // and block the range.
    if (duvida && a == ini && b == fim && (l[5].IsNull() || l[5].AsInteger() == ano)) {
      emDuvida = l[0].AsInteger();
      continue;
    }
    return std::string(duvida ? "A faixa contém números de uma inutilização em dúvida ("
                              : "A faixa contém números já inutilizados (") +
           l[1].AsString() + " a " + l[2].AsString() + ").";
  }
  return "";
}

}  // namespace

// Runs in a fixed order: local checks, service status, 'D' row, send, settlement. Until the row is
// stored, a failure leaves no trace in the database; after that, each exit must decide whether the
// row stays, changes or is deleted.
void TfrmInutilizacao::btnGravarClick() {
  ConfigurandoZuza(TpcnTipoEmissao::teNormal, ZUZaNFe1);
  const std::string ini = Trim(edtNumeracaoInicial->text().toStdString());
  const std::string fim = Trim(edtNumeracaoFinal->text().toStdString());
  const std::string serie = Trim(edtSerie->text().toStdString());
  const std::string just = memJustificativa->toPlainText().toStdString();
  // Throws, so the code after a refusal can rely on the condition. The checks run in sequence and
  // the first that fails takes the focus.
  auto recusa = [](QWidget* w, const std::string& texto) {
    w->setFocus();
    throw std::runtime_error("Erro. " + texto);
  };
  if (ini.empty()) recusa(edtNumeracaoInicial, "Informe a numeração inicial.");
  if (fim.empty()) recusa(edtNumeracaoFinal, "Informe a numeração final.");
  if (Trim(just).empty()) recusa(memJustificativa, "Informe a justificativa.");
  if (serie.empty()) recusa(edtSerie, "Informe a série.");
  // Equal ends pass, so a single number can be voided by entering, for example, 5 to 5.
  if (Inteiro(ini) > Inteiro(fim))
    recusa(edtNumeracaoInicial, "A numeração final deve ser maior que a numeração inicial.");
  // numbers the company will still give are not voided, nor numbers stored invoices keep
  dm.CarregaConfiguracao();
  // Read right after the configuration is reloaded. A missing row or an empty value counts as 0 in
  // the test below, which then refuses a range ending above 0.
  const std::string ultimo =
      dm.cdsConfig.IsEmpty()
          ? ""
          : Trim(dm.cdsConfig.FieldByName("CONFIG_ULTIMO_NUMERO_NFE").AsString());
  // With 120 as the last number used, a range ending at 120 goes on and one ending at 121 is
  // refused.
  if (Inteiro(fim) > Inteiro(ultimo))
    recusa(edtNumeracaoFinal, "A numeração final " + fim +
                                  " é maior que o último número usado pela empresa (" +
                                  (ultimo.empty() ? std::string("0") : ultimo) + ").");
  int64_t emDuvida = -1;
  // A text in return means the range is blocked. Otherwise `emDuvida` holds the id of an equal row
  // in doubt, or -1 if there is none.
  const std::string ocupada =
      Ocupacao(dm.FDConexao, Inteiro(serie), Inteiro(ini), Inteiro(fim), edtAno->value(), emDuvida);
  if (!ocupada.empty()) recusa(edtNumeracaoInicial, ocupada);

  // The service status is asked before anything is stored, so a dead connection does not leave a
  // row in doubt.
  PainelCarregando(true, "Verificando comunicação com SEFAZ...");
  try {
    ZUZaNFe1.WebServices().StatusServico().Executar();
  } catch (const std::exception& e) {
    PainelCarregando(false, "");
    throw std::runtime_error(std::string("Sem comunicação. ") + e.what());
  }
  // stored in doubt before the request leaves: a lost reply never looks like nothing was sent
  int64_t idLinha = emDuvida;
  try {
    // Sending a range in doubt again reuses its row; inserting here too would leave a second 'D'
    // row for the same numbers.
    if (idLinha < 0) {
      idLinha = dm.geraID("GERA_ID_NF_INUTILIZACAO");
      TSQLQuery::Exec(dm.FDConexao,
                      "insert into nf_inutilizacao (nfinut_id, nfinut_numero_inicial, "
                      "nfinut_numero_final, nfinut_serie, nfinut_fk_empresa, nfinut_situacao, "
                      "nfinut_ano, nfinut_justificativa) values (?, ?, ?, ?, ?, 'D', ?, ?)",
                      {TDBValue::Integer(idLinha), TDBValue::Text(ini), TDBValue::Text(fim),
                       TDBValue::Text(serie), TDBValue::Integer(Empresa()),
                       TDBValue::Integer(edtAno->value()), TDBValue::Text(just)});
    }
  } catch (const std::exception& e) {
    PainelCarregando(false, "");
    throw std::runtime_error(std::string("Erro ao inutilizar. ") + e.what());
  }
  TNFeInutilizacao& inut = ZUZaNFe1.WebServices().Inutilizacao();
  // Separates a failure while filling the request from one during the send. The catch below keeps
  // the row in the second case.
  bool enviando = false;
  try {
    inut.Clear();
    PainelCarregando(true, "Inutilizando Numeração...");
    inut.Modelo = 55;
    inut.Serie = Inteiro(serie);
    inut.CNPJ = gerencianfe::SoDigitosCNPJ(cnpjEmpresa);
    inut.Ano = edtAno->value();
    inut.NumeroInicial = Inteiro(ini);
    inut.NumeroFinal = Inteiro(fim);
    inut.SetJustificativa(just);
    // Set after the last field is filled and right before the call: setting it earlier would leave
    // a range in doubt that had never been sent, setting it later would delete one that may have
    // been voided.
    enviando = true;
    inut.Executar();
  } catch (const std::exception& e) {
    // Before the send, the row inserted by this attempt is removed, but a row already in doubt
    // from an earlier attempt stays, because that earlier request may have arrived. The boxes keep
    // their contents in both cases, so the operator can try again.
    PainelCarregando(false, "");
    if (enviando) {
      // it may have reached SEFAZ: the range stays in doubt until a send of it is answered
      FiltraDados();
      throw std::runtime_error(std::string("Erro ao inutilizar. ") + e.what() +
                               "\rA faixa ficou em dúvida: envie a mesma inutilização de novo "
                               "para confirmá-la com a Sefaz.");
    }
    // refused before anything left
    if (emDuvida < 0)
      TSQLQuery::Exec(dm.FDConexao,
                      "delete from nf_inutilizacao where nfinut_id = ? and nfinut_situacao = 'D'",
                      {TDBValue::Integer(idLinha)});
    throw std::runtime_error(std::string("Erro ao inutilizar. ") + e.what());
  }
  PainelCarregando(false, "");
  // 563: SEFAZ voided this range already (an earlier reply was lost)
  const bool inutilizada = inut.cStat == 102 || inut.cStat == 563;
  // The answer text is shown whether the range was voided or refused, before the row is settled.
  TMensagem::Exibe(TMensagem::kAtencao,
                   inut.cStat == 563 ? inut.xMotivo +
                                           "\rA Sefaz já tinha esta faixa inutilizada: ela foi "
                                           "gravada como inutilizada."
                                     : inut.xMotivo,
                   TMsgIcone::miInformacao);
  // Collects a failure after SEFAZ has answered instead of throwing at once, so the form is still
  // cleared and the list reloaded before the operator sees it.
  std::string falhaGravacao;
  // Any answer ends the doubt. A voided range has its situation cleared to null; in the other
  // branch the 'D' row is deleted even if it came from an earlier attempt, unlike in the catch
  // above.
  if (inutilizada) {
    try {
      // The receipt time is taken from the answer just for 102; for 563 an empty text is stored.
      TSQLQuery::Exec(
          dm.FDConexao,
          "update nf_inutilizacao set nfinut_situacao = null, "
          "nfinut_protocolo_recebimento = ?, nfinut_data_hora_recibo = ?, nfinut_xml "
          "= ? where nfinut_id = ?",
          {TDBValue::Text(inut.Protocolo),
           TDBValue::Text(inut.cStat == 102 ? gerencianfe::TextoDataHora(inut.dhRecbto) : ""),
           TDBValue::Text(inut.XML_ProcInutNFe), TDBValue::Integer(idLinha)});
    } catch (const std::exception& e) {
      // The voiding stands at SEFAZ even though it could not be stored here, so the message
      // carries the protocol number for the operator to keep.
      falhaGravacao = std::string("Erro ao gravar a inutilização. ") + e.what() +
                      "\rA faixa foi inutilizada na SEFAZ (protocolo " + inut.Protocolo + ").";
    }
    // XML copies are made after the row is stored, one for each configured folder. A copy that
    // fails ends the loop and is reported at the end; the stored row is not undone.
    if (falhaGravacao.empty()) {
      dm.CarregaConfigCopiaXML(std::stoll(idEmpresa));
      try {
        for (dm.cdsConfigCopiaXML.First(); !dm.cdsConfigCopiaXML.Eof(); dm.cdsConfigCopiaXML.Next())
          gerencianfe::GravaArquivo(
              CaminhoNaPasta(dm.cdsConfigCopiaXML.FieldByName("CCXML_LOCAL").AsString(),
                             NomeArquivoSeguro(inut.ID) + "-InutilizacaoNF-e.xml"),
              inut.XML_ProcInutNFe);
      } catch (const std::exception& e) {
        falhaGravacao = e.what();
      }
    }
  } else {
    // refused: nothing of the range is voided
    TSQLQuery::Exec(dm.FDConexao,
                    "delete from nf_inutilizacao where nfinut_id = ? and nfinut_situacao = 'D'",
                    {TDBValue::Integer(idLinha)});
  }
  edtNumeracaoInicial->clear();
  edtNumeracaoFinal->clear();
  edtSerie->clear();
  memJustificativa->clear();
  Lista(true);
  FiltraDados();
  // Thrown last, once the screen is back on the refreshed list.
  if (!falhaGravacao.empty()) throw std::runtime_error(falhaGravacao);
}

// Repeats the menu's conditions, as it can be called without the menu. The values are read from
// the current list record after btnNovoClick, which clears the boxes but does not move the
// dataset.
void TfrmInutilizacao::ConfirmarInutilizacao1Click() {
  TClientDataSet& l = nfe->cdsNFInutilizacao;
  if (!l.Active() || l.IsEmpty() || l.FieldByName("NFINUT_SITUACAO").AsString() != "D") return;
  // the same range, year and justification again: SEFAZ's answer settles it
  btnNovoClick();
  edtNumeracaoInicial->setText(
      QString::fromStdString(l.FieldByName("NFINUT_NUMERO_INICIAL").AsString()));
  edtNumeracaoFinal->setText(
      QString::fromStdString(l.FieldByName("NFINUT_NUMERO_FINAL").AsString()));
  edtSerie->setText(QString::fromStdString(l.FieldByName("NFINUT_SERIE").AsString()));
  // A row stored without a year is sent with the current one set by btnNovoClick; Ocupacao still
  // recognises it as the same range.
  if (!l.FieldByName("NFINUT_ANO").IsNull())
    edtAno->setValue(static_cast<int>(l.FieldByName("NFINUT_ANO").AsInteger()));
  memJustificativa->setPlainText(
      QString::fromStdString(l.FieldByName("NFINUT_JUSTIFICATIVA").AsString()));
  // Goes through the full checks again. Ocupacao finds this very row and returns its id, so the
  // send settles it. If sending fails once more, the entry tab stays filled in.
  btnGravarClick();
}

// Proposes a name built from range and series: 10 to 20 of series 1 gives "10_20_1-Inutilizacao".
void TfrmInutilizacao::SalvarXMLdeInutilizao1Click() {
  TClientDataSet& l = nfe->cdsNFInutilizacao;
  if (!l.Active() || l.IsEmpty()) return;
  const std::string arquivo =
      PerguntaArquivo(l.FieldByName("NFINUT_NUMERO_INICIAL").AsString() + "_" +
                      l.FieldByName("NFINUT_NUMERO_FINAL").AsString() + "_" +
                      l.FieldByName("NFINUT_SERIE").AsString() + "-Inutilizacao");
  // An empty path means the operator cancelled the file dialog, so nothing is written and no
  // message appears.
  if (arquivo.empty()) return;
  gerencianfe::GravaArquivo(arquivo, l.FieldByName("NFINUT_XML").AsString());
  // Reached only if writing the file did not throw; a failure goes to the wrapper's message
  // instead.
  TMensagem::Confirmacao("Arquivo salvo com sucesso!");
}
