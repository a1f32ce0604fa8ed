/*
 * Loads the portal's query page in an embedded browser, fills in the access key and, once a result
 * page is there, reads its events and stores them. Each finished page load runs ConsultaNFe, which
 * tries its steps on whatever page is present. The events are collected in cdsConsulta on the
 * interface thread; a background job then writes them over its own connection and closes the
 * dialog on success. The flags gravou_, emConsulta_ and pendente_, with the job's busy state, keep
 * readings and storing runs from overlapping.
 */
#include "app/received/uconsultaNFePortal.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/ContextoTrabalho.h"
#include "app/core/acClassUtils.h"
#include "app/core/udm.h"
#include "app/received/internal/TelaFerramenta.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TMensagem.h"
#include "platform/web/PaginaNavegador.h"

namespace {
using tela_ferramenta::ConexaoIgual;
using tela_ferramenta::CriaCabecalho;
using tela_ferramenta::LigaBotoesJanela;
using tela_ferramenta::TCabecalho;
using tela_ferramenta::TEspera;
using tela_ferramenta::TextoEmpresaAtiva;
using tela_ferramenta::TTrabalhoFundo;
}  // namespace

namespace {

// Blanks and control characters off both ends.
QString Apara(const QString& s) {
  auto branco = [](QChar c) { return c.unicode() <= 0x20 || c.isSpace(); };
  qsizetype i = 0, f = s.size();
  while (i < f && branco(s[i])) ++i;
  while (f > i && branco(s[f - 1])) --f;
  // For a text of blanks only, i has reached f and the result is empty.
  return s.mid(i, f - i);
}

// Trimmed, without blanks (the page's non-breaking ones too) and dots.
QString SemBrancosEPontos(const QString& s) {
  // "Data/Hora Autorização" becomes "Data/HoraAutorização", the form LeEventos compares with. Tabs
  // and line breaks inside the text stay.
  QString r;
  for (QChar c : Apara(s))
    if (c != ' ' && c != '.' && c.unicode() != 0xA0) r += c;
  return r;
}

// A missing or null field gives an empty text, which UrlConsulta treats like any value other than
// "P": the homologation page.
std::string Ambiente(Tdm& dm) {
  TField* f = dm.cdsConfig.FindField("CONFIG_AMBIENTE");
  return f && !f->IsNull() ? f->AsString() : "";
}

}  // namespace

// Yields one [tag, id, text] triple per element in document order. The || '' puts an empty string
// where a property is missing, so Elementos can read by position.
const char* const TfrmConsultaNFePortal::kScriptElementos =
    "Array.prototype.map.call(document.all, function(e) { return [e.tagName || '', e.id || '', "
    "e.innerText || '']; })";

TfrmConsultaNFePortal::TfrmConsultaNFePortal(Tdm& dm, std::unique_ptr<TPaginaWeb> pagina,
                                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), dm_(dm), pagina_(std::move(pagina)) {
  setObjectName("frmConsultaNFePortal");
  setWindowTitle("Consulta NF-e Portal");
  setStyleSheet("#frmConsultaNFePortal { background-color: white; }");
  // The caller may hand in a page of its own; a null one is replaced by the standard browser page.
  if (!pagina_) pagina_ = NovaPaginaNavegador();
  TFieldDef d;
  d.Name = "codevento";
  d.DataType = TFieldType::ftString;
  d.Size = 10;
  cdsConsulta.AddFieldDef(d);
  d.Name = "dataevento";
  d.DataType = TFieldType::ftDateTime;
  // The same definition object is reused, so the size of the text field has to be reset.
  d.Size = 0;
  cdsConsulta.AddFieldDef(d);
  cdsConsulta.CreateDataSet();

  auto* raiz = new QVBoxLayout(this);
  TCabecalho cab = CriaCabecalho(this, "Consultando NF-e no Portal", true);
  lblTituloEvento = cab.lblTitulo;
  lblTituloEvento->setObjectName("lblTituloEvento");
  lblEmpresaAtiva = cab.lblEmpresaAtiva;
  btnMinimizar = cab.btnMinimizar;
  btnMaximizar = cab.btnMaximizar;
  btnFechar = cab.btnFechar;
  raiz->addWidget(cab.Painel);
  edtChaveAcesso = new QLineEdit;
  edtChaveAcesso->setObjectName("edtChaveAcesso");
  edtChaveAcesso->setReadOnly(true);
  edtChaveAcesso->setAlignment(Qt::AlignCenter);
  edtChaveAcesso->setMaxLength(44);
  edtChaveAcesso->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[0-9]{0,44}"), edtChaveAcesso));
  raiz->addWidget(edtChaveAcesso);
  QWidget* web = pagina_->Widget();
  web->setObjectName("WebBrowser");
  raiz->addWidget(web, 1);
  espera_ = std::make_unique<TEspera>(web, "gravando dados. aguarde...");
  trabalho_ = std::make_unique<TTrabalhoFundo>(this);

  // Runs for a failed load too, since the flag is ignored. Each load starts with the full number
  // of retries.
  pagina_->OnCarregado = [this](bool) {
    novasTentativas_ = 0;
    ConsultaNFe();
  };
  connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });
  LigaBotoesJanela(this, cab);
  resize(1138, 669);
}

