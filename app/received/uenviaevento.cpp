/*
 * Sends the chosen event for every document listed in dm_.cdsManifestar and records the accepted
 * ones in the database. A click copies the list and the session's data into a TPedido, which a
 * background job works through on a connection of its own. Each outcome comes back as a TDesfecho
 * that Aplica, on the interface thread, puts into the grid row, cdsErro and pendentes_; Fim then
 * ends the run. Sending and recording are separate steps: an event SEFAZ accepted but the database
 * did not take stays in pendentes_, and btnGravarPendentesClick repeats just the recording. The
 * window refuses to close while a job runs.
 */
#include "app/received/uenviaevento.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMetaObject>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

// Qt's keyword macro would swallow the document models' "emit" groups.
#undef emit
#include "app/core/ContextoTrabalho.h"
#include "app/core/TfrmMensagemErroDFe.h"
#include "app/core/acClassUsuario.h"
#include "app/core/acClassUtils.h"
#include "app/received/TConsultaDistribuicaoDFe.h"
#include "app/received/internal/TelaFerramenta.h"
#include "app/received/udmdfe.h"
#include "cte/component/ZUZaCTe.h"
#include "cte/component/ZUZaCTeWSEventos.h"
#include "cte/component/ZUZaCTeWebServices.h"
#include "cte/component/pcteEventoCTe.h"
#include "dfe/core/ZEVaVAr.h"
#include "dfe/xml/pcnConversao.h"
#include "nfe/component/ZUZaNFeWSEventos.h"
#include "nfe/component/ZUZaNFeWebServices.h"
#include "platform/data/TDataSetModel.h"
#include "platform/ui/TDialogoModal.h"
#include "platform/ui/TMensagem.h"
#include "platform/ui/TfrmFundo.h"

namespace {
using tela_ferramenta::ConexaoIgual;
using tela_ferramenta::CriaCabecalho;
using tela_ferramenta::Protegido;
using tela_ferramenta::TCabecalho;
using tela_ferramenta::TextoCelula;
using tela_ferramenta::TextoEmpresaAtiva;
using tela_ferramenta::TTrabalhoFundo;
}  // namespace

// The letter of the event to send: "F", "D" and "N" choose events of the NF-e recipient, "O" the
// CT-e disagreement, and other values fall to the ciência event. It is read when a run starts and
// again by btnGravarPendentesClick, so it has to keep its value while events are pending.
std::string TipoEventoManifestacao;

namespace {

// Sends the disagreement through one CT-e component that is kept between calls, so whatever a call
// must not inherit has to be reset at its start.
class TEventoCTeZUZa : public IEventoCTe {
 public:
  explicit TEventoCTeZUZa(std::vector<std::string> tabela) : FTabela(std::move(tabela)) {}
  void EnviarDesacordo(TZUZaNFe& componente, const TDesacordoCTe& evento, int& cStat,
                       std::string& xMotivo) override {
    // The copy comes first because the environment and state set below must override what it
    // brings over.
    CopiaConfiguracaoCTe(componente, FCTe, FTabela);
    FCTe.Configuracoes().WebServices().SetAmbiente(
        evento.Producao ? TpcnTipoAmbiente::taProducao : TpcnTipoAmbiente::taHomologacao);
    // Without a state the one from the copied configuration stays in force.
    if (!evento.UF.empty()) FCTe.Configuracoes().WebServices().SetUF(evento.UF);
    cte::TInfEventoCollection& eventos = FCTe.EventoCTe().Evento;
    // The collection still holds the event of the previous call, which would otherwise go out
    // again with this one.
    eventos.Clear();
    cte::TInfEvento& ev = eventos.New().InfEvento;
    ev.tpEvento = TpcnTpEvento::tePrestDesacordo;
    ev.chCTe = evento.chCTe;
    ev.CNPJ = evento.CNPJ;
    ev.dhEvento = evento.dhEvento;
    ev.nSeqEvento = 1;
    ev.cOrgao(evento.cOrgao);
    // The same text fills both fields.
    ev.detEvento.xJust = evento.xObs;
    ev.detEvento.xOBS = evento.xObs;
    cte::TCTeEnvEvento& envio = FCTe.WebServices().EnvEvento();
    try {
      FCTe.EnviarEvento(1);
    } catch (const std::exception&) {
      // a refusal has its reply (each send starts from a cleared one); anything else is the
      // component's error
      if (envio.cStat() == 0) throw;
    }
    // Reached after a normal reply and after a refusal that raised an exception. In both cases the
    // caller judges by cStat, so a refusal is a result here and not an error.
    cStat = envio.cStat();
    xMotivo = envio.xMotivo();
  }

