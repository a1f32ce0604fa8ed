/*
 * Cancels one authorised invoice: it takes the justification, sends the cancellation event to
 * SEFAZ and stores the outcome. EnviaCancelamento checks the text, loads the authorised XML and
 * sets up the component; CancelandoNFe then claims the row, sends, and stores the cancellation,
 * gives the row back or settles it by a consultation. The table, row id, XML and result set come
 * from calls such as Tabela and IdNota, so one path serves both issued and imported invoices. The
 * claim must come before the send, because after it a lost answer no longer tells whether SEFAZ
 * registered the event.
 */
#include "app/nfe/internal/TTelaCancelamento.h"

#include <QApplication>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/core/ContextoTrabalho.h"
#include "app/core/udm.h"
#include "app/nfe/TEmissaoNFe.h"
#include "app/nfe/internal/TelaNFe.h"
#include "app/nfe/internal/gerencianfe.h"
#include "app/nfe/uprocessamentoNFe.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "nfe/component/ZUZaNFeNotasFiscais.h"
#include "nfe/component/ZUZaNFeWSAutorizacao.h"
#include "nfe/component/ZUZaNFeWebServices.h"
#include "platform/NomeArquivo.h"
#include "platform/ZUZaUtil.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TMensagem.h"

namespace {

// The answers stored as a cancellation. Code 573 is not among them because CancelandoNFe handles
// it before asking here; any other code counts as a refusal.
bool Aceito(int cStat) {
  return cStat == 101 || cStat == 135 || cStat == 136 || cStat == 151 || cStat == 155;
}

}  // namespace

TTelaCancelamento::TTelaCancelamento(Tdm& dm, const char* nome, const char* titulo,
                                     const char* nomeBotao, const TDadosNota& dados,
                                     QWidget* parent)
    : QDialog(parent), dm_(dm) {
  setObjectName(nome);
  setWindowTitle(titulo);
  // fixed settings of these screens; the set-up replaces state, time-out and the rest
  TConfiguracoesNFe& c = ZUZaNFe1.Configuracoes();
  c.Geral().SetSSLLib(TSSLLib::libWinCrypt);
  c.Geral().SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
  c.Geral().SetFormatoAlerta("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
  c.Geral().SetVersaoQRCode(TpcnVersaoQrCode::veqr000);
  c.WebServices().SetUF("SP");
  c.WebServices().SetAguardarConsultaRet(0);
  c.WebServices().SetTimeOut(30000);
  c.WebServices().SetQuebradeLinha("|");
  c.RespTec().SetIdCSRT(0);
  // Keeps the window painting while the component works. It also lets clicks through, which is why
  // the send button is disabled during a send.
  ZUZaNFe1.OnStatusChange = [](void*) { QApplication::processEvents(); };

  auto* raiz = new QVBoxLayout(this);
  auto* cab = new QLabel("Cancelamento NF-e");
  cab->setObjectName("lblCabecalho");
  QFont f = cab->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 2);
  cab->setFont(f);
  raiz->addWidget(cab);
  lblEmpresa = new QLabel(QString::fromStdString("Empresa ativa: " + tituloEmpresa));
  lblEmpresa->setObjectName("lblEmpresa");
  raiz->addWidget(lblEmpresa);
  auto* form = new QFormLayout;
  // Creates a read-only field, stores it in the member passed by reference and adds it to the form
  // with its label.
  auto campo = [&](QLineEdit*& e, const char* nomeCampo, const char* rotulo,
                   const std::string& valor) {
    e = new QLineEdit(QString::fromStdString(valor));
    e->setObjectName(nomeCampo);
    e->setReadOnly(true);
    form->addRow(rotulo, e);
  };
  campo(edtNumero, "edtNumero", "Número NF-e:", dados.Numero);
  campo(edtSerie, "edtSerie", "Série NF-e:", dados.Serie);
  campo(edtRazao, "edtRazao", "Razão Social:", dados.Razao);
  campo(edtNatureza, "edtNatureza", "Natureza Operação:", dados.Natureza);
  raiz->addLayout(form);
  raiz->addWidget(new QLabel("Justificativa"));
  memJustificativa = new QPlainTextEdit(QString::fromStdString(dados.Justificativa));
  memJustificativa->setObjectName("memJustificativa");
  memJustificativa->setMinimumHeight(90);
  // at most 255 characters typed
  connect(memJustificativa, &QPlainTextEdit::textChanged, this, [this] {
    const QString t = memJustificativa->toPlainText();
    // setPlainText fires textChanged again, but the text then has 255 characters and the second
    // call does nothing.
    if (t.size() > 255) memJustificativa->setPlainText(t.left(255));
  });
  raiz->addWidget(memJustificativa, 1);
  pnlCarregando = new QFrame;
  pnlCarregando->setObjectName("pnlCarregando");
  auto* lc = new QVBoxLayout(pnlCarregando);
  lc->addWidget(new QLabel("Aguarde..."));
  lblCarregando = new QLabel;
  lblCarregando->setObjectName("lblCarregando");
  lc->addWidget(lblCarregando);
  pbCarregando = new QProgressBar;
  pbCarregando->setObjectName("pbCarregando");
  // An empty range makes the bar show activity without a percentage, as the length of the wait is
  // unknown.
  pbCarregando->setRange(0, 0);
  lc->addWidget(pbCarregando);
  pnlCarregando->hide();
  raiz->addWidget(pnlCarregando);
  auto* lb = new QHBoxLayout;
  lb->addStretch();
  btnEnviar = new QPushButton("Enviar Cancelamento");
  btnEnviar->setObjectName(nomeBotao);
  btnCancelar = new QPushButton("Cancelar");
  btnCancelar->setObjectName("btnCancelar");
  lb->addWidget(btnEnviar);
  lb->addWidget(btnCancelar);
  raiz->addLayout(lb);
  // Errors are turned into a message here so that none escapes into the Qt event loop. The dialog
  // stays open and the operator can try again.
  connect(btnEnviar, &QPushButton::clicked, this, [this] {
    try {
      EnviaCancelamento();
    } catch (const std::exception& e) {
      TMensagem::Atencao(e.what());
    }
  });
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
  resize(620, 460);
}

