/*
 * Shows one issued service note and sends its cancellation to the provider that issued it. The
 * constructor only builds widgets; showing the dialog runs FormShow, which loads the note,
 * configures the component and then decides which reason inputs the provider needs. btnEmitirClick
 * validates the choices, gathers the cancellation data and hands TEmissaoNFSe::Cancela a callback
 * that does the actual sending, by national event or by municipal request. The record loaded by
 * FormShow is shared state: the click reads the status, numbers and key from it, and a failed
 * attempt reloads it so that the next click judges the current status.
 */
#include "app/nfse/uCancelamentoNFSe.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <set>

#include "app/core/udm.h"
#include "app/nfse/TEmissaoNFSe.h"
#include "app/nfse/internal/ModeloNFSe.h"
#include "app/nfse/internal/TelaNFSe.h"
#include "app/nfse/uconfigurandonfse.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "platform/ZUZaUtil.h"
#include "platform/data/TSQLQuery.h"
#include "platform/ui/TMensagem.h"

namespace {
using nfse_interno::DataBR;
using nfse_interno::Numero;
using nfse_interno::Registros;
using nfse_interno::Texto;
using nfse_interno::TRegistro;
using nfse_interno::Valor;
using telanfse::Cabecalho;
using telanfse::Clique;
using telanfse::Protegido;
using telanfse::TituloEmpresa;
}  // namespace

namespace {

// Characters of a UTF-8 text.
size_t Caracteres(const std::string& s) {
  // UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 gives 0x80 and they are
  // skipped; only the first byte of a character counts. "emissão" has 8 bytes and gives 7.
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

TfrmCancelamentoNFSe::TfrmCancelamentoNFSe(Tdm& dm, int64_t idNota, QWidget* parent)
    : QDialog(parent), dm_(dm), id_(idNota), comp_(std::make_unique<TRAZeROVaZ>()) {
  setObjectName("frmCancelamentoNFSe");
  setWindowTitle("Cancelamento NFS-e");
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 8);
  raiz->addWidget(Cabecalho(this, "Cancelamento NFS-e", lblEmpresaAtiva, pnAmbiente, btnFechar));
  lblDados = new QLabel;
  lblDados->setObjectName("lblDados");
  lblDados->setContentsMargins(8, 4, 8, 4);
  // Room for the four lines that FormShow writes (number, recipient, RPS, verification code),
  // reserved now because the label is still empty when the layout is built.
  lblDados->setMinimumHeight(4 * lblDados->fontMetrics().lineSpacing() + 12);
  lblDados->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  raiz->addWidget(lblDados);
  auto* gc = new QGroupBox(" Código de Cancelamento ");
  auto* vc = new QVBoxLayout(gc);
  rgCodCancelamento = new QButtonGroup(this);
  const char* codigos[] = {"1 - Erro de Emissão", "2 - Serviço não Concluído",
                           "3 - RPS Cancelado na Emissão"};
  for (int i = 0; i < 3; ++i) {
    rbCodigo[i] = new QRadioButton(QString::fromUtf8(codigos[i]));
    rbCodigo[i]->setObjectName(QString("rbCodigo%1").arg(i + 1));
    // The button ids are 0 to 2 while the codes shown are 1 to 3, so btnEmitirClick adds 1. No
    // button starts checked, which makes checkedId() answer -1 until the operator chooses.
    rgCodCancelamento->addButton(rbCodigo[i], i);
    vc->addWidget(rbCodigo[i]);
  }
  raiz->addWidget(gc);
  gbJustificativa = new QGroupBox(" Justificativa ");
  auto* vj = new QVBoxLayout(gbJustificativa);
  edtJustificativa = new QPlainTextEdit;
  edtJustificativa->setObjectName("edtJustificativa");
  edtJustificativa->setMaximumHeight(160);
  vj->addWidget(edtJustificativa);
  raiz->addWidget(gbJustificativa);
  // a provider that takes no reason: said, not a greyed box that drops what is typed
  lblSemJustificativa = new QLabel;
  lblSemJustificativa->setObjectName("lblSemJustificativa");
  lblSemJustificativa->setContentsMargins(8, 4, 8, 4);
  lblSemJustificativa->setWordWrap(true);
  lblSemJustificativa->setVisible(false);
  raiz->addWidget(lblSemJustificativa);
  pnMotivo = new QWidget;
  auto* hm = new QHBoxLayout(pnMotivo);
  hm->setContentsMargins(8, 0, 8, 0);
  hm->addWidget(new QLabel("Motivo Cancelamento"));
  edtMotivoCancelamento = new QComboBox;
  edtMotivoCancelamento->setObjectName("edtMotivoCancelamento");
  hm->addWidget(edtMotivoCancelamento, 1);
  pnMotivo->setVisible(false);  // only the providers that take it
  raiz->addWidget(pnMotivo);
  raiz->addStretch();
  auto* botoes = new QHBoxLayout;
  botoes->setContentsMargins(8, 0, 8, 0);
  botoes->addStretch();
  btnEmitir = new QPushButton("Enviar Cancelamento");
  btnEmitir->setObjectName("btnEmitir");
  btnCancelar = new QPushButton("Cancelar");
  btnCancelar->setObjectName("btnCancelar");
  for (QPushButton* b : {btnEmitir, btnCancelar}) {
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in another control
    // could then press one; here a cancellation is sent only by acting on the button itself.
    b->setAutoDefault(false);
    b->setMinimumWidth(140);
    botoes->addWidget(b);
  }
  raiz->addLayout(botoes);
  Clique(btnEmitir, [this] { btnEmitirClick(); });
  Clique(btnCancelar, [this] { reject(); });
  Clique(btnFechar, [this] { reject(); });
  resize(720, 560);
}

// Defined here because the header only forward-declares the types held by unique_ptr, and their
// deletion needs the complete types.
TfrmCancelamentoNFSe::~TfrmCancelamentoNFSe() = default;

void TfrmCancelamentoNFSe::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // FormShow may raise when the set-up fails, and an exception must not travel through Qt's event
  // dispatch, so it runs inside Protegido.
  Protegido([this] { FormShow(); });
}