 private:
  std::vector<std::string> FTabela;
  cte::TZUZaCTe FCTe;
};

// TDelegateStatus picks the cell's colour by finding "sucesso.", "erro." or "aceito." in these
// texts, full stop included. Rewording one of them means changing paint too.
const char* const kSucesso = "sucesso. evento registrado...";
const char* const kRejeitado = "erro. evento rejeitado...";
const char* const kNaoGravado = "aceito. evento não gravado...";

// Keeps the digits alone: "11.222.333/0001-81" becomes "11222333000181".
std::string Digitos(const std::string& s) {
  std::string r;
  for (char c : s)
    if (c >= '0' && c <= '9') r += c;
  return r;
}

std::string Aparado(const QString& s) { return s.trimmed().toStdString(); }

// The status cell painted by its outcome.
class TDelegateStatus : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The model's column index of the status, set by showEvent once the model exists. Moving the
  // column on screen does not change it.
  int Coluna = 0;
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    if (i.column() != Coluna) {
      // Other cells are drawn by the style directly, because the base class's paint would call
      // initStyleOption again and overwrite the text put in from TextoCelula.
      QStyleOptionViewItem c(o);
      initStyleOption(&c, i);
      c.text = TextoCelula(i);
      QStyle* estilo = c.widget ? c.widget->style() : QApplication::style();
      estilo->drawControl(QStyle::CE_ItemViewItem, &c, p, c.widget);
      return;
    }
    const QString s = i.data(Qt::DisplayRole).toString();
    // Green is the colour of any status that names no outcome, such as a row not yet sent.
    QColor fundo(128, 232, 113), letra(0, 108, 0);
    if (s.contains("sucesso.")) {
      fundo = QColor(73, 160, 248);
      letra = Qt::white;
    } else if (s.contains("aceito.")) {
      fundo = QColor(255, 165, 0);
      letra = Qt::black;
    } else if (s.contains("erro.")) {
      fundo = QColor(251, 74, 74);
      letra = Qt::white;
    }
    p->fillRect(o.rect, fundo);
    QStyleOptionViewItem c(o);
    initStyleOption(&c, i);
    c.palette.setColor(QPalette::Text, letra);
    c.palette.setColor(QPalette::HighlightedText, letra);
    // The background is already painted. Dropping the brush and the selected state keeps the base
    // class from covering it, so the outcome stays readable on the selected row.
    c.backgroundBrush = Qt::NoBrush;
    c.state &= ~QStyle::State_Selected;
    QStyledItemDelegate::paint(p, c, i);
  }
};

}  // namespace

std::unique_ptr<IEventoCTe> NovoEventoCTeZUZa(std::vector<std::string> tabela) {
  return std::make_unique<TEventoCTeZUZa>(std::move(tabela));
}

// A replaceable factory: assigning another function changes the service used for CT-e events.
// btnManifestarClick calls it from the background job, once per run, so what it returns must be
// usable there.
std::function<std::unique_ptr<IEventoCTe>()> NovoEventoCTe = [] { return NovoEventoCTeZUZa(); };