TTelaCancelamento::~TTelaCancelamento() = default;

// For the case where SEFAZ accepted the event and the local write failed. The text gives the
// protocol and sends the operator to a consultation, not to a second cancellation.
std::string TTelaCancelamento::ErroGravacao(const std::string& motivo,
                                            const std::string& protocolo) {
  return "Erro ao gravar cancelamento. " + motivo +
         "\rO cancelamento foi registrado na SEFAZ (protocolo " + protocolo +
         "); a NF-e ficou em processamento: consulte-a para gravá-lo.";
}

void TTelaCancelamento::PainelCarregando(bool mostrar, const std::string& texto) {
  lblCarregando->setText(QString::fromStdString(texto));
  pnlCarregando->setVisible(mostrar);
  // The calls that follow block this thread, so the panel has to be painted now.
  QApplication::processEvents();
}

void TTelaCancelamento::EnviaCancelamento() {
  // one send at a time: a second click while SEFAZ answers would send a second event
  btnEnviar->setEnabled(false);
  // Enables the button again on every way out of the function, returns and exceptions alike.
  struct TReativa {
    QPushButton* b;
    ~TReativa() { b->setEnabled(true); }
  } reativa{btnEnviar};
  const std::string just = memJustificativa->toPlainText().toStdString();
  if (Trim(just).empty()) {
    memJustificativa->setFocus();
    throw std::runtime_error("Informe a justificativa do cancelamento da NF-e.");
  }
  // The length is taken after trimming: 14 characters padded with spaces to 20 are still refused.
  if (telanfe::Caracteres(Trim(just)) < 15) {
    memJustificativa->setFocus();
    throw std::runtime_error("Defina uma justificativa com no mínimo 15 caracter.");
  }
  PainelCarregando(true, "Carregando XML...");
  try {
    // Emptied first, so that the invoice loaded below is the one at index 0, which the rest of the
    // code uses.
    ZUZaNFe1.NotasFiscais().Clear();
    const std::string xml = XmlAutorizado();
    if (xml.empty() || !ZUZaNFe1.NotasFiscais().LoadFromString(xml, false))
      throw std::runtime_error("XML autorizado da NF-e não encontrado.");
    // Needs the loaded invoice, since the set-up depends on its emission type. The certificate is
    // also loaded at this point, so a problem with it shows up before the row is claimed.
    Configura(ZUZaNFe1.NotasFiscais()[0].NFe().Ide.tpEmis);
    ZUZaNFe1.SSL().CarregarCertificadoSeNecessario();
  } catch (const std::exception& e) {
    PainelCarregando(false);
    // Nothing has been claimed or sent yet, so hiding the panel is all there is to undo.
    throw std::runtime_error(std::string("Erro ao carregar XML. ") + e.what());
  }
  PainelCarregando(true, "Cancelando NF-e...");
  try {
    // The returned value is not used: the outcome reaches the operator through Resultados, a
    // message or an exception.
    CancelandoNFe();
  } catch (...) {
    PainelCarregando(false);
    throw;
  }
  PainelCarregando(false);
  // Empty after a refusal, which has already shown its own message, so no result window opens
  // then.
  if (!Resultados().IsEmpty()) {
    TfrmProcessamentoNFe p;
    p.ChamaForm(Resultados());
  }
  // after the result: shown before it, a missing e-mail program made the cancellation look failed
  if (!AvisoAposResultado.empty()) {
    TMensagem::Atencao(AvisoAposResultado, TMsgIcone::miAviso);
    AvisoAposResultado.clear();
  }
  // Reached after a refusal too, because CancelandoNFe returns normally in that case; only an
  // exception keeps the dialog open.
  AposEnvio();
  accept();
}