// The answer depends on the provider currently set in comp_, so it means something only after the
// set-up in FormShow. ISSDSF is in the list too, but both callers exclude it with !dsf, because
// its reason comes from the combo box and not from free text.
bool TfrmCancelamentoNFSe::ExigeJustificativa() const {
  static const std::set<std::string> com = {"Agili",      "AssessorPublico",
                                            "Bauhaus",    "Centi",
                                            "Conam",      "CTA",
                                            "Equiplano",  "FGMaiss",
                                            "Governa",    "IPM",
                                            "ISSBarueri", "ISSDSF",
                                            "ISSLencois", "ModernizacaoPublica",
                                            "Prescon",    "PriMax",
                                            "Publica",    "Siat",
                                            "Sigep",      "SigISS",
                                            "Simple",     "SmarAPD",
                                            "Sudoeste",   "Tecnos",
                                            "WebFisco"};
  // the national cancellation event carries a reason text
  return com.count(comp_->Configuracoes().Geral().xProvedor()) > 0 ||
         comp_->Configuracoes().Geral().Provedor() == TnfseProvedor::proPadraoNacional;
}

void TfrmCancelamentoNFSe::FormShow() {
  lblEmpresaAtiva->setText(TituloEmpresa());
  // The query also asks for the active company, so an id belonging to another company finds no row
  // and leaves an empty record instead of showing that company's note.
  auto r = Registros(dm_.FDConexao, "select * from nfs where nfs_id = ? and nfs_fk_empresa = ?",
                     {TDBValue::Integer(id_), TDBValue::Integer(std::stoll(dm_.idEmpresa))});
  nota_ = r.empty() ? TRegistro() : r[0];
  // what the municipality did not give is said so, not left blank
  auto ou = [](const std::string& v, const char* falta) {
    return v.empty() ? std::string(falta) : v;
  };
  std::string rps = Texto(nota_, "NFS_RPS");
  if (!Texto(nota_, "NFS_SERIE_RPS").empty())
    rps += " (série " + Texto(nota_, "NFS_SERIE_RPS") + ")";
  lblDados->setText(QString::fromStdString(
      "Número NFS-e: " + Texto(nota_, "NFS_NUMERO") +
      "    Série NFS-e: " + ou(Texto(nota_, "NFS_SERIE"), "— (a prefeitura não numera por série)") +
      "\nDestinatário: " + Texto(nota_, "NFS_DEST_RAZAO") + "\nRPS: " + rps +
      "    Data de Emissão: " + DataBR(Valor(nota_, "NFS_DATA_EMISSAO")) +
      "\nCod. Verificação: " + Texto(nota_, "NFS_CODIGO_VERIFICACAO") +
      "    Protocolo: " + ou(Texto(nota_, "NFS_PROTOCOLO"), "— (emissão sem protocolo)")));
  // The combo box is filled again further down, so clearing it here keeps a second run from
  // duplicating its items.
  edtMotivoCancelamento->clear();
  edtJustificativa->clear();
  pnAmbiente->setVisible(HomologacaoNFSe(dm_));
  ConfigurandoNFSe(dm_, *comp_);
  if (AposConfigurar) AposConfigurar(*comp_);
  // the note is cancelled where it was issued, with that provider's rules
  destino_ = std::make_unique<TProvedorDaNota>(*comp_, nota_);
  // Set only once the configuration, the hook and the note's provider have all gone through. If
  // one of them raises, the flag stays false and btnEmitirClick runs FormShow again before
  // sending. The provider is read below this point, after destino_ is created, so that the boxes
  // follow the rules of the note's provider.
  configurado_ = true;
  const bool dsf = comp_->Configuracoes().Geral().Provedor() == TnfseProvedor::proISSDSF;
  const bool justifica = ExigeJustificativa() && !dsf;
  gbJustificativa->setVisible(justifica);
  lblSemJustificativa->setVisible(!justifica);
  const std::string provedor = comp_->Configuracoes().Geral().xProvedor();
  lblSemJustificativa->setText(QString::fromStdString(
      dsf ? "Justificativa: o provedor " + provedor +
                " recebe o motivo do cancelamento escolhido abaixo, não um texto."
          : "Justificativa: o provedor " +
                (provedor.empty() ? std::string("do município") : provedor) +
                " não recebe justificativa no cancelamento; o código de cancelamento basta."));
  pnMotivo->setVisible(dsf);
  // The empty first item is what the combo box shows at first, and btnEmitirClick refuses it, so a
  // reason has to be picked deliberately.
  if (dsf)
    edtMotivoCancelamento->addItems({"", "Servico Nao Prestado",
                                     "Nota Fiscal Emitida em Duplicidade",
                                     "CNPJ do Tomador do Servico Incorreto"});
}