// The job works on this object's members, so it is released while they still exist. The callback
// is cleared next, so that the page cannot call into a dialog being destroyed.
TfrmConsultaNFePortal::~TfrmConsultaNFePortal() {
  trabalho_.reset();
  pagina_->OnCarregado = nullptr;
}

// The id and key must be in place before exec, because showing the dialog starts the navigation.
// The result is Accepted only after a successful storing run. The id is not parsed until
// GravaEventos.
int TfrmConsultaNFePortal::ChamaForm(const std::string& pdDFe, const std::string& pChaveNFe) {
  idDFe_ = pdDFe;
  chave_ = pChaveNFe;
  edtChaveAcesso->setText(QString::fromStdString(pChaveNFe));
  return exec();
}

std::string TfrmConsultaNFePortal::UrlConsulta(const std::string& ambiente) {
  if (ambiente == "P")
    return "https://" + TacUtils::leKey("hostPortalNFe", "www.nfe.fazenda.gov.br") +
           "/portal/consultaRecaptcha.aspx?tipoConsulta=resumo&tipoConteudo=7PhJ%20gAVw2g=";
  // the homologation page over HTTPS too
  return "https://" + TacUtils::leKey("hostPortalNFeHomologacao", "hom.nfe.fazenda.gov.br") +
         "/Portal/consultaRecaptcha.aspx?tipoConsulta=resumo&tipoConteudo=7PhJ+gAVw2g=";
}

// A repeated show event would navigate again and throw away the page the operator is working on.
void TfrmConsultaNFePortal::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (mostrou_) return;
  mostrou_ = true;
  FormShow();
}

void TfrmConsultaNFePortal::FormShow() {
  lblEmpresaAtiva->setText(TextoEmpresaAtiva());
  try {
    // Must precede Ambiente, which reads the environment from the configuration dataset.
    dm_.CarregaConfiguracao();
    pagina_->Navega(UrlConsulta(Ambiente(dm_)));
  } catch (const std::exception&) {
    // the page stays empty; the operator closes the screen
  }
}

// The order of the tests counts: the cancelled CT-e delivery proof also contains "Cancelamento"
// and has to be turned away before the general test makes it "110111". An empty result means the
// text is no event of interest. The match is case-sensitive.
std::string TfrmConsultaNFePortal::CodigoEvento(const std::string& texto) {
  const QString t = Apara(QString::fromStdString(texto));
  if (t.contains(u"Ciência")) return "210210";
  if (t.contains(u"Confirmação")) return "210200";
  if (t.contains(u"Desconhecimento")) return "210220";
  if (t.contains(u"não Realizada")) return "210240";
  if (t == u"Cancelamento Comprovante de Entrega do CT-e (Órgão Autor: SP)") return "";
  if (t.contains(u"Cancelamento")) return "110111";
  return "";
}

// Gives the event type number used in dfe_eventos. "110111" has none and yields 0, so a
// cancellation is read from the page but skipped when storing.
int TfrmConsultaNFePortal::TipoEventoPorCodigo(const std::string& codigo) {
  if (codigo == "210200") return 1;
  if (codigo == "210220") return 2;
  if (codigo == "210240") return 3;
  if (codigo == "210210") return 4;
  return 0;
}