// Asks the database and not the loaded data set, so it sees what a consultation has just stored.
// An id without a row gives an empty text. The table and column names come from the table
// description, and the id is bound as a parameter.
std::string TTelaCancelamento::Situacao() {
  const TTabelaNota& t = Tabela();
  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  TSQLQuery::Fetch(
      dm_.FDConexao,
      std::string("select ") + t.Situacao + " from " + t.Tabela + " where " + t.Id + " = ?",
      {TDBValue::Integer(IdNota())}, campos, linhas);
  return linhas.empty() ? "" : linhas[0][0].AsString();
}

// Settles a row whose fate is unknown by consulting, and returns a sentence for the operator. The
// consultation gets the owner of the current claim, or an empty text when there is none. Its
// errors are swallowed on purpose: the answer rests on the situation read afterwards, where "2" is
// cancelled, "1" is authorised and anything else is still in processing.
std::string TTelaCancelamento::Liquida() {
  std::string mensagem;
  try {
    TEmissaoNFe run(dm_.caminhoBaseDados.empty() ? dm_.FDConexao.Database : dm_.caminhoBaseDados,
                    idEmpresa);
    run.Liquida(dm_, ZUZaNFe1, IdNota(), &Tabela() == &kTabelaImpNF, mensagem,
                reserva_ ? reserva_->Dono() : "");
  } catch (const std::exception&) {
    // what was stored tells
  }
  // The screen's rows are reloaded even when the consultation failed, as it may have stored
  // something before that.
  Recarrega();
  const std::string s = Situacao();
  if (s == "2")
    return "A consulta encontrou o cancelamento registrado: a NF-e foi gravada como cancelada.";
  if (s == "1") return "A consulta mostrou a NF-e autorizada, sem cancelamento.";
  return "A NF-e ficou em processamento: consulte-a no gerenciamento.";
}

