/*
 * Runs the CT-e status query and the free-form sender as sets of steps called by the SOAP base,
 * and drives sending and voiding through the calls the component owns. The steps share protected
 * members: the address step fills FPURL and FPVersaoServico, the message step writes FPDadosMsg,
 * and the reply step cuts FPRetWS out of FPRetornoWS. The address step has to come before the
 * message step, because the status message carries the version that the table lookup found.
 * TWebServices adds the sequences that need several objects, and turns a false Executar into an
 * exception raised through the component.
 */
#include "cte/component/ZUZaCTeWebServices.h"

#include "cte/component/ZUZaCTe.h"
#include "cte/component/ZUZaCTeWSConsulta.h"
#include "cte/component/ZUZaCTeWSDistribuicao.h"
#include "cte/component/ZUZaCTeWSEnvio.h"
#include "cte/component/ZUZaCTeWSEventos.h"
#include "cte/component/ZUZaCTeWSInutilizacao.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "dfe/xml/pcnConsStatServ.h"
#include "dfe/xml/pcnLeitor.h"
#include "dfe/xml/pcnRetConsStatServ.h"
#include "platform/ZUZaUtil.h"

namespace cte {

// =============================================================================================
// TCTeWebService

TCTeWebService::TCTeWebService(TZUZaCTe* AOwner)
    : TDFeWebService(AOwner), FPCTe(AOwner), FPConfiguracoesCTe(&AOwner->Configuracoes()) {
  FPLayout = TLayOutCTe::LayCTeStatusServico;
  FPHeaderElement = "cteCabecMsg";
  FPBodyElement = "cteDadosMsg";
}

// Leaves FPStatus idle, so a derived class assigns its own status after this call, not before it.
void TCTeWebService::Clear() {
  TDFeWebService::Clear();
  FPStatus = TStatusZUZaCTe::stCTeIdle;
  // Every CT-e call presents the company's certificate.
  FPCTe->SSL().SetUseCertificateHTTP(true);
}

bool TCTeWebService::Em400() const {
  return FPConfiguracoesCTe->Geral().VersaoDF() == TVersaoCTe::ve400;
}

// The base step runs first, then the header name is chosen for the configured layout. Reporting
// FPStatus here pairs with EncerrarServico, which returns the component to idle.
void TCTeWebService::PrepararServico() {
  TDFeWebService::PrepararServico();
  // the 4.00 services take no SOAP header
  FPHeaderElement = Em400() ? "" : "cteCabecMsg";
  FPCTe->SetStatus(FPStatus);
}

void TCTeWebService::DefinirURL() {
  // Version and address are emptied before the lookup, so a lookup that raises leaves nothing from
  // the previous call behind. The namespace and action it also returns are dropped: both classes
  // below build their own.
  FPVersaoServico.clear();
  FPURL.clear();
  double v = 0;
  std::string servico, acao;
  FPCTe->LerServicoDeParams(FPLayout, v, FPURL, servico, acao);
  FPVersaoServico = FPCTe->VersaoParaTexto(v);
}

void TCTeWebService::EncerrarServico() { FPCTe->SetStatus(TStatusZUZaCTe::stCTeIdle); }

// Falls back to the version in the table when the address step left none. The state code is not
// added here, only the version element.
std::string TCTeWebService::GerarVersaoDadosSoap() {
  if (FPVersaoServico.empty()) FPVersaoServico = FPCTe->LerVersaoDeParams(FPLayout);
  return "<versaoDados>" + FPVersaoServico + "</versaoDados>";
}

// =============================================================================================
// TCTeStatusServico

TCTeStatusServico::TCTeStatusServico(TZUZaCTe* AOwner) : TCTeWebService(AOwner) { Clear(); }

void TCTeStatusServico::Clear() {
  TCTeWebService::Clear();
  // Must follow the base Clear, which has just set the status to idle.
  FPStatus = TStatusZUZaCTe::stCTeStatusServico;
  FPLayout = TLayOutCTe::LayCTeStatusServico;
  FPArqEnv = "ped-sta";
  FPArqResp = "sta";
  versao.clear();
  verAplic.clear();
  cStat = 0;
  xMotivo.clear();
  dhRecbto = TDateTime();
  TMed = 0;
  dhRetorno = TDateTime();
  xObs.clear();
  // Environment and state start from the configuration and are overwritten by the values in the
  // reply.
  tpAmb = ConfiguracoesCTe().WebServices().Ambiente();
  cUF = ConfiguracoesCTe().WebServices().UFCodigo();
}

// The letter case differs between layouts: 3.00 uses CteStatusServico and 4.00 uses
// CTeStatusServicoV4. FPServico is also the namespace of the SOAP elements, so it has to match
// exactly.
void TCTeStatusServico::DefinirServicoEAction() {
  FPServico = NameSpaceWsdl() + (Em400() ? "CTeStatusServicoV4" : "CteStatusServico");
  FPSoapAction = FPServico + "/cteStatusServicoCT";
}

// Layout 3.00 names the root consStatServCte and leaves the state to the SOAP header; 4.00 names
// it consStatServCTe and, having no header, carries the state inside the message.
void TCTeStatusServico::DefinirDadosMsg() {
  TConsStatServ cons(FPVersaoServico, std::string("xmlns=\"") + TZUZaCTe::kNameSpaceCTe + "\"",
                     Em400() ? "CTe" : "Cte", Em400());
  cons.tpAmb = ConfiguracoesCTe().WebServices().Ambiente();
  cons.cUF = ConfiguracoesCTe().WebServices().UFCodigo();
  AplicarOpcoesGerador(cons.Gerador.Opcoes);
  cons.GerarXML();
  FPDadosMsg = cons.Gerador.ArquivoFormatoXML;
}

bool TCTeStatusServico::TratarResposta() {
  // the reply element is read by the XML parser, which resolves its entities once
  FPRetWS = Trim(ConteudoElemento(FPRetornoWS, "cteStatusServicoCTResult"));
  ExigirRetorno();
  // The reply's root takes the same suffix as the request, so this choice must stay in step with
  // DefinirDadosMsg.
  TRetConsStatServ ret(Em400() ? "CTe" : "Cte");
  ret.Leitor.Arquivo = FPRetWS;
  ret.LerXml();
  versao = ret.versao;
  tpAmb = ret.tpAmb;
  verAplic = ret.verAplic;
  cStat = ret.cStat;
  xMotivo = ret.xMotivo;
  cUF = ret.cUF;
  dhRecbto = ret.dhRecbto;
  TMed = ret.tMed;
  dhRetorno = ret.dhRetorno;
  xObs = ret.xObs;
  // The line break is added even without an observation: a reply with only "Paralisado" gives
  // "Paralisado\r\n".
  FPMsg = xMotivo + "\r\n" + xObs;
  // The wait follows the reply's average time whatever the status code is: a tMed of 2 sets 2000.
  if (ConfiguracoesCTe().WebServices().AjustaAguardaConsultaRet())
    ConfiguracoesCTe().WebServices().SetAguardarConsultaRet(static_cast<unsigned>(TMed) * 1000);
  return cStat == 107 || cStat == 113;
}

std::string TCTeStatusServico::TextoErro(const std::exception& /*E*/) {
  return "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";
}

// =============================================================================================
// TCTeEnvioWebService

TCTeEnvioWebService::TCTeEnvioWebService(TZUZaCTe* AOwner) : TCTeWebService(AOwner) {
  Clear();
  // Set after Clear, which resets the status to idle.
  FPStatus = TStatusZUZaCTe::stCTeEnvioWebService;
}

// Drops only the version read from the last message; the caller's message, address and action
// stay, so the same request can be executed again.
void TCTeEnvioWebService::Clear() {
  TCTeWebService::Clear();
  FVersao.clear();
}

void TCTeEnvioWebService::PrepararServico() {
  TCTeWebService::PrepararServico();
  // the caller's message always goes with the header of its version
  FPHeaderElement = "cteCabecMsg";
}

// The service table is not consulted, so FPVersaoServico is not filled here; GerarVersaoDadosSoap
// therefore uses FVersao instead.
void TCTeEnvioWebService::DefinirURL() { FPURL = URLEnvio; }

// The action serves as the namespace of the header and body elements too.
void TCTeEnvioWebService::DefinirServicoEAction() {
  FPSoapAction = SoapActionEnvio;
  FPServico = SoapActionEnvio;
}

// Reads the versao attribute from the caller's text, so a message with versao 4.00 is sent under a
// header saying 4.00. The header's version is only right once this step has run.
void TCTeEnvioWebService::DefinirDadosMsg() {
  TLeitor l;
  l.Arquivo = XMLEnvio;
  l.Grupo = XMLEnvio;
  FVersao = l.rAtributo("versao");
  FPDadosMsg = XMLEnvio;
}

std::string TCTeEnvioWebService::GerarVersaoDadosSoap() {
  return "<versaoDados>" + FVersao + "</versaoDados>";
}

bool TCTeEnvioWebService::TratarResposta() {
  // A SOAP fault or an HTTP error never gets here: the transport raises them. An answer without
  // a body is no answer either.
  FPRetWS = Trim(ConteudoElemento(FPRetornoWS, "Body"));
  ExigirRetorno();
  return true;
}

std::string TCTeEnvioWebService::TextoErro(const std::exception& /*E*/) {
  return "WebService: " + FPServico + "\r\n- Inativo ou Inoperante tente novamente.";
}

// =============================================================================================
// TWebServices

TWebServices::TWebServices(TZUZaCTe* AOwner)
    : FZUZaCTe(AOwner),
      FStatusServico(std::make_unique<TCTeStatusServico>(AOwner)),
      FEnvioWebService(std::make_unique<TCTeEnvioWebService>(AOwner)),
      FEnviar(std::make_unique<TCTeRecepcao>(AOwner)),
      FRetorno(std::make_unique<TCTeRetRecepcao>(AOwner)),
      FRecibo(std::make_unique<TCTeRecibo>(AOwner)),
      FInutilizacao(std::make_unique<TCTeInutilizacao>(AOwner)),
      FConsultaCadastro(std::make_unique<TCTeConsultaCadastro>(AOwner)),
      FDistribuicaoDFe(std::make_unique<TDistribuicaoDFe>(AOwner)),
      FConsulta(std::make_unique<TCTeConsulta>(AOwner)),
      FEnvEvento(std::make_unique<TCTeEnvEvento>(AOwner, AOwner->EventoCTe())) {}

// Defined here because the header only forward-declares most of the owned classes, and unique_ptr
// needs the complete type to delete them.
TWebServices::~TWebServices() = default;

bool TWebServices::Envia(int64_t ALote, bool ASincrono) {
  return Envia(std::to_string(ALote), ASincrono);
}

// Returns true or raises; a false result from either call becomes an exception with that call's
// message.
bool TWebServices::Envia(const std::string& ALote, bool ASincrono) {
  // Both objects are cleared before the lot and mode are set, so a receipt or result of an earlier
  // sending cannot be taken for this one.
  FEnviar->Clear();
  FRetorno->Clear();
  FEnviar->SetLote(ALote);
  FEnviar->Sincrono = ASincrono;
  if (!FEnviar->Executar()) FZUZaCTe->GerarException(FEnviar->Msg());
  // A CT-e OS or GTV-e answers like a synchronous CT-e, whatever ASincrono said: there is no
  // receipt to poll.
  if ((ASincrono || !FEnviar->EmLote()) && (FEnviar->Recibo().empty() || FEnviar->cStat != 103))
    return true;
  // Reached by an asynchronous lot, and by a synchronous one answered with cStat 103 and a receipt
  // number. A synchronous answer of 100, or a 103 without a receipt, has already returned.
  FRetorno->SetRecibo(FEnviar->Recibo());
  if (!FRetorno->Executar()) FZUZaCTe->GerarException(FRetorno->Msg());
  return true;
}

bool TWebServices::EnviaOS(int64_t ALote) { return EnviaOS(std::to_string(ALote)); }

bool TWebServices::EnviaOS(const std::string& ALote) {
  FEnviar->Clear();
  // The receipt query is not run here; clearing it removes results left by an earlier sending.
  FRetorno->Clear();
  FEnviar->SetLote(ALote);
  if (!FEnviar->Executar()) FZUZaCTe->GerarException(FEnviar->Msg());
  return true;
}

void TWebServices::Inutiliza(const std::string& CNPJ, const std::string& AJustificativa, int Ano,
                             int Modelo, int Serie, int NumeroInicial, int NumeroFinal) {
  // Punctuation is stripped before the check, so a formatted CNPJ is accepted, and the check comes
  // before the shared voiding object is touched.
  const std::string digitos = SomenteNumeros(CNPJ);
  if (!CNPJValido(digitos)) FZUZaCTe->GerarException("CNPJ: " + digitos + ", inválido.");
  TCTeInutilizacao& inu = *FInutilizacao;
  inu.CNPJ = digitos;
  inu.Modelo = Modelo;
  inu.Serie = Serie;
  inu.Ano = Ano;
  inu.NumeroInicial = NumeroInicial;
  inu.NumeroFinal = NumeroFinal;
  // The setter rejects a bad justification by throwing; the text is raised again through the
  // component, like the other errors of this method.
  try {
    inu.SetJustificativa(AJustificativa);
  } catch (const std::exception& e) {
    FZUZaCTe->GerarException(e.what());
  }
  if (!inu.Executar()) FZUZaCTe->GerarException(inu.Msg());
}

}  // namespace cte