std::vector<TElementoPortal> TfrmConsultaNFePortal::Elementos(TPaginaWeb& pagina) {
  const QJsonDocument d =
      QJsonDocument::fromJson(QByteArray::fromStdString(pagina.ExecutaScript(kScriptElementos)));
  // Text that is not valid JSON gives a null document and ends here as well.
  if (!d.isArray()) throw std::runtime_error("A página não listou seus elementos.");
  std::vector<TElementoPortal> r;
  for (const QJsonValue& v : d.array()) {
    // An entry that is no array, or is too short, becomes an element with empty texts and is not
    // dropped, which keeps the positions LeEventos counts on. Tags are upper-cased because XHTML
    // pages report them in lower case.
    const QJsonArray e = v.toArray();
    r.push_back({e.at(0).toString().toUpper().toStdString(), e.at(1).toString().toStdString(),
                 e.at(2).toString().toStdString()});
  }
  return r;
}

// Finds each event span, then the authorization label after it, then the date in the element
// following that label. An error leaves the rows read so far in the dataset; LeEventosPortal
// empties it.
void TfrmConsultaNFePortal::LeEventos(const std::vector<TElementoPortal>& el) {
  cdsConsulta.EmptyDataSet();
  for (size_t i = 0; i < el.size(); ++i) {
    if (el[i].Tag != "SPAN") continue;
    const std::string codigo = CodigoEvento(el[i].Texto);
    if (codigo.empty()) continue;
    // the date label from three places after the event's text on
    size_t j = i + 3;
    for (; j < el.size(); ++j)
      if (el[j].Tag == "LABEL" &&
          SemBrancosEPontos(QString::fromStdString(el[j].Texto)) == u"Data/HoraAutorização")
        break;
    // One test covers both a label that was not found and a label with nothing after it. With 20
    // elements, a label at 18 is accepted and its date read at 19, while a label at 19 fails.
    if (j + 1 >= el.size())
      throw std::runtime_error("A data de autorização do evento \"" +
                               Apara(QString::fromStdString(el[i].Texto)).toStdString() +
                               "\" não foi encontrada na página.");
    // With the blanks gone, positions 0 to 9 hold the date, 10 and 11 the "às", and 12 to 19 the
    // time, which the left and mid calls below pick out.
    const QString texto = SemBrancosEPontos(QString::fromStdString(el[j + 1].Texto));
    // "dd/mm/aaaa", two characters skipped ("às"), "hh:mm:ss"
    const QDateTime dh =
        QDateTime::fromString(texto.left(10) + " " + texto.mid(12, 8), "dd/MM/yyyy HH:mm:ss");
    if (texto.isEmpty() || !dh.isValid())
      throw std::runtime_error("'" + texto.toStdString() + "' não é uma data e hora válida.");
    cdsConsulta.Append();
    cdsConsulta.FieldByName("codevento").SetAsString(codigo);
    cdsConsulta.FieldByName("dataevento")
        .SetAsDateTime(TDateTime::EncodeDateTime(dh.date().year(), dh.date().month(),
                                                 dh.date().day(), dh.time().hour(),
                                                 dh.time().minute(), dh.time().second()));
    cdsConsulta.Post();
    // Spans between the event and its label are thereby not taken for further events.
    i = j;  // the walk goes on at the date element
  }
}

// True also when the page has no known event: the storing run then writes no event but still
// brings the document's situation up to date. On an error the rows are cleared, so half a reading
// is never stored.
bool TfrmConsultaNFePortal::LeEventosPortal() {
  try {
    LeEventos(Elementos(*pagina_));
    return true;
  } catch (const std::exception& e) {
    cdsConsulta.EmptyDataSet();
    TMensagem::Atencao(std::string(kErroLeitura) + "\n" + e.what(), TMsgIcone::miErro);
    return false;
  }
}