// Builds the widgets, the error list and the connections. The grid gets its model in showEvent.
TfrmEnviaEvento::TfrmEnviaEvento(TdmDFe& dmDFe, QWidget* parent) : QDialog(parent), dm_(dmDFe) {
  setObjectName("frmEnviaEvento");
  setWindowTitle("Enviar Evento DF-e");
  // Without a frame there is no system close button, which is why the header brings btnFechar.
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setStyleSheet("#frmEnviaEvento { background-color: white; }");
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  TCabecalho cab = CriaCabecalho(this, "Enviando Evento", false);
  lblTituloEvento = cab.lblTitulo;
  lblTituloEvento->setObjectName("lblTituloEvento");
  lblEmpresaAtiva = cab.lblEmpresaAtiva;
  btnFechar = cab.btnFechar;
  raiz->addWidget(cab.Painel);

  pnAmbiente = new QFrame;
  pnAmbiente->setObjectName("pnAmbiente");
  pnAmbiente->setStyleSheet("#pnAmbiente { background-color: rgb(220, 30, 30); }");
  auto* la = new QHBoxLayout(pnAmbiente);
  auto* homolog = new QLabel("HOMOLOGAÇÃO");
  homolog->setStyleSheet("color: white; font-weight: bold;");
  la->addWidget(homolog, 0, Qt::AlignCenter);
  raiz->addWidget(pnAmbiente);

  pnJustificatvia = new QFrame;
  pnJustificatvia->setObjectName("pnJustificatvia");
  auto* lj = new QVBoxLayout(pnJustificatvia);
  lj->addWidget(new QLabel("Justificativa"));
  edtJustificativa = new QPlainTextEdit;
  edtJustificativa->setObjectName("edtJustificativa");
  edtJustificativa->setFixedHeight(70);
  edtJustificativa->setTabChangesFocus(true);
  // at most 200 characters
  connect(edtJustificativa, &QPlainTextEdit::textChanged, this, [this] {
    const QString t = edtJustificativa->toPlainText();
    // setPlainText fires textChanged again, but the nested call finds exactly 200 characters and
    // does nothing, so this ends after one round. The cursor is moved because replacing the text
    // puts it back at the start.
    if (t.size() > 200) {
      edtJustificativa->setPlainText(t.left(200));
      edtJustificativa->moveCursor(QTextCursor::End);
    }
  });
  lj->addWidget(edtJustificativa);
  raiz->addWidget(pnJustificatvia);

  gridNotas = new QTableView;
  gridNotas->setObjectName("gridNotas");
  gridNotas->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridNotas->setSelectionMode(QAbstractItemView::SingleSelection);
  gridNotas->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridNotas->setAlternatingRowColors(true);
  gridNotas->setStyleSheet(
      "QTableView { alternate-background-color: rgb(242, 242, 242); } QHeaderView::section { "
      "background-color: rgb(12, 175, 114); color: white; }");
  gridNotas->verticalHeader()->setDefaultSectionSize(20);
  gridNotas->verticalHeader()->hide();
  gridNotas->horizontalHeader()->setFixedHeight(22);
  raiz->addWidget(gridNotas, 1);

  auto* pnBotoes = new QFrame;
  pnBotoes->setObjectName("pnBotoes");
  auto* lb = new QHBoxLayout(pnBotoes);
  btnManifestar = new QPushButton("Enviar Evento");
  btnManifestar->setObjectName("btnManifestar");
  btnGravarPendentes = new QPushButton("Gravar Pendentes");
  btnGravarPendentes->setObjectName("btnGravarPendentes");
  // Appears when a run leaves accepted events unrecorded; Fim decides that.
  btnGravarPendentes->hide();
  btnCancelar = new QPushButton("Cancelar");
  btnCancelar->setObjectName("btnCancelar");
  auto* dica = new QLabel("* Para visualizar o erro do evento, clique 2x sobre o DF-e.");
  dica->setStyleSheet("color: red;");
  lb->addWidget(btnManifestar);
  lb->addWidget(btnGravarPendentes);
  lb->addWidget(btnCancelar);
  lb->addStretch(1);
  lb->addWidget(dica);
  raiz->addWidget(pnBotoes);

  // A child of the dialog that is in no layout, so it floats above the grid. btnManifestarClick
  // centres it, and raise brings it to the front.
  pnCarregando = new QFrame(this);
  pnCarregando->setObjectName("pnCarregando");
  pnCarregando->setStyleSheet(
      "#pnCarregando { background-color: rgb(244, 244, 244); border: 1px solid gray; }");
  auto* lc = new QVBoxLayout(pnCarregando);
  lc->addWidget(new QLabel("Enviando evento DF-e."));
  ProgressBar = new QProgressBar;
  ProgressBar->setObjectName("ProgressBar");
  ProgressBar->setValue(0);
  lc->addWidget(ProgressBar);
  lc->addWidget(new QLabel("Aguarde..."));
  pnCarregando->resize(360, 110);
  pnCarregando->hide();

  // cdsErro links each message to its document by idDFe, the value gridNotasDblClick filters on.
  TFieldDef id;
  id.Name = "idDFe";
  id.DataType = TFieldType::ftInteger;
  cdsErro.AddFieldDef(id);
  TFieldDef msg;
  msg.Name = "Mesagem";
  msg.DataType = TFieldType::ftString;
  msg.Size = 500;
  cdsErro.AddFieldDef(msg);
  cdsErro.CreateDataSet();

  trabalho_ = std::make_unique<TTrabalhoFundo>(this);
  // Protegido wraps the handlers that can throw, such as btnManifestarClick with its check of the
  // justification. An exception must not escape from a slot into Qt's event loop.
  connect(btnManifestar, &QPushButton::clicked, this, Protegido([this] { btnManifestarClick(); }));
  connect(btnGravarPendentes, &QPushButton::clicked, this,
          Protegido([this] { btnGravarPendentesClick(); }));
  // Both buttons go through reject, so its check for a running job covers them.
  connect(btnCancelar, &QPushButton::clicked, this, [this] { reject(); });
  connect(btnFechar, &QPushButton::clicked, this, [this] { reject(); });
  connect(gridNotas, &QTableView::doubleClicked, this, Protegido([this] { gridNotasDblClick(); }));
  resize(1228, 625);
}

