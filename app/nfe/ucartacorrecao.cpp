/*
 * Runs the dialog that lists a company's correction letters (CC-e), lets the operator create,
 * change and delete them, sends them to SEFAZ, and prints, e-mails or saves the accepted ones. The
 * stored status letter drives everything: a letter starts as A, is marked S before it is sent, and
 * becomes P on acceptance or A again on refusal. A letter whose outcome is unknown stays S, and
 * the next opening of the dialog settles it by consulting SEFAZ before the list is loaded. The
 * grid, the buttons and the handlers share the current record of one dataset, which lives in
 * FdmNFe from the first show until done(). Handlers report failure by throwing, and the wrapper
 * that connects them to the buttons shows the message.
 */
#include "app/nfe/ucartacorrecao.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/udm.h"
#include "app/nfe/internal/TelaNFe.h"
#include "app/nfe/ucadcartacorrecao.h"
#include "app/nfe/uconfigurandozuza.h"
#include "app/nfe/udmnfe.h"
#include "app/nfe/upesquisanfeArqImportado.h"
#include "app/nfe/upesquisanfecartacorrecao.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/ZUZaNFeDANFEFR.h"
#include "nfe/component/ZUZaNFeNotasFiscais.h"
#include "nfe/component/ZUZaNFeWSAutorizacao.h"
#include "nfe/component/ZUZaNFeWSEventos.h"
#include "nfe/component/ZUZaNFeWebServices.h"
#include "platform/NomeArquivo.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/TfrmFundo.h"

namespace fs = std::filesystem;

namespace {

const char* const kSituacoes[] = {"", "A", "P", "S", "R"};

std::string Apara(const std::string& s) {
  return QString::fromStdString(s).trimmed().toStdString();
}

TDBValue Id(int64_t v) { return TDBValue::Integer(v); }

// The registration time as the letter keeps it (local format).
std::string DataHoraTexto(const TDateTime& d) {
  // Fixed offsets pick the parts: 8 is the day, 5 the month, 0 the year and 11 the eight
  // characters of the time, giving dd/mm/yyyy hh:nn:ss. A text under 19 characters lacks some of
  // those parts and is returned as it came, so substr never starts past the end.
  const std::string iso = d.IsoDateTime();  // yyyy-mm-ddThh:nn:ss
  if (iso.size() < 19) return iso;
  return iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(0, 4) + " " +
         iso.substr(11, 8);
}

}  // namespace

bool EmailValido(const std::string& endereco) {
  static const QRegularExpression re(
      R"(^[A-Za-z0-9._%+'-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+$)");
  // The pattern alone would admit a leading hyphen. It is refused here because the address becomes
  // a program argument, where EnviarCartaPorEmail uses a bare "-" to mean that no address was
  // given.
  if (endereco.empty() || endereco.size() > 254 || endereco[0] == '-') return false;
  return re.match(QString::fromStdString(endereco)).hasMatch();
}

// Carries the outcome of a send from the worker thread to the GUI thread. The worker fills it and
// btnEnviarCartaClick reads it only after join(), so it needs no lock. A cStat still at 0 means
// that no result came back for this letter, which is different from a refusal.
struct TfrmCartaCorrecao::TResultadoEnvio {
  bool Respondeu = false;  // SEFAZ's reply was read
  std::string Erro;        // the send raised
  int cStat = 0;
  std::string xMotivo, nProt, XML;
  int nSeqEvento = 0;
  TDateTime dhRegEvento;
};