void TfrmConsultaNFePortal::ConsultaNFe() {
  // the engine's notifications may come while a step waits for the page: they are taken up
  // once the running handling ends
  if (emConsulta_) {
    pendente_ = true;
    return;
  }
  // gravou_ is set from the start of a storing run and cleared only if it fails, so a page that
  // loads meanwhile does not refill the dataset the job is walking through.
  if (gravou_ || trabalho_->Ocupado()) return;
  emConsulta_ = true;
  bool semResposta = false;  // a step the page did not answer: tried again shortly
  // Runs at least once, and again while a notification came in during the pass and no storing run
  // has begun.
  do {
    pendente_ = false;
    semResposta = false;
    // Each step has its own try, so a failure in one does not keep the next from running. Only an
    // unanswered step asks for a retry; other errors are dropped, as the element may simply belong
    // to another page.
    try {
      if (pagina_->ExisteElemento(kCampoChave))
        pagina_->DefineValor(kCampoChave, edtChaveAcesso->text().toStdString());
    } catch (const EPaginaSemResposta&) {
      semResposta = true;
    } catch (const std::exception&) {
    }
    try {
      if (pagina_->ExisteElemento(kBotaoCompleta)) pagina_->Clica(kBotaoCompleta);
    } catch (const EPaginaSemResposta&) {
      semResposta = true;
    } catch (const std::exception&) {
    }
    try {
      // The presence of the authorization link marks a page that carries events. The events are
      // read only then, and storing starts only if the reading succeeded.
      if (!gravou_ && pagina_->ExisteElemento(kLinkAutorizacao) && LeEventosPortal())
        IniciaGravacao();
    } catch (const std::exception&) {
    }
  } while (pendente_ && !gravou_);
  emConsulta_ = false;
  // a busy machine (or a page whose renderer was restarted) may not answer at once: the key
  // would then never be filled in
  if (semResposta && !gravou_ && novasTentativas_ < kNovasTentativas) {
    // Counts retries since the last load. The timer is bound to this dialog, so a destroyed dialog
    // is not called.
    ++novasTentativas_;
    QTimer::singleShot(kIntervaloTentativaMs, this, [this] { ConsultaNFe(); });
  }
}

void TfrmConsultaNFePortal::IniciaGravacao() {
  gravou_ = true;  // one storing run for the reading
  setAguarde(true);
  TDBConnection& principal = dm_.FDConexao;
  // the day the events are registered: the issuer's, read here on the interface thread
  const TDateTime hoje = AgoraDoEmitente().DateOnly();
  // The first function is the work, on a connection of its own because the main one belongs to the
  // interface thread. The second receives the error text, which is empty on success, and closes
  // the dialog or lets the operator go on.
  trabalho_->Inicia(
      [this, &principal, hoje] {
        auto propria = ConexaoIgual(principal);
        GravaEventos(*propria, hoje);
      },
      [this](const std::string& erro) {
        setAguarde(false);
        if (erro.empty()) {
          accept();
          return;
        }
        gravou_ = false;  // a later reading may store again
        TMensagem::Atencao(kErroGravacao + erro, TMsgIcone::miErro);
      });
}