TfrmEnviaEvento::~TfrmEnviaEvento() {
  // The job goes first, since its functions hold this and use the members below it.
  trabalho_.reset();
  // The grid is a child widget and is deleted by the base class, after model_ is gone. It is
  // detached here so that it does not point to a destroyed model in between.
  gridNotas->setModel(nullptr);
}

bool TfrmEnviaEvento::Ocupado() const { return trabalho_->Ocupado(); }

// Refreshes the company and the environment banner on each showing, but sets up the grid on the
// first one only.
void TfrmEnviaEvento::showEvent(QShowEvent* e) {
  lblEmpresaAtiva->setText(TextoEmpresaAtiva());
  TConfiguracaoDFe cfg;
  bool temConfig = false;
  try {
    temConfig = dm_.getConfiguracao(cfg);
  } catch (const std::exception&) {
  }
  // Only a configuration that was read and says "P" hides the test banner. An unreadable or absent
  // one shows it.
  pnAmbiente->setVisible(!temConfig || cfg.AmbienteManifesto != "P");
  if (!model_) {
    TClientDataSet& w = dm_.cdsManifestar;
    const std::pair<const char*, const char*> colunas[] = {{"MTF_STATUS", "Situação"},
                                                           {"MTF_DESCRICAO_EVENTO", "Evento"},
                                                           {"MFT_CHAVE", "Chave DF-e"},
                                                           {"MTF_DATA_EVENTO", "Data Evento"}};
    // All fields are hidden first and the four wanted ones shown again, so a field added to the
    // list stays off the grid until it is named in colunas.
    for (int i = 0; i < w.FieldCount(); ++i) w.Fields(i).Visible = false;
    for (const auto& [campo, titulo] : colunas) {
      TField& f = w.FieldByName(campo);
      f.Visible = true;
      f.DisplayLabel = titulo;
    }
    model_ = std::make_unique<TDataSetModel>(w);
    gridNotas->setModel(model_.get());
    // the columns in the screen's order, whatever the order of the list's fields
    auto* status = new TDelegateStatus(gridNotas);
    QHeaderView* h = gridNotas->horizontalHeader();
    int visual = 0;
    for (const auto& [campo, titulo] : colunas) {
      for (int c = 0; c < model_->columnCount(); ++c)
        if (model_->FieldOfColumn(c)->FieldName() == campo) {
          // moveSection works with screen positions, hence visualIndex. Earlier moves may have
          // shifted column c, so its own index would no longer tell where it is.
          h->moveSection(h->visualIndex(c), visual);
          if (std::string(campo) == "MTF_STATUS") status->Coluna = c;
          const int larguras[] = {200, 300, 400, 200};
          gridNotas->setColumnWidth(c, larguras[visual]);
        }
      ++visual;
    }
    gridNotas->setItemDelegate(status);
    connect(gridNotas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
              // Grid rows count from 0 and records from 1. This keeps the current record on the
              // selected row, which gridNotasDblClick relies on to know the document.
              if (i.isValid()) dm_.cdsManifestar.SetRecNo(i.row() + 1);
            });
  }
  QDialog::showEvent(e);
}

// Adds a row and replaces none, so a document that fails again has several messages, the newest
// last.
void TfrmEnviaEvento::AdicionaErro(int64_t idDFe, const std::string& msg) {
  cdsErro.Append();
  cdsErro.FieldByName("idDFe").SetAsInteger(idDFe);
  cdsErro.FieldByName("Mesagem").SetAsString(msg.substr(0, 500));
  cdsErro.Post();
}