bool TTelaCancelamento::CancelandoNFe() {
  const std::string just = memJustificativa->toPlainText().toStdString();
  // Events of an earlier attempt are removed, so that Items(0) below is the answer to this one.
  ZUZaNFe1.EventoNFe().Evento.Clear();
  ZUZaNFe1.EventoNFe().idLote = 1;
  TInfEvento& ev = ZUZaNFe1.EventoNFe().Evento.New().InfEvento;
  ev.dhEvento = DataHoraAtualNoFusoConfigurado(ZUZaNFe1);
  ev.tpEvento = TpcnTpEvento::teCancelamento;
  ev.detEvento.xJust = just;

  // claimed, in processing, before anything leaves: an interrupted send is never taken as not
  // sent, and another screen cannot send a second event meanwhile
  const int64_t id = IdNota();
  reserva_ = std::make_unique<TReservaNFe>(dm_.FDConexao, Tabela());
  try {
    if (!reserva_->ReservaCancelamento(id, just))
      throw std::runtime_error("Somente uma NF-e autorizada pode ser cancelada.");
  } catch (const std::exception& e) {
    // Without a successful claim nothing is sent, and the object is dropped so that a later
    // Liquida does not pass its owner on.
    reserva_.reset();
    throw std::runtime_error(std::string("Erro ao cancelar NF-e: ") + e.what());
  }
  Recarrega();
  try {
    ZUZaNFe1.EnviarEvento(1);
  } catch (const std::exception& e) {
    // it may have reached SEFAZ: only a consultation tells
    const std::string erro = e.what();
    // The row is not given back as authorised here, because an error during the send does not
    // prove that SEFAZ got nothing.
    const std::string situacao = Liquida();
    throw std::runtime_error("Erro ao cancelar NF-e: " + erro + "\r" + situacao);
  }
  TClientDataSet& erros = Resultados();
  // Rows of an earlier send are removed, so the result window shows this cancellation only.
  erros.EmptyDataSet();
  const TRetInfEvento& r = ZUZaNFe1.EventoNFe().Evento.Items(0).RetInfEvento;
  // the settling below reloads the component's notes: what is shown of this one is kept here
  const NotaFiscal& nota = ZUZaNFe1.NotasFiscais()[0];
  const std::string chave = nota.NumID();
  const std::string numero = std::to_string(nota.NFe().Ide.nNF);
  const std::string serie = std::to_string(nota.NFe().Ide.serie);
  auto linha = [&](const std::string& motivo) {
    erros.Append();
    erros.FieldByName("Numero").SetAsString(numero);
    erros.FieldByName("Serie").SetAsString(serie);
    erros.FieldByName("Motivo").SetAsString(motivo);
    erros.Post();
  };
  if (r.cStat == 573) {
    // SEFAZ holds a cancellation of this invoice already: the consultation brings it
    const std::string situacao = Liquida();
    // The stored situation decides, not the 573 itself. If the consultation did not bring the
    // cancellation, the operator gets SEFAZ's reason with the situation found, and no result row
    // is added.
    if (Situacao() != "2") {
      TMensagem::Atencao(r.xMotivo + "\r" + situacao, TMsgIcone::miAviso);
      return true;
    }
    linha("Cancelamento já registrado na Sefaz: a NF-e foi gravada como cancelada.");
    return true;
  }
  if (!Aceito(r.cStat)) {
    TMensagem::Atencao(r.xMotivo, TMsgIcone::miAviso);
    // A refusal is a definite answer, so the claimed row can return to authorised and be cancelled
    // again later. This differs from a failed send, where the outcome is open.
    DevolveAutorizada(dm_.FDConexao, Tabela(), id, reserva_->Guarda());
    Recarrega();
    return true;
  }
  try {
    GravaCancelamentoNFe(dm_.FDConexao, Tabela(), id, r.nProt, r.XML, r.dhRegEvento,
                         reserva_->Guarda());
  } catch (const std::exception& e) {
    // SEFAZ has registered the event, so the row must not return to authorised. Only the claim is
    // released; the row stays in processing until a consultation stores the cancellation.
    reserva_->Libera(id);
    std::string motivo = e.what();
    const std::string prefixo = "Erro ao gravar cancelamento. ";
    // ErroGravacao puts the same prefix in front, so it is cut here: "Erro ao gravar cancelamento.
    // X" becomes "X" and the message carries the prefix once.
    if (motivo.rfind(prefixo, 0) == 0) motivo.erase(0, prefixo.size());
    throw std::runtime_error(ErroGravacao(motivo, r.nProt));
  }
  Recarrega();
  // The copies are written after the database has the cancellation, so trouble with a folder
  // cannot undo it. Each configured folder gets one file, named after the access key.
  dm_.CarregaConfigCopiaXML(std::stoll(idEmpresa));
  TClientDataSet& copias = dm_.cdsConfigCopiaXML;
  for (copias.First(); !copias.Eof(); copias.Next())
    gerencianfe::GravaArquivo(CaminhoNaPasta(copias.FieldByName("CCXML_LOCAL").AsString(),
                                             NomeArquivoSeguro(chave) + "-CancelamentoNF-e.xml"),
                              r.XML);
  // Runs only after a cancellation stored by this send, not after a refusal or a 573.
  AposAceito();
  linha("Cancelamento enviado com sucesso. Evento vinculado à NF-e.");
  return true;
}