TfrmCartaCorrecao::TfrmCartaCorrecao(Tdm& dm, QWidget* parent)
    : QDialog(parent),
      dm_(dm),
      FZUZaNFe(std::make_unique<TZUZaNFe>()),
      FDanfe(std::make_unique<TZUZaNFeDANFEFR>()) {
  setObjectName("frmCartaCorrecao");
  setWindowTitle(
      QString::fromStdString(std::string("Tessaly NF-e ") + "Carta de Correção Eletrônica"));
  resize(1100, 600);
  TelaZuza(TTelaZuza::tzEmissao, *FZUZaNFe);
  FDanfe->MostraStatus = false;
  FDanfe->Sistema = "Tessaly NF-e";
  FZUZaNFe->SetDANFE(FDanfe.get());
  // Default launcher: it starts a program from the application's own folder and returns false when
  // the name is empty, contains a slash or does not exist there. The folder and the name are
  // joined without a separator, so PathEXE has to end in one. The arguments go as a list and not
  // through a shell, so a value with spaces stays one argument.
  IniciaPrograma = [](const std::string& programa, const std::vector<std::string>& args) {
    const std::string pasta = TacUtils::PathEXE();
    if (programa.empty() || programa.find('/') != std::string::npos ||
        !fs::exists(pasta + programa))
      return false;
    QStringList a;
    for (const auto& s : args) a << QString::fromStdString(s);
    return QProcess::startDetached(QString::fromStdString(pasta + programa), a,
                                   QString::fromStdString(pasta));
  };
  // Returns an empty string when the operator cancels, which SalvarXMLCarta takes as a reason to
  // stop quietly.
  EscolheArquivo = [this](const std::string& proposto) {
    return QFileDialog::getSaveFileName(this, "Salvar XML da NF-e",
                                        QString::fromStdString(proposto), "Arquivo XML (*.xml)")
        .toStdString();
  };

  auto* raiz = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  lblEmpresa = new QLabel;
  lblEmpresa->setObjectName("lblEmpresa");
  pnAmbiente = new QLabel("HOMOLOGAÇÃO");
  pnAmbiente->setObjectName("pnAmbiente");
  pnAmbiente->setStyleSheet("background: #c00000; color: white; font-weight: bold;");
  pnAmbiente->hide();
  topo->addWidget(lblEmpresa);
  topo->addStretch();
  topo->addWidget(pnAmbiente);
  raiz->addLayout(topo);

  auto* filtros = new QHBoxLayout;
  cbSituacao = new QComboBox;
  cbSituacao->setObjectName("cbSituacao");
  cbSituacao->addItems({"Todos", "Aguardando envio para SEFAZ", "Processamento OK",
                        "Em Processamento SEFAZ", "Rejeitada"});
  cbCampo = new QComboBox;
  cbCampo->setObjectName("cbCampo");
  cbCampo->addItems({"ID", "Número NF-e", "Chave NF-e", "Nenhum"});
  // Position 3 is "Nenhum", meaning no search column. The number is tested again in the modo
  // lambda and in FiltraDados, so a new search column cannot simply be inserted before it.
  cbCampo->setCurrentIndex(3);
  rbTodos = new QRadioButton("Todos");
  rbTodos->setObjectName("rbTodos");
  rbComecaCom = new QRadioButton("Começa com");
  rbComecaCom->setObjectName("rbComecaCom");
  rbComecaCom->setChecked(true);
  rbContem = new QRadioButton("Contém");
  rbContem->setObjectName("rbContem");
  edtPesquisa = new QLineEdit;
  edtPesquisa->setObjectName("edtPesquisa");
  btnPesquisa = new QPushButton("Pesquisar");
  btnPesquisa->setObjectName("btnPesquisa");
  for (QWidget* w : std::initializer_list<QWidget*>{cbSituacao, cbCampo, rbTodos, rbComecaCom,
                                                    rbContem, edtPesquisa, btnPesquisa})
    filtros->addWidget(w);
  raiz->addLayout(filtros);

  gridPrincipal = new QTableView;
  gridPrincipal->setObjectName("gridPrincipal");
  gridPrincipal->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridPrincipal->setSelectionMode(QAbstractItemView::SingleSelection);
  gridPrincipal->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridPrincipal->horizontalHeader()->setStretchLastSection(true);
  // the wait panel takes the grid's place while the letter is sent, so nothing else moves
  pnCarregando = new QFrame;
  pnCarregando->setObjectName("pnCarregando");
  auto* espera = new QVBoxLayout(pnCarregando);
  espera->addStretch();
  for (const char* t : {"Enviando Carta de Correção...", "Aguarde..."}) {
    auto* l = new QLabel(t);
    l->setAlignment(Qt::AlignCenter);
    espera->addWidget(l);
  }
  auto* ocupado = new QProgressBar;
  // Equal minimum and maximum make Qt draw a busy indicator, since a send has no measurable
  // progress.
  ocupado->setRange(0, 0);
  ocupado->setTextVisible(false);
  ocupado->setMaximumWidth(320);
  espera->addWidget(ocupado, 0, Qt::AlignHCenter);
  espera->addStretch();
  pilhaGrid = new QStackedWidget;
  pilhaGrid->setObjectName("pilhaGrid");
  pilhaGrid->addWidget(gridPrincipal);
  pilhaGrid->addWidget(pnCarregando);
  raiz->addWidget(pilhaGrid, 1);

  auto* botoes = new QHBoxLayout;
  auto botao = [&](const char* nome, const char* texto) {
    auto* b = new QPushButton(texto);
    b->setObjectName(nome);
    // In a QDialog a push button is auto-default unless told otherwise, and Enter in the search
    // box could then trigger one of these actions. btnPesquisa is not built by this lambda and
    // keeps the dialog's default.
    b->setAutoDefault(false);
    botoes->addWidget(b);
    return b;
  };
  btnNovo = botao("btnNovo", "Nova");
  btnAlterar = botao("btnAlterar", "Alterar");
  btnExcluir = botao("btnExcluir", "Excluir");
  btnAtualizar = botao("btnAtualizar", "Atualizar");
  btnEnviarCarta = botao("btnEnviarCarta", "Enviar CC-e");
  btnImprimir = botao("btnImprimir", "Imprimir");
  btnEmail = botao("btnEmail", "Enviar Carta de Correção por E-Mail");
  btnSalvarXML = botao("btnSalvarXML", "Salvar XML da Carta de Correção");
  botoes->addStretch();
  btnFechar = botao("btnFechar", "Fechar");
  raiz->addLayout(botoes);

  // Wraps a handler so that its exceptions end in a message box. Qt does not support exceptions
  // crossing its event loop, so any new handler that can throw should be connected through this
  // wrapper too.
  auto protegido = [this](void (TfrmCartaCorrecao::*f)()) {
    return [this, f] {
      try {
        (this->*f)();
      } catch (const std::exception& e) {
        TMensagem::Atencao(e.what(), TMsgIcone::miErro);
      }
    };
  };
  connect(btnNovo, &QPushButton::clicked, this, protegido(&TfrmCartaCorrecao::btnNovoClick));
  connect(btnAlterar, &QPushButton::clicked, this, protegido(&TfrmCartaCorrecao::btnAlterarClick));
  connect(btnExcluir, &QPushButton::clicked, this, protegido(&TfrmCartaCorrecao::btnExcluirClick));
  connect(btnAtualizar, &QPushButton::clicked, this, protegido(&TfrmCartaCorrecao::FiltraDados));
  connect(btnPesquisa, &QPushButton::clicked, this, protegido(&TfrmCartaCorrecao::FiltraDados));
  connect(btnEnviarCarta, &QPushButton::clicked, this,
          protegido(&TfrmCartaCorrecao::btnEnviarCartaClick));
  connect(btnImprimir, &QPushButton::clicked, this,
          protegido(&TfrmCartaCorrecao::btnImprimirClick));
  connect(btnEmail, &QPushButton::clicked, this,
          protegido(&TfrmCartaCorrecao::EnviarCartaPorEmail));
  connect(btnSalvarXML, &QPushButton::clicked, this, protegido(&TfrmCartaCorrecao::SalvarXMLCarta));
  connect(btnFechar, &QPushButton::clicked, this, [this] { reject(); });
  connect(cbSituacao, &QComboBox::currentIndexChanged, this,
          protegido(&TfrmCartaCorrecao::FiltraDados));
  // Typing is enabled only when there is a column to search and the list is not set to show
  // everything. Changing the mode clears the old text while searching is enabled. Choosing rbTodos
  // reloads at once, but only when FdmNFe exists, because these signals can fire before the first
  // show.
  auto modo = [this] {
    const bool busca = !rbTodos->isChecked() && cbCampo->currentIndex() != 3;
    edtPesquisa->setEnabled(busca);
    btnPesquisa->setEnabled(busca);
    if (busca) edtPesquisa->clear();
    if (rbTodos->isChecked() && FdmNFe) FiltraDados();
  };
  for (auto* r : {rbTodos, rbComecaCom, rbContem}) connect(r, &QRadioButton::toggled, this, modo);
  connect(cbCampo, &QComboBox::currentIndexChanged, this, modo);
}