// Runs on the interface thread, once per document, because the worker must not touch widgets or
// cdsManifestar itself.
void TfrmEnviaEvento::Aplica(const TItem& item, const TDesfecho& d,
                             const std::string& justificativa) {
  // Counts failures as well, so the bar reaches its maximum, the number of documents, whatever the
  // outcomes.
  ProgressBar->setValue(ProgressBar->value() + 1);
  TClientDataSet& w = dm_.cdsManifestar;
  // An outcome without a status leaves the row as it is. The range check covers a list that has
  // become shorter since Linha was noted.
  if (!d.Status.empty() && item.Linha >= 1 && item.Linha <= w.RecordCount()) {
    w.SetRecNo(item.Linha);
    w.Edit();
    w.FieldByName("MTF_STATUS").SetAsString(d.Status);
    if (!justificativa.empty()) w.FieldByName("MTF_JUSTIFICATIVA").SetAsString(justificativa);
    w.Post();
  }
  if (!d.Erro.empty()) AdicionaErro(item.IdDFe, d.Erro);
  // The whole item is kept, so a later recording needs neither the grid nor a new reading of the
  // list.
  if (d.Pendente) pendentes_.push_back(item);
}

namespace {

// What the worker needs of the interface thread, copied before it starts.
struct TPedido {
  std::string Letra;
  std::string Justificativa;
  std::vector<TfrmEnviaEvento::TItem> Itens;
  int64_t IdEmpresa = 0;
  int64_t IdUsuario = 0;
  TContextoConsultaDFe Contexto;
  bool SoGravar = false;  // "Gravar Pendentes": the events were accepted already
};

// Gives the last line of the progress text without its line ends: "Lendo\nFalhou\r\n" gives
// "Falhou". A text of one line comes back whole, an empty one stays empty.
std::string UltimaLinha(const TProgressoDFe& p) {
  std::string t = p.TextoProgresso();
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  const size_t n = t.find_last_of('\n');
  return n == std::string::npos ? t : t.substr(n + 1);
}

// Any letter but these three gives the ciência event. "O" does not come here, since the CT-e
// branch is taken before.
TpcnTpEvento TipoPorLetra(const std::string& l) {
  if (l == "F") return TpcnTpEvento::teManifDestConfirmacao;
  if (l == "D") return TpcnTpEvento::teManifDestDesconhecimento;
  if (l == "N") return TpcnTpEvento::teManifDestOperNaoRealizada;
  return TpcnTpEvento::teManifDestCiencia;
}

}  // namespace