// Writes the events and the resulting situation in one transaction, so either both are stored or
// neither. It runs in the background and must not touch widgets.
void TfrmConsultaNFePortal::GravaEventos(TDBConnection& c, TDateTime hoje) {
  size_t fim = 0;
  const int64_t id = std::stoll(idDFe_, &fim);
  // stoll stops at the first character that is no digit: "12x" gives 12 with fim at 1 short of the
  // size 3, and is refused. This happens before the transaction starts, so there is nothing to
  // roll back.
  if (fim != idDFe_.size()) throw std::runtime_error("Documento inválido: " + idDFe_);
  c.StartTransaction();
  try {
    for (cdsConsulta.First(); !cdsConsulta.Eof(); cdsConsulta.Next()) {
      const int tipo = TipoEventoPorCodigo(
          Apara(QString::fromStdString(cdsConsulta.FieldByName("codevento").AsString()))
              .toStdString());
      if (tipo == 0) continue;
      const TDBValue momento =
          TDBValue::DateTime(cdsConsulta.FieldByName("dataevento").AsDateTime());
      TSQLQuery q(c);
      q.SetSQL(
          "select e.dfevent_id from dfe_eventos e where e.dfeevent_fk_dfe = :pDFe and "
          "e.dfeevent_fk_tipo_evento = :pTipo");
      q.Params.ParamByName("pDFe").SetAsInteger(id);
      q.Params.ParamByName("pTipo").SetAsInteger(tipo);
      q.Open();
      // A document keeps one row per event type, so reading the portal again updates the moment
      // and adds no duplicate. If the page lists the same type twice, the later one in the list
      // overwrites the first.
      if (!q.IsEmpty()) {
        TSQLQuery::Exec(c,
                        "update dfe_eventos set dfeevent_data_hora = ?, dfeevent_data_cadastro = ? "
                        "where dfevent_id = ?",
                        {momento, TDBValue::Date(hoje), q.Rows()[0][0]});
      } else {
        TStoredProc sp(c);
        sp.StoredProcName = "GERA_ID_DFE_EVENTOS";
        sp.ExecProc();
        TSQLQuery::Exec(c,
                        "insert into dfe_eventos (dfevent_id, dfeevent_fk_dfe, "
                        "dfeevent_fk_tipo_evento, dfeevent_data_hora, dfeevent_data_cadastro) "
                        "values (?, ?, ?, ?, ?)",
                        {sp.FirstOutput(), TDBValue::Integer(id), TDBValue::Integer(tipo), momento,
                         TDBValue::Date(hoje)});
      }
    }
    // the situation follows the newest of all the document's events
    TSQLQuery m(c);
    // Checks that the document belongs to the active company; if not, its events are stored but
    // its situation is left alone.
    m.SetSQL(
        "select d.dfe_id from dfe_manifesto d where d.dfe_id = :pDFe and d.dfe_fk_empresa = "
        ":pEmpresa");
    m.Params.ParamByName("pDFe").SetAsInteger(id);
    // stoll throws on an empty text, so a missing company id is replaced by -1.
    m.Params.ParamByName("pEmpresa").SetAsInteger(idEmpresa.empty() ? -1 : std::stoll(idEmpresa));
    m.Open();
    TSQLQuery u(c);
    // Runs after the writes on the same connection and so sees them. Events without a moment come
    // last, and equal moments are settled by the higher id.
    u.SetSQL(
        "select first 1 e.dfeevent_fk_tipo_evento from dfe_eventos e where e.dfeevent_fk_dfe = "
        ":pDFe order by e.dfeevent_data_hora desc nulls last, e.dfevent_id desc");
    u.Params.ParamByName("pDFe").SetAsInteger(id);
    u.Open();
    if (!m.IsEmpty() && !u.IsEmpty() && !u.Rows()[0][0].IsNull()) {
      // Indexed by event type, with an unused entry for 0: type 2 gives "D". The range test below
      // keeps other types from reading past the array, and they leave the situation unchanged.
      static const char* situacoes[] = {"", "F", "D", "N", "C"};
      const int64_t tipo = u.Rows()[0][0].AsInteger();
      if (tipo >= 1 && tipo <= 4)
        TSQLQuery::Exec(c, "update dfe_manifesto set dfe_situacao_manifesto = ? where dfe_id = ?",
                        {TDBValue::Text(situacoes[tipo]), TDBValue::Integer(id)});
    }
    c.Commit();
  } catch (...) {
    // Undoes the events already written, then passes the error on to the caller.
    c.Rollback();
    throw;
  }
}

bool TfrmConsultaNFePortal::Ocupado() const { return trabalho_->Ocupado(); }

void TfrmConsultaNFePortal::setAguarde(bool on) {
  aguarde_ = on;
  espera_->Mostra(on);
}

void TfrmConsultaNFePortal::btnFecharClick() { reject(); }

// The job uses this dialog's members and its connection settings, so the window has to stay until
// the job ends.
void TfrmConsultaNFePortal::closeEvent(QCloseEvent* e) {
  if (trabalho_->Ocupado()) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

// Esc and btnFechar arrive here without a close event, so the busy check is needed in both places.
// A finished job leaves through accept, which is not held back.
void TfrmConsultaNFePortal::reject() {
  if (trabalho_->Ocupado()) return;  // the storing run ends the screen itself
  QDialog::reject();
}