// Covers a dialog destroyed without done() having run. After done(), model_ is null and ouvinte_
// is -1, so the same steps do nothing the second time.
TfrmCartaCorrecao::~TfrmCartaCorrecao() {
  gridPrincipal->setModel(nullptr);
  delete model_;
  if (FdmNFe && ouvinte_ >= 0) FdmNFe->cdsCartaCorrecao.RemoveListener(ouvinte_);
  // The component holds a raw pointer to the report object, so the link is cut while both still
  // exist, whichever of them is destroyed first.
  FZUZaNFe->SetDANFE(nullptr);
}

// Reads a column of the current record as text. A closed or empty dataset and an unknown column
// all give an empty string, so a guard such as Campo("NFCC_SITUACAO") != "P" also stops a handler
// when there is no row. FdmNFe must exist.
std::string TfrmCartaCorrecao::Campo(const char* nome) {
  TClientDataSet& cds = FdmNFe->cdsCartaCorrecao;
  if (!cds.Active() || cds.IsEmpty()) return "";
  TField* f = cds.FindField(nome);
  return f ? f->AsString() : std::string();
}

void TfrmCartaCorrecao::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The set-up runs on the first show only. Since done() releases FdmNFe and nothing creates it
  // again, one instance serves one opening of the dialog.
  if (mostrado_) return;
  mostrado_ = true;
  lblEmpresa->setText(QString::fromStdString("Empresa ativa: " + tituloEmpresa));
  FdmNFe = std::make_unique<TdmNFe>(dm_);
  // Keeps the buttons in step with the current record however it changes. Exceptions are swallowed
  // because the callback runs inside the dataset operation that raised the event, and a failed
  // button refresh must not break that operation.
  ouvinte_ = FdmNFe->cdsCartaCorrecao.AddListener([this](TDataEvent) {
    try {
      AtualizaBotoes();
    } catch (...) {
    }
  });
  if (dm_.CarregaConfiguracao() && !dm_.cdsConfig.IsEmpty())
    pnAmbiente->setVisible(dm_.cdsConfig.FieldByName("CONFIG_AMBIENTE").AsString() == "H");
  cbSituacao->setCurrentIndex(0);
  // Runs before the list is loaded so that letters settled now already show their new status. A
  // failure, such as having no connection to SEFAZ, is shown but does not keep the list from
  // opening.
  try {
    ConfereCartasPendentes();
  } catch (const std::exception& ex) {
    TMensagem::Atencao(ex.what(), TMsgIcone::miErro);
  }
  FiltraDados();
}

// The teardown order matters: the view lets go of the model, the model is deleted while the
// dataset it reads still exists, the listener is removed, and only then is FdmNFe released.
// Setting ouvinte_ to -1 stops the destructor from removing the listener twice.
void TfrmCartaCorrecao::done(int r) {
  gridPrincipal->setModel(nullptr);
  delete model_;
  model_ = nullptr;
  if (FdmNFe && ouvinte_ >= 0) FdmNFe->cdsCartaCorrecao.RemoveListener(ouvinte_);
  ouvinte_ = -1;
  FdmNFe.reset();
  QDialog::done(r);
}