// Checks the justification, copies all the worker needs while still on the interface thread,
// resets the results of the last run and starts the job.
void TfrmEnviaEvento::btnManifestarClick() {
  if (trabalho_->Ocupado()) return;
  // Trimmed before it is measured, so padding with spaces does not reach the minimum. The length
  // is taken from a QString because accents use more than one byte: "ção" has 3 characters but 5
  // bytes.
  const std::string just = Aparado(edtJustificativa->toPlainText());
  if (pnJustificatvia->isVisible() &&
      QString::fromStdString(just).size() < 15)  // characters, not bytes
    throw std::runtime_error("Informe uma justificativa maior que 15 caracteres.");
  auto pedido = std::make_shared<TPedido>();
  pedido->Letra = TipoEventoManifestacao;
  // A hidden panel means the event takes no justification, and text left in the box is not sent.
  pedido->Justificativa = pnJustificatvia->isVisible() ? just : std::string();
  TClientDataSet& w = dm_.cdsManifestar;
  for (int i = 1; i <= w.RecordCount(); ++i) {
    w.SetRecNo(i);
    TItem it;
    // The record number is noted so that Aplica finds the row again whichever record is current by
    // then.
    it.Linha = i;
    it.IdDFe = w.FieldByName("MFT_FK_DFE").AsInteger();
    it.Chave = w.FieldByName("MFT_CHAVE").AsString();
    it.TipoEvento = static_cast<int>(w.FieldByName("MTF_TIPO_EVENTO").AsInteger());
    pedido->Itens.push_back(it);
  }
  w.First();
  cdsErro.EmptyDataSet();
  pendentes_.clear();
  // Fim clears the text box at the end of the run, so the text is kept here for a later recording
  // of pending events.
  justificativaPendentes_ = pedido->Justificativa;
  // Stays disabled after a completed run, which keeps the same list from being sent a second time.
  // Fim enables it again when the run stopped with an error.
  btnManifestar->setEnabled(false);
  btnGravarPendentes->hide();
  ProgressBar->setMaximum(static_cast<int>(pedido->Itens.size()));
  ProgressBar->setValue(0);
  pnCarregando->move((width() - pnCarregando->width()) / 2,
                     (height() - pnCarregando->height()) / 2);
  pnCarregando->show();
  pnCarregando->raise();

  pedido->IdEmpresa = dm_.IdEmpresa();
  pedido->IdUsuario =
      usuarioLogado ? std::atoll(usuarioLogado->getIdUsuario().c_str()) : 0;  // "" gives 0
  pedido->Contexto.IdEmpresa = dm_.IdEmpresa();
  pedido->Contexto.CNPJEmpresa = cnpjEmpresa;
  pedido->Contexto.UFEmpresa = ufEmpresa;
  pedido->Contexto.NomeUsuario = usuarioLogado ? usuarioLogado->getNomeUsuario() : "";
  pedido->Contexto.PastaPrograma = TacUtils::PathEXE();
  TDBConnection& principal = dm_.Conexao();
  // Both hooks are copied here, so the job does not read members of the window from its own
  // thread.
  auto preparar = Preparar;
  auto antesDeGravar = AntesDeGravar;
  trabalho_->Inicia(
      [this, pedido, &principal, preparar, antesDeGravar] {
        // The worker opens a second connection with the same settings and its own TdmDFe; those of
        // the interface thread stay with the grid.
        auto conexao = ConexaoIgual(principal);
        TdmDFe dm(*conexao, pedido->IdEmpresa);
        TProgressoDFe progresso;
        // Built on the worker's dm and progress, so it is declared after them and destroyed before
        // them.
        TConsultaDistribuicaoDFe run(dm, progresso, pedido->Contexto);
        if (preparar) preparar(run);
        const bool cte = pedido->Letra == "O";
        const std::string cnpj = Digitos(pedido->Contexto.CNPJEmpresa);
        try {
          if (!pedido->SoGravar) {
            // Only the component this letter uses is set up. A failure here ends the whole run
            // before any event goes out.
            if (cte)
              run.ConfiguraZUZa(run.CTeConsulta());
            else
              run.ConfiguraZUZa(run.NFeEventos);
          }
        } catch (const EAbort&) {
          // EAbort marks a stop whose reason was written to the progress text, so the last line
          // there becomes the message shown to the operator.
          throw std::runtime_error("Não foi possível preparar o envio do evento: " +
                                   UltimaLinha(progresso));
        }
        std::unique_ptr<IEventoCTe> servicoCTe =
            cte && !pedido->SoGravar ? NovoEventoCTe() : nullptr;
        const std::string letra = pedido->Letra;
        // The type recorded for a CT-e disagreement, in place of the item's own.
        // btnGravarPendentesClick writes the same 5, and the two must agree.
        const int tipoCTe = 5;
        for (const TItem& item : pedido->Itens) {
          TDesfecho d;
          int cStat = 0;
          std::string motivo;
          bool aceito = pedido->SoGravar;
          if (!pedido->SoGravar) {
            try {
              if (cte) {
                TDesacordoCTe ev;
                TZUZaNFe& comp = run.CTeConsulta().Componente();
                ev.Producao =
                    comp.Configuracoes().WebServices().Ambiente() == TpcnTipoAmbiente::taProducao;
                ev.chCTe = item.Chave;
                ev.CNPJ = cnpj;
                // Dated three minutes back, 09:57 for a run at 10:00, so a computer clock that is
                // a little fast does not put the event in SEFAZ's future.
                ev.dhEvento = run.Agora().AddMinutes(-3);
                // The first two digits of a key are the code of the issuer's state: 35 gives SP. A
                // key that does not start with two digits gives 0.
                ev.cOrgao = item.Chave.size() >= 2 && std::isdigit(item.Chave[0]) &&
                                    std::isdigit(item.Chave[1])
                                ? std::stoi(item.Chave.substr(0, 2))
                                : 0;
                ev.UF = CodigoParaSiglaUF(ev.cOrgao);
                // Set on the component before EnviarDesacordo, which copies its configuration from
                // there. An unknown state leaves the setting alone.
                if (!ev.UF.empty()) comp.Configuracoes().WebServices().SetUF(ev.UF);
                ev.xObs = pedido->Justificativa;
                servicoCTe->EnviarDesacordo(comp, ev, cStat, motivo);
                // 134, 135 and 136 count as accepted. Anything else is a rejection, shown with the
                // reply's reason or, if that is empty, with the code.
                aceito = cStat >= 134 && cStat <= 136;
                if (!aceito) {
                  d.Status = kRejeitado;
                  d.Erro = motivo.empty()
                               ? "Evento rejeitado. [cStat " + std::to_string(cStat) + "]"
                               : motivo;
                }
              } else {
                TZUZaNFe& nfe = run.NFeEventos;
                TInfEventoCollection& eventos = nfe.EventoNFe().Evento;
                // One component serves the whole run. Without this, the second document would be
                // sent together with the first one's event.
                eventos.Clear();
                TInfEvento& ev = eventos.New().InfEvento;
                ev.tpAmb = nfe.Configuracoes().WebServices().Ambiente();
                ev.chNFe = item.Chave;
                ev.CNPJ = cnpj;
                ev.dhEvento = run.Agora().AddMinutes(-3);
                ev.tpEvento = TipoPorLetra(letra);
                // Only "N", the operation not carried out, sends its reason to SEFAZ.
                if (letra == "N") ev.detEvento.xJust = pedido->Justificativa;
                ev.cOrgao(91);
                nfe.EnviarEvento(1);
                const TRetInfEventoCollection& rets =
                    nfe.WebServices().EnvEvento().EventoRetorno().retEvento;
                // A reply without results proves nothing was registered, so the row is marked
                // rejected instead of being left without an outcome.
                if (rets.Count() == 0) {
                  d.Status = kRejeitado;
                  d.Erro = "O retorno da SEFAZ não trouxe o resultado do evento.";
                }
                for (int i = 0; i < rets.Count(); ++i) {
                  const TRetInfEvento& r = rets.GetItem(i).RetInfEvento;
                  const int s = r.cStat;
                  // Results are read in order and a later one overrides: 135 sets aceito, and a
                  // 573 after it would clear it and fill in the error.
                  if (s == 128 || s == 135 || s == 136) {
                    aceito = true;
                    cStat = s;
                  } else if ((s >= 489 && s <= 658)) {
                    aceito = false;
                    d.Status = kRejeitado;
                    d.Erro = r.xMotivo.empty()
                                 ? "Evento rejeitado. [cStat " + std::to_string(s) + "]"
                                 : r.xMotivo;
                  }
                }
              }
            } catch (const std::exception& e) {
              // The error belongs to this document alone; the loop goes on with the next one.
              aceito = false;
              d.Status = kRejeitado;
              d.Erro = e.what();
            }
          }
          if (aceito) {
            // SEFAZ holds the event now: its recording is tried again before giving up
            std::string falha;
            bool gravado = false;
            // Up to three attempts, one right after another, ending at the first that works. falha
            // keeps the last error.
            for (int tentativa = 0; tentativa < 3 && !gravado; ++tentativa) {
              try {
                // Inside the try, so an exception from the hook counts as a failed attempt.
                if (antesDeGravar) antesDeGravar(item.IdDFe);
                dm.GravaManifesto(item.IdDFe, letra, cte ? tipoCTe : item.TipoEvento,
                                  pedido->IdUsuario, pedido->Justificativa);
                gravado = true;
              } catch (const std::exception& e) {
                falha = e.what();
              }
            }
            if (gravado) {
              d.Status = kSucesso;
              // Asked after the event is recorded, and for an NF-e whose XML is not stored yet. A
              // failed download therefore cannot turn the success into an error.
              if (!cte && dm.getXML(item.IdDFe, true)) {
                std::string xml;
                try {
                  if (run.getDownloadNFe(xml, item.Chave)) dm.InsereXML(item.IdDFe, xml);
                } catch (const std::exception&) {
                  // the event stays recorded; the XML can be downloaded from the list later
                }
              }
            } else {
              d.Status = kNaoGravado;
              // Sends the item to pendentes_ through Aplica, which is what makes the "Gravar
              // Pendentes" button appear.
              d.Pendente = true;
              d.Erro =
                  "Evento aceito pela SEFAZ, mas não gravado no banco de dados: " + falha +
                  "\rUse \"Gravar Pendentes\" para gravá-lo (um novo envio seria recusado como "
                  "duplicidade).";
            }
          }
          const std::string just = pedido->Justificativa;
          // Queued to the interface thread with copies of item, d and just, because the loop has
          // moved on, or ended, by the time the call runs.
          QMetaObject::invokeMethod(
              this, [this, item, d, just] { Aplica(item, d, just); }, Qt::QueuedConnection);
        }
      },
      [this](const std::string& erro) { Fim(erro); });
}