void TfrmCancelamentoNFSe::btnEmitirClick() {
  // This must come before the inputs are read: FormShow clears the justification and the reason
  // list, so running it later would validate text that is no longer on the screen.
  if (!configurado_) FormShow();
  const bool dsf = comp_->Configuracoes().Geral().Provedor() == TnfseProvedor::proISSDSF;
  const std::string justificativa = Trim(edtJustificativa->toPlainText().toStdString());
  const bool justifica = ExigeJustificativa() && !dsf;
  // The minimum is 15 characters after trimming, not 15 bytes. "Erro de emissão" has exactly 15
  // and passes; a 14-character text with one accented letter takes 15 bytes and is still refused.
  if (justifica && Caracteres(justificativa) < 15)
    throw std::runtime_error("É necessário informar uma justificativa.");
  const int codigo = rgCodCancelamento->checkedId();
  if (codigo < 0) throw std::runtime_error("Informe o código de cancelamento.");
  if (dsf && edtMotivoCancelamento->currentText().isEmpty())
    throw std::runtime_error("Informe o motivo do cancelamento");
  if (Texto(nota_, "NFS_EMITIDA") != "1")
    throw std::runtime_error("Somente uma NFS-e autorizada pode ser cancelada.");

  TInfCancelamento c;
  c.NumeroNFSe = Texto(nota_, "NFS_NUMERO");
  c.SerieNFSe = Texto(nota_, "NFS_SERIE");
  c.CodCancelamento = std::to_string(codigo + 1);
  // There are three cases: the fixed text from the list for ISSDSF, the typed text where the
  // provider takes one, and otherwise nothing, even if the hidden box holds something.
  c.MotCancelamento = dsf ? edtMotivoCancelamento->currentText().toStdString()
                          : (justifica ? justificativa : std::string());
  c.NumeroLote = Texto(nota_, "NFS_NUM_LOTE");
  // stoi raises on an empty, non-numeric or too large value; the RPS number then goes as 0 and the
  // cancellation carries on with the note's other data.
  try {
    c.NumeroRps = std::stoi(Texto(nota_, "NFS_RPS"));
  } catch (const std::exception&) {
    c.NumeroRps = 0;
  }
  const std::string serieRps = Texto(nota_, "NFS_SERIE_RPS");
  // The note's own series wins. The configured one is used only when the note has none, and the
  // series stays empty when there is no configuration row either.
  c.SerieRps = serieRps.empty()
                   ? (dm_.cdsConfig.IsEmpty()
                          ? std::string()
                          : Trim(dm_.cdsConfig.FieldByName("CONFIG_SERIE_NFSE").AsString()))
                   : serieRps;
  c.ValorNFSe = Numero(nota_, "NFS_VALOR_TOTAL_NFS");
  c.CodVerificacao = Texto(nota_, "NFS_CODIGO_VERIFICACAO");
  if (!Valor(nota_, "NFS_DATA_EMISSAO").IsNull())
    c.DataEmissaoNFSe = Valor(nota_, "NFS_DATA_EMISSAO").AsDateTime();
  // the national standard cancels by an event on the note's access key
  const bool nacional =
      comp_->Configuracoes().Geral().Provedor() == TnfseProvedor::proPadraoNacional;
  // The callback captures the locals by reference, so it must not outlive this method. Each branch
  // sets envio.Resposta before calling the service, so the reply object is already known to the
  // caller if the send raises. As r refers to the component's own reply, the moment and protocol
  // read after the call are those of this send.
  auto envia = [&](TEnvioCancelamento& envio) {
    if (nacional) {
      TInfEvento ev;
      TpedRegEvento& e = ev.pedRegEvento;
      e.verAplic = "TessalyNFe";
      // the issuer's clock: the machine may run in another zone
      e.dhEvento = DataHoraAtualNoFusoConfigurado(*comp_);
      e.chNFSe = Texto(nota_, "NFS_CHAVE_ACESSO");
      // A record without a stored key can still be cancelled by the event when the key can be
      // taken from the note's XML.
      if (e.chNFSe.empty()) e.chNFSe = ChaveDoXmlNFSe(Texto(nota_, "NFS_XML_NOTA"));
      e.nPedRegEvento = 1;
      e.tpEvento = TtpEvento::teCancelamento;
      e.cMotivo = codigo == 2 ? 9 : codigo + 1;  // 1 emission error, 2 not rendered, 9 others
      e.xMotivo = justificativa;
      const TNFSeEnviarEventoResponse& r = comp_->WebService().EnviarEvento;
      envio.Resposta = &r;
      comp_->EnviarEvento(ev);
      envio.Momento = r.Data;
      // When the reply brings no event id, the chosen code is kept instead, so the protocol is not
      // left empty. The municipal branch falls back in the same way.
      envio.Protocolo = r.idEvento.empty() ? c.CodCancelamento : r.idEvento;
    } else {
      const TNFSeCancelaNFSeResponse& r = comp_->WebService().CancelaNFSe;
      envio.Resposta = &r;
      comp_->CancelarNFSe(c);
      envio.Momento = r.RetCancelamento.DataHora;
      envio.Protocolo = r.RetCancelamento.Pedido.CodigoCancelamento.empty()
                            ? c.CodCancelamento
                            : r.RetCancelamento.Pedido.CodigoCancelamento;
    }
  };
  TEmissaoNFSe run(dm_.caminhoBaseDados, dm_.idEmpresa);
  std::string mensagem;
  const auto erros = run.Cancela(dm_, *comp_, id_, justificativa, envia, mensagem);
  // An empty error list is the sign of success, and only then does the dialog close as accepted.
  if (erros.empty()) {
    TMensagem::Exibe(TMensagem::kConfirmacao, mensagem, TMsgIcone::miInformacao);
    accept();
    return;
  }
  // the note as it is now: issued again for another try, or in doubt
  auto r = Registros(dm_.FDConexao, "select * from nfs where nfs_id = ?", {TDBValue::Integer(id_)});
  // The next click tests NFS_EMITIDA on this record, so keeping the old copy could allow a send
  // that the stored status no longer permits. If the row is not found, the previous record stays.
  if (!r.empty()) nota_ = r[0];
  std::string texto;
  for (const auto& e : erros) texto += (texto.empty() ? "" : "\r\n") + e.Motivo;
  TMensagem::Atencao(texto);
}