// Rebuilds the query from the filter controls and reopens the shared dataset, which moves the
// current record to the first row. Handlers also call it after a change, to discard local state
// and show what the database holds. Returns at once when FdmNFe does not exist, since the status
// combo can signal outside its lifetime.
void TfrmCartaCorrecao::FiltraDados() {
  if (!FdmNFe) return;
  TClientDataSet& cds = FdmNFe->cdsCartaCorrecao;
  // A letter may point to an issued invoice, an imported one or neither. The outer joins keep all
  // three kinds in the list, and coalesce takes the issued invoice's value first, then the
  // imported one's, or null when there is no invoice.
  std::string sql =
      "select cc.*, coalesce(nf.nf_numero, imp.impnf_numero) as numero, "
      "coalesce(nf.nf_natureza_operacao, imp.impnf_natureza_operacao) as natureza, "
      "coalesce(nf.nf_chave_nfe, imp.impnf_chave_nfe) as chave, "
      "coalesce(nf.nf_valor_total_nf, imp.impnf_valor_total_nf) as total, "
      "coalesce(nf.nf_data_emissao, imp.impnf_data_emissao) as emissao, "
      "coalesce(nf.nf_dest_razao_social, imp.impnf_dest_razao) as destinatario, "
      "coalesce(nf.nf_xml_autorizado, imp.impnf_xml_autorizado) as xml_autorizado "
      "from nf_carta_correcao cc left outer join nf on (nf.nf_id = cc.nfcc_fk_nf) "
      "left outer join import_nf imp on (imp.impnf_id = cc.nfcc_fk_nf_imp) "
      "where cc.nfcc_fk_empresa = :pEmpresa";
  std::vector<std::pair<std::string, TDBValue>> p = {
      {"pEmpresa", TDBValue::Integer(std::stoll(idEmpresa.empty() ? "0" : idEmpresa))}};
  const std::string texto = Apara(edtPesquisa->text().toStdString());
  const bool todos = rbTodos->isChecked();
  // An empty search without rbTodos asks for an id meant to match no row. The dataset still opens
  // with its columns, so the dialog starts with an empty grid and btnNovoClick can append to it.
  if (!todos && texto.empty()) sql += " and cc.nfcc_id = -1";
  const int sit = cbSituacao->currentIndex();
  if (sit >= 1 && sit <= 4) {
    sql += " and cc.nfcc_situacao = :pSituacao";
    p.push_back({"pSituacao", TDBValue::Text(kSituacoes[sit])});
  }
  const int campo = cbCampo->currentIndex();
  if (!todos && campo != 3 && !texto.empty()) {
    // the typed text is a bound value: it never changes the statement
    const std::string padrao = rbComecaCom->isChecked() ? texto + "%" : "%" + texto + "%";
    // The order follows cbCampo positions 0 to 2, and position 3 is excluded by the test above.
    // The id is cast to text so that LIKE can search it: with "Começa com", typing 12 finds 12,
    // 120 and 1234, and with "Contém" it also finds 512.
    static const char* const colunas[] = {"cast(cc.nfcc_id as varchar(20))",
                                          "cc.nfcc_numero_nfe collate win_ptbr",
                                          "cc.nfcc_chave_nfe collate win_ptbr"};
    sql += std::string(" and ") + colunas[campo] + " like :pTexto";
    p.push_back({"pTexto", TDBValue::Text(padrao)});
  }
  sql += " order by cc.nfcc_id desc";
  // The model is built once, on the first load, and kept for later reopenings, so its signal
  // connections are not made again on every search.
  if (!model_) {
    // the list's columns in the operator's order; the model follows every reopening
    auto* modelo = new telanfe::TModeloColunas(cds,
                                               {{"NFCC_SITUACAO", "Situação"},
                                                {"NFCC_ID", "ID"},
                                                {"NFCC_CORRECAO", "Motivo da Correção"},
                                                {"NFCC_PROTOCOLO", "Protocolo"},
                                                {"NFCC_NUMERO_NFE", "Número da NF-e"},
                                                {"NFCC_DATA_EVENTO", "Data Evento"},
                                                {"NFCC_SEQ_EVENTO", "Seq. Evento"},
                                                {"NFCC_CHAVE_NFE", "Chave NF-e"},
                                                {"NATUREZA", "Natureza da Operação"}},
                                               this);
    // the status as the filter names it, not its stored letter
    modelo->TextoColuna("NFCC_SITUACAO", [this](const TDBValue& v) {
      const std::string s = v.IsNull() ? "" : v.AsString();
      for (int i = 1; i < cbSituacao->count(); ++i)
        if (s == kSituacoes[i]) return cbSituacao->itemText(i).toStdString();
      return s;
    });
    model_ = modelo;
    gridPrincipal->setModel(model_);
    connect(model_, &QAbstractItemModel::modelReset, gridPrincipal, [this] {
      gridPrincipal->resizeColumnsToContents();
      // Column 2 is the correction text, which can be long. Its width is capped at 320 pixels: a
      // fitted width of 900 becomes 320, while 150 stays 150.
      gridPrincipal->setColumnWidth(2, std::min(gridPrincipal->columnWidth(2), 320));
    });
    // This has to follow setModel, which gives the view a new selection model. Grid rows count
    // from 0 and dataset records from 1, so selecting row 0 moves to record 1, and from then on
    // Campo reads that letter.
    connect(gridPrincipal->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
              if (atual.isValid() && FdmNFe) FdmNFe->cdsCartaCorrecao.SetRecNo(atual.row() + 1);
            });
  }
  cds.Close();
  cds.SetCommandText(sql);
  for (const auto& [n, v] : p) cds.Params.ParamByName(n) = v;
  cds.Open();
  if (!cds.IsEmpty()) gridPrincipal->selectRow(0);
  AtualizaBotoes();
}

// A letter can be changed, deleted or sent only while it is A, and printed, e-mailed or saved only
// once it is P. With S, R or no row all six buttons are off. The handlers check the status again,
// so both places must change together.
void TfrmCartaCorrecao::AtualizaBotoes() {
  const bool linhas =
      FdmNFe && FdmNFe->cdsCartaCorrecao.Active() && !FdmNFe->cdsCartaCorrecao.IsEmpty();
  const std::string s = linhas ? Campo("NFCC_SITUACAO") : "";
  for (auto* b : {btnAlterar, btnExcluir, btnEnviarCarta}) b->setEnabled(linhas && s == "A");
  for (auto* b : {btnImprimir, btnEmail, btnSalvarXML}) b->setEnabled(linhas && s == "P");
  btnNovo->setEnabled(true);
}