// Records the accepted events of an earlier run without contacting SEFAZ. cdsErro is not emptied,
// so messages from that run remain available.
void TfrmEnviaEvento::btnGravarPendentesClick() {
  if (trabalho_->Ocupado() || pendentes_.empty()) return;
  auto pedido = std::make_shared<TPedido>();
  pedido->Letra = TipoEventoManifestacao;
  pedido->Justificativa = justificativaPendentes_;
  pedido->Itens = pendentes_;
  pedido->SoGravar = true;
  pedido->IdEmpresa = dm_.IdEmpresa();
  pedido->IdUsuario = usuarioLogado ? std::atoll(usuarioLogado->getIdUsuario().c_str()) : 0;
  // Cleared once copied; the items that fail again come back through Aplica. Otherwise a recorded
  // event would stay on the list and be recorded twice.
  pendentes_.clear();
  btnGravarPendentes->hide();
  ProgressBar->setMaximum(static_cast<int>(pedido->Itens.size()));
  ProgressBar->setValue(0);
  pnCarregando->show();
  pnCarregando->raise();
  TDBConnection& principal = dm_.Conexao();
  auto antesDeGravar = AntesDeGravar;
  trabalho_->Inicia(
      [this, pedido, &principal, antesDeGravar] {
        auto conexao = ConexaoIgual(principal);
        TdmDFe dm(*conexao, pedido->IdEmpresa);
        for (const TItem& item : pedido->Itens) {
          TDesfecho d;
          // One attempt per click, unlike the three after sending. The button shows again for
          // whatever is still pending.
          try {
            if (antesDeGravar) antesDeGravar(item.IdDFe);
            dm.GravaManifesto(item.IdDFe, pedido->Letra, pedido->Letra == "O" ? 5 : item.TipoEvento,
                              pedido->IdUsuario, pedido->Justificativa);
            d.Status = kSucesso;
          } catch (const std::exception& e) {
            d.Status = kNaoGravado;
            d.Pendente = true;
            d.Erro = std::string("Evento aceito pela SEFAZ, mas não gravado no banco de dados: ") +
                     e.what();
          }
          const std::string just = pedido->Justificativa;
          QMetaObject::invokeMethod(
              this, [this, item, d, just] { Aplica(item, d, just); }, Qt::QueuedConnection);
        }
      },
      [this](const std::string& erro) { Fim(erro); });
}