void TfrmCartaCorrecao::btnNovoClick() {
  TClientDataSet& cds = FdmNFe->cdsCartaCorrecao;
  cds.Append();
  cds.FieldByName("NFCC_ID").SetAsInteger(dm_.geraID("GERA_ID_CARTA_CORRECAO"));
  cds.FieldByName("NFCC_SITUACAO").SetAsString("A");
  cds.FieldByName("NFCC_FK_EMPRESA").SetAsInteger(std::stoll(idEmpresa));
  TfrmCadCorrecao dlg(cds, this);
  // The callback borrows dlg and cds by reference, which holds because it is used while dlg.exec()
  // runs in this same scope.
  dlg.OnBuscaNFe = [this, &cds, &dlg](TfrmCadCorrecao::TOrigem o) {
    bool escolhida = false;
    ExecutaSobreFundo([&] {
      if (o == TfrmCadCorrecao::orImportada) {
        TfrmPesquisaNFeArqImportado p(*FdmNFe, cds, &dlg);
        escolhida = p.ChamaForm();
      } else {
        TfrmPesquisaNFeCartaCorrecao p(*FdmNFe, cds, &dlg);
        escolhida = p.ChamaForm();
      }
    });
    dlg.raise();
    return escolhida;
  };
  // Read before the dialog runs, because afterwards the appended record may be gone or no longer
  // current, and FiltraDados reopens the dataset in any case.
  const int64_t id = cds.FieldByName("NFCC_ID").AsInteger();
  const bool gravada = dlg.exec() == QDialog::Accepted;
  FiltraDados();
  if (gravada) MostraCarta(id);
}

// Moves the grid to a letter by id. When the active filter hides that letter, the filter is
// widened to all letters and the search is repeated once; if it is still absent, the selection
// stays where it was.
void TfrmCartaCorrecao::MostraCarta(int64_t id) {
  TClientDataSet& cds = FdmNFe->cdsCartaCorrecao;
  if (!cds.Locate("NFCC_ID", {TDBValue::Integer(id)})) {
    // the filter hides it: every letter, so the operator sees the one just saved
    cbSituacao->setCurrentIndex(0);
    rbTodos->setChecked(true);
    FiltraDados();
    if (!cds.Locate("NFCC_ID", {TDBValue::Integer(id)})) return;
  }
  // Converts back from record to row: record 3 is grid row 2.
  gridPrincipal->selectRow(cds.RecNo() - 1);
  AtualizaBotoes();
}

void TfrmCartaCorrecao::btnAlterarClick() {
  TClientDataSet& cds = FdmNFe->cdsCartaCorrecao;
  if (cds.IsEmpty() || Campo("NFCC_SITUACAO") != "A") return;
  cds.Edit();
  TfrmCadCorrecao dlg(cds, this);
  dlg.exec();
  FiltraDados();
}

void TfrmCartaCorrecao::btnExcluirClick() {
  TClientDataSet& cds = FdmNFe->cdsCartaCorrecao;
  if (cds.IsEmpty() || Campo("NFCC_SITUACAO") != "A") return;
  if (!TMensagem::Pergunta("Deseja realmente excluir a Carta de Correção selecionada?")) return;
  try {
    cds.Delete();
    // ApplyUpdates returns the number of errors instead of throwing for them, so a count above
    // zero is turned into an exception. The catch below then cancels the pending deletion, which
    // brings the letter back to the list, and adds the operator's message. MergeChangeLog runs
    // only after success.
    if (cds.ApplyUpdates(0) > 0) {
      const auto& e = cds.LastApplyErrors();
      throw std::runtime_error(e.empty() ? std::string() : e.front());
    }
    cds.MergeChangeLog();
  } catch (const std::exception& e) {
    cds.CancelUpdates();
    throw std::runtime_error(std::string("Erro ao excluir Carta de Correção. ") + e.what());
  }
  FiltraDados();
  TMensagem::Confirmacao("Registro excluído com sucesso!");
}

// Reloads the component's settings before each send or consultation, so a configuration changed in
// the meantime is used. AposConfigurar is optional and runs last, so what it sets prevails.
void TfrmCartaCorrecao::PreparaComponente() {
  ConfigurandoZuza(dm_, TpcnTipoEmissao::teNormal, *FZUZaNFe);
  if (AposConfigurar) AposConfigurar(*FZUZaNFe);
}

void TfrmCartaCorrecao::ModoEspera(bool ligado) {
  pilhaGrid->setCurrentWidget(ligado ? static_cast<QWidget*>(pnCarregando) : gridPrincipal);
  // Lets Qt repaint now, so the panel is visible before the caller goes on.
  QCoreApplication::processEvents();
}

// Stores SEFAZ's acceptance in one transaction, for both the normal send and the later
// consultation. On failure it rolls back and rethrows, which leaves the letter as S with nothing
// half written, so a later consultation can still recover it.
void TfrmCartaCorrecao::GravaAceita(int64_t id, int seq, const std::string& protocolo,
                                    const std::string& dataHora, const std::string& xml) {
  TDBConnection& c = dm_.FDConexao;
  c.StartTransaction();
  try {
    TSQLQuery::Exec(c,
                    "update nf_carta_correcao set nfcc_situacao = 'P', nfcc_protocolo = ?, "
                    "nfcc_data_hora_recibo = ?, nfccc_data_hora_registro = ?, "
                    "nfcc_data_evento = ?, nfcc_seq_evento = ?, nfcc_xml = ? where nfcc_id = ?",
                    {TDBValue::Text(protocolo), TDBValue::Text(dataHora), TDBValue::Text(dataHora),
                     // the issuer's date, as the event's own moment (the machine may run in UTC)
                     TDBValue::Date(DataHoraAtualNoFusoConfigurado(*FZUZaNFe).DateOnly()),
                     TDBValue::Integer(seq), TDBValue::Text(xml), Id(id)});
    c.Commit();
  } catch (...) {
    c.Rollback();
    throw;
  }
}

// Writes the letter's XML to each configured folder. One folder failing does not stop the others:
// failures are collected and thrown together at the end. An existing file of the same name is
// overwritten.
void TfrmCartaCorrecao::CopiaXML(const std::string& chave, const std::string& xml) {
  dm_.CarregaConfigCopiaXML(std::stoll(idEmpresa));
  TClientDataSet& cp = dm_.cdsConfigCopiaXML;
  std::string falhas;
  for (cp.First(); !cp.Eof(); cp.Next()) {
    const std::string pasta = cp.FieldByName("CCXML_LOCAL").AsString();
    std::error_code ec;
    if (pasta.empty() || !fs::is_directory(pasta, ec)) continue;  // folders are not created
    const std::string arquivo = CaminhoNaPasta(pasta, NomeArquivoSeguro(chave) + "-CC-e.xml");
    std::ofstream f(arquivo, std::ios::binary | std::ios::trunc);
    f << xml;
    // Closing before the test forces out buffered data, so a full disk shows up as a failed stream
    // here instead of going unnoticed in the destructor.
    f.close();
    if (!f) falhas += "\r" + arquivo;
  }
  if (!falhas.empty())
    throw std::runtime_error("Não foi possível gravar a cópia do XML da Carta de Correção:" +
                             falhas);
}