// Runs at the end of both kinds of job. An empty erro means the job went through its list, even if
// single documents failed; those failures are in cdsErro.
void TfrmEnviaEvento::Fim(const std::string& erro) {
  pnCarregando->hide();
  ProgressBar->setValue(0);
  edtJustificativa->clear();
  // Relies on the outcomes having been applied, since Aplica fills pendentes_.
  btnGravarPendentes->setVisible(!pendentes_.empty());
  if (!erro.empty()) {
    // nothing was sent: the operator may correct the set-up and send again
    btnManifestar->setEnabled(true);
    TMensagem::Atencao(erro, TMsgIcone::miErro);
    return;
  }
  TMensagem::Exibe("Concluído",
                   "Processo de envio concluído. \rCaso tenha registro com erro, visualize "
                   "clicando 2x no registro.",
                   TMsgIcone::miInformacao);
}

// Shows the newest message of the current row's document, or nothing if it has none.
void TfrmEnviaEvento::gridNotasDblClick() {
  // During a run Aplica moves the current record and adds errors, so the row read here could be
  // another one than the row clicked.
  if (trabalho_->Ocupado()) return;
  TClientDataSet& w = dm_.cdsManifestar;
  if (cdsErro.IsEmpty() || w.IsEmpty()) return;
  const int64_t id = w.FieldByName("MFT_FK_DFE").AsInteger();
  // The id is captured by value because the filter stays assigned to cdsErro after this method
  // returns.
  cdsErro.OnFilterRecord = [id](TClientDataSet& c) {
    return c.FieldByName("idDFe").AsInteger() == id;
  };
  cdsErro.SetFiltered(true);
  try {
    if (!cdsErro.IsEmpty()) {
      cdsErro.Last();  // the newest outcome of the row
      TfrmMensagemErroDFe tela(cdsErro);
      ExecutaModal(tela);
      raise();
    }
  } catch (...) {
    // The filter has to come off on failure too, or cdsErro would go on showing one document's
    // messages.
    cdsErro.SetFiltered(false);
    throw;
  }
  cdsErro.SetFiltered(false);
}

// A close request from the window system arrives here, so it needs the same check as reject.
void TfrmEnviaEvento::closeEvent(QCloseEvent* e) {
  if (trabalho_->Ocupado()) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

// The Escape key ends here as well, through QDialog.
void TfrmEnviaEvento::reject() {
  if (trabalho_->Ocupado()) return;  // the run still uses the lists' outcomes
  QDialog::reject();
}