void TfrmCartaCorrecao::btnEnviarCartaClick() {
  TClientDataSet& cds = FdmNFe->cdsCartaCorrecao;
  if (cds.IsEmpty() || Campo("NFCC_SITUACAO") != "A") return;
  // Everything needed later is copied into locals now. GUI events keep being processed during the
  // send and could move the current record, so reading Campo afterwards might describe another
  // letter.
  const int64_t id = std::stoll(Campo("NFCC_ID"));
  const std::string chave =
      !Campo("NFCC_CHAVE_NFE").empty() ? Campo("NFCC_CHAVE_NFE") : Campo("CHAVE");
  const std::string idNF =
      !Campo("NFCC_FK_NF").empty() ? Campo("NFCC_FK_NF") : Campo("NFCC_FK_NF_IMP");
  const std::string correcao = Campo("NFCC_CORRECAO");
  const std::string seqAnterior = Campo("NFCC_SEQ_EVENTO");

  PreparaComponente();
  // One above the number PegaSequenciaEnvento returns: if it gives 2, this letter goes out as 3.
  const int seq = FdmNFe->PegaSequenciaEnvento(idNF, Campo("NFCC_CHAVE_NFE")) + 1;
  TEventoNFe& eventos = FZUZaNFe->EventoNFe();
  FZUZaNFe->NotasFiscais().Clear();
  eventos.Evento.Clear();
  TInfEvento& ev = eventos.Evento.New().InfEvento;
  ev.chNFe = chave;
  ev.CNPJ = TacUtils::RemoveCarecter(cnpjEmpresa, "./-");
  // The event is dated 130 seconds before the current time, so 10:00:00 becomes 09:57:50. A
  // machine clock running up to that much ahead therefore does not date the event in the future.
  ev.dhEvento = DataHoraAtualNoFusoConfigurado(*FZUZaNFe).AddSeconds(-130);
  ev.tpEvento = TpcnTpEvento::teCCe;
  ev.nSeqEvento = seq;
  ev.versaoEvento = "1.00";
  ev.detEvento.descEvento = "Carta de Correcao";
  ev.detEvento.xCorrecao = correcao;
  ev.detEvento.xCondUso("");

  // In doubt from here until SEFAZ's answer is stored.
  TSQLQuery::Exec(dm_.FDConexao,
                  "update nf_carta_correcao set nfcc_situacao = 'S', nfcc_seq_evento = ? "
                  "where nfcc_id = ?",
                  {TDBValue::Integer(seq), Id(id)});

  btnEnviarCarta->setEnabled(false);
  ModoEspera(true);
  TResultadoEnvio r;
  {
    QEventLoop espera;
    TZUZaNFe& zuza = *FZUZaNFe;
    QPointer<QEventLoop> laco(&espera);
    std::thread t([&zuza, &r, laco] {
      try {
        zuza.EnviarEvento(1);
      } catch (const std::exception& e) {
        r.Erro = e.what();
      }
      const TRetEventoNFe& ret = zuza.WebServices().EnvEvento().EventoRetorno();
      r.Respondeu = ret.cStat != 0;
      if (zuza.EventoNFe().Evento.Count() > 0) {
        const TRetInfEvento& i = zuza.EventoNFe().Evento.Items(0).RetInfEvento;
        r.cStat = i.cStat;
        r.xMotivo = i.xMotivo;
        r.nProt = i.nProt;
        r.XML = i.XML;
        r.nSeqEvento = i.nSeqEvento;
        r.dhRegEvento = i.dhRegEvento;
      }
      // Queued, so the quit is delivered by the GUI thread's own loop. Called directly, it could
      // run before exec() had started, be lost, and leave the dialog waiting.
      QMetaObject::invokeMethod(laco, "quit", Qt::QueuedConnection);
    });
    espera.exec();
    t.join();
  }
  ModoEspera(false);

  // Returns the letter to A so it can be edited and sent again. An empty sequence is written as an
  // empty TDBValue instead of being parsed, because stoll throws on an empty string.
  auto volta = [&](const std::string& sequencia) {
    TSQLQuery::Exec(
        dm_.FDConexao,
        "update nf_carta_correcao set nfcc_situacao = 'A', nfcc_seq_evento = ? "
        "where nfcc_id = ?",
        {sequencia.empty() ? TDBValue() : TDBValue::Integer(std::stoll(sequencia)), Id(id)});
  };
  std::string aviso;
  if (!r.Erro.empty() && !r.Respondeu) {
    // the event may have reached SEFAZ: the letter stays "S" until a consultation settles it
    aviso = "Erro ao enviar o evento: " + r.Erro +
            "\rA Carta de Correção será conferida com a SEFAZ na próxima abertura desta tela.";
  } else if (!r.Erro.empty()) {
    volta(seqAnterior);
    aviso = "Erro ao enviar o evento: " + r.Erro;
  } else if (r.cStat == 0) {
    // a processed batch without this letter's result: only a consultation can tell
    aviso =
        "A SEFAZ processou o lote sem devolver o resultado da Carta de Correção.\rEla será "
        "conferida com a SEFAZ na próxima abertura desta tela.";
  } else if (r.cStat == 135 || r.cStat == 136 || r.cStat == 128) {
    try {
      // The optional hook runs inside the try, so an exception from it is treated like a failed
      // write: the letter remains S and the operator is told the protocol.
      if (AntesDeGravarAceite) AntesDeGravarAceite();
      GravaAceita(id, r.nSeqEvento > 0 ? r.nSeqEvento : seq, r.nProt, DataHoraTexto(r.dhRegEvento),
                  r.XML);
    } catch (const std::exception& e) {
      FiltraDados();
      TMensagem::Atencao("A Carta de Correção foi registrada pela SEFAZ (protocolo " + r.nProt +
                             "), mas não foi possível gravá-la: " + e.what() +
                             "\rEla será recuperada da SEFAZ na próxima abertura desta tela.",
                         TMsgIcone::miErro);
      return;
    }
    // The acceptance is already committed here. Problems with the file copies or the e-mail are
    // only gathered in falhas and shown after the success message; they must not undo the letter's
    // status or skip each other.
    std::string falhas;
    try {
      CopiaXML(chave, r.XML);
    } catch (const std::exception& e) {
      falhas += std::string("\r") + e.what();
    }
    bool email = false;
    try {
      if (dm_.CarregaConfiguracao() && !dm_.cdsConfig.IsEmpty() &&
          dm_.cdsConfig.FieldByName("CONFIG_ENVIO_CC_XML").AsString() == "S") {
        if (!IniciaPrograma("Lumeport", {std::to_string(id), "1", "|", "TRUE"}))
          falhas += "\r" + Tdm::LumeportNaoIniciado();
        else
          email = true;
      }
    } catch (const std::exception& e) {
      falhas += std::string("\r") + e.what();
    }
    FiltraDados();
    TMensagem::Exibe(TMensagem::kConfirmacao, "Evento Registrado e Homologado com Sucesso no SEFAZ",
                     TMsgIcone::miInformacao);
    if (email) TMensagem::Confirmacao("Sucesso...\rRequisição para envio de e-mail.");
    if (!falhas.empty())
      TMensagem::Atencao("Carta de Correção gravada." + falhas, TMsgIcone::miErro);
    return;
  } else if (r.cStat == 573) {
    volta(std::to_string(r.nSeqEvento > 0 ? r.nSeqEvento : seq));
    aviso = r.xMotivo + ".Favor enviar novamente!";
  } else {
    volta(seqAnterior);
    aviso = r.xMotivo;
  }
  FiltraDados();
  TMensagem::Atencao(aviso, TMsgIcone::miErro);
}

// Settles the letters left as S by asking SEFAZ for the events of each invoice. A matching
// accepted event makes the letter P; a consultation that succeeds without one makes it A again. If
// the consultation or the write fails, the letter stays S for the next opening.
void TfrmCartaCorrecao::ConfereCartasPendentes() {
  TSQLQuery q(dm_.FDConexao);
  q.SetSQL(
      "select cc.nfcc_id, cc.nfcc_chave_nfe, cc.nfcc_seq_evento, "
      "coalesce(nf.nf_chave_nfe, imp.impnf_chave_nfe) as chave from nf_carta_correcao cc "
      "left outer join nf on (nf.nf_id = cc.nfcc_fk_nf) "
      "left outer join import_nf imp on (imp.impnf_id = cc.nfcc_fk_nf_imp) "
      "where cc.nfcc_fk_empresa = :pEmpresa and cc.nfcc_situacao = 'S' order by cc.nfcc_id");
  q.Params.ParamByName("pEmpresa").SetAsInteger(std::stoll(idEmpresa.empty() ? "0" : idEmpresa));
  q.Open();
  struct TPendente {
    int64_t id;
    std::string chave;
    int seq;
  };
  // The rows are copied and the query closed first, so no cursor stays open on the connection
  // during the consultations and updates below.
  std::vector<TPendente> pendentes;
  for (const auto& row : q.Rows()) {
    std::string chave = row.at(1).AsString();
    if (chave.empty()) chave = row.at(3).AsString();
    pendentes.push_back({row.at(0).AsInteger(), chave, static_cast<int>(row.at(2).AsInteger())});
  }
  q.Close();
  if (pendentes.empty()) return;
  PreparaComponente();
  std::string falhas;
  for (const auto& p : pendentes) {
    try {
      TNFeConsulta& c = FZUZaNFe->WebServices().Consulta();
      FZUZaNFe->NotasFiscais().Clear();
      c.ExtrairEventos = false;
      c.SetNFeChave(p.chave);
      if (!c.Executar()) throw std::runtime_error(c.Msg());
      bool achou = false;
      for (const auto& item : c.procEventoNFe()) {
        const TRetEventoNFe& e = item.RetEventoNFe;
        // An invoice can carry several events, so both the type and the sequence must match.
        // Without the sequence test, an earlier letter's protocol and XML could be stored on this
        // one.
        if (e.InfEvento.tpEvento != TpcnTpEvento::teCCe || e.InfEvento.nSeqEvento != p.seq)
          continue;
        for (const auto& ri : e.retEvento) {
          const TRetInfEvento& i = ri.RetInfEvento;
          if (i.cStat != 135 && i.cStat != 136) continue;
          GravaAceita(p.id, p.seq, i.nProt, DataHoraTexto(i.dhRegEvento), e.XML);
          achou = true;
          break;
        }
        if (achou) break;
      }
      if (!achou)
        TSQLQuery::Exec(dm_.FDConexao,
                        "update nf_carta_correcao set nfcc_situacao = 'A' where nfcc_id = ?",
                        {Id(p.id)});
    } catch (const std::exception& e) {
      falhas += "\rCarta " + std::to_string(p.id) + ": " + e.what();
    }
  }
  if (!falhas.empty())
    throw std::runtime_error(
        "Não foi possível conferir com a SEFAZ as Cartas de Correção "
        "enviadas sem resposta gravada:" +
        falhas);
}

void TfrmCartaCorrecao::btnImprimirClick() {
  if (Campo("NFCC_SITUACAO") != "P") return;
  TSQLQuery q(dm_.FDConexao);
  q.SetSQL("select emp_logo from empresa where emp_id = :pEmpresa");
  q.Params.ParamByName("pEmpresa").SetAsInteger(std::stoll(idEmpresa));
  q.Open();
  FDanfe->Logo = q.IsEmpty() || q.FieldByName("EMP_LOGO").IsNull()
                     ? std::string()
                     : q.FieldByName("EMP_LOGO").AsString();
  q.Close();
  // The component is shared with sending and consulting, so its invoices and events are cleared
  // before this letter is loaded. A letter without a stored invoice XML is printed from the event
  // alone.
  FZUZaNFe->NotasFiscais().Clear();
  const std::string xmlNota = Campo("XML_AUTORIZADO");
  if (!xmlNota.empty()) FZUZaNFe->NotasFiscais().LoadFromString(xmlNota);
  FZUZaNFe->EventoNFe().Evento.Clear();
  FZUZaNFe->EventoNFe().LerXMLFromString(Campo("NFCC_XML"));
  FDanfe->SetFastFileEvento(TacUtils::PathEXE() + "Report/EVENTOS.fr3");
  FDanfe->MargemSuperior = 5;
  FDanfe->MargemEsquerda = 10;
  FDanfe->MargemDireita = 10;
  FZUZaNFe->ImprimirEvento();
}

void TfrmCartaCorrecao::EnviarCartaPorEmail() {
  if (Campo("NFCC_SITUACAO") != "P") return;
  // The argument used when the operator declines to type an address, leaves the box empty or keeps
  // its suggested text. An invalid address stops the request instead of falling back to this
  // value.
  std::string endereco = "-";
  if (TMensagem::Pergunta(
          "Deseja informar o destinatário do e-mail?\rCaso não informe o destinatário o sistema "
          "pegará os e-mail configurados no cadastro.")) {
    const std::string digitado = Apara(TMensagem::InputBox(
        "E-Mail do Destinatário", "Informe o E-Mail do Destinatário", "Digite aqui!"));
    if (!digitado.empty() && digitado != "Digite aqui!") {
      if (!EmailValido(digitado)) {
        TMensagem::Atencao("E-mail do destinatário inválido: " + digitado);
        return;
      }
      endereco = digitado;
    }
  }
  if (!IniciaPrograma("Lumeport", {Campo("NFCC_ID"), "1", endereco, "TRUE"})) {
    TMensagem::Atencao(Tdm::LumeportNaoIniciado(), TMsgIcone::miErro);
    return;
  }
  TMensagem::Confirmacao("Sucesso...\rRequisição para envio de e-mail.");
}

void TfrmCartaCorrecao::SalvarXMLCarta() {
  if (Campo("NFCC_SITUACAO") != "P") return;
  // a letter for a typed key has no joined invoice: its own key names the file
  const std::string chave = !Campo("CHAVE").empty() ? Campo("CHAVE") : Campo("NFCC_CHAVE_NFE");
  const std::string arquivo = EscolheArquivo(chave + "-CartaCorrecao.xml");
  if (arquivo.empty()) return;
  std::ofstream f(arquivo, std::ios::binary | std::ios::trunc);
  f << Campo("NFCC_XML");
  // Closed before the test so that an error in the final write is also reported, and success is
  // announced only for a complete file.
  f.close();
  if (!f) throw std::runtime_error("Não foi possível gravar o arquivo " + arquivo + ".");
  TMensagem::Confirmacao("Arquivo salvo com sucesso!");
}
