/*
 * Supplies what the NF-e web-service calls share, implements the service-status call, and holds
 * one long-lived object for each kind of call. A call resets itself in Clear, and its overridden
 * steps then choose the address and SOAP names, build the message, transmit it and read the reply
 * into fields. Those objects are reused, so the fields describe the latest call until they are
 * cleared or overwritten. PrepararServico and EncerrarServico bracket a call by saving and
 * restoring settings it may change.
 */
#include "nfe/component/ZUZaNFeWebServices.h"

#include <cstdio>
#include <cstdlib>

#include "dfe/xml/TimeZoneConf.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "dfe/xml/pcnConsStatServ.h"
#include "dfe/xml/pcnRetConsStatServ.h"
#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/ZUZaNFeWSAutorizacao.h"
#include "nfe/component/ZUZaNFeWSCadastro.h"
#include "nfe/component/ZUZaNFeWSDistribuicao.h"
#include "nfe/component/ZUZaNFeWSEnvio.h"
#include "nfe/component/ZUZaNFeWSEventos.h"
#include "nfe/component/internal/NFeWSTexto.h"
#include "platform/ZUZaUtil.h"
#include "platform/ZUZaValidador.h"

namespace {

using nfews::DataHoraTexto;
using nfews::kQuebra;
using nfews::Versao00;

}  // namespace

// =============================================================================================
// TNFeWebService

TNFeWebService::TNFeWebService(TZUZaNFe* AOwner)
    : TDFeWebService(AOwner), FPNFe(AOwner), FPConfiguracoesNFe(&AOwner->Configuracoes()) {
  FPLayout = TLayOut::LayNfeStatusServico;
}

// A derived Clear must call this first and set its own status and layout afterwards, as
// TNFeStatusServico does; in the opposite order stIdle would replace the call's status.
void TNFeWebService::Clear() {
  TDFeWebService::Clear();
  FPStatus = TStatusZUZaNFe::stIdle;
  // Every NF-e call presents the company's certificate.
  FPNFe->SSL().SetUseCertificateHTTP(true);
}

// Reads the model from the 21st and 22nd characters of the key, which follow state (2), year and
// month (4) and CNPJ (14). Only "55" and "65" are taken from there; a shorter key or another value
// falls back to the configured model.
TpcnModeloDF TNFeWebService::ModeloDFDaChave(const std::string& AChave) const {
  std::string k = Trim(AChave);
  if (k.size() >= 22) {
    std::string m = k.substr(20, 2);
    bool ok = false;
    TpcnModeloDF r = TextoParaModeloDF(ok, m);
    if (ok && (m == "55" || m == "65")) return r;
  }
  return FPConfiguracoesNFe->Geral().ModeloDF();
}

void TNFeWebService::PrepararServico() {
  TDFeWebService::PrepararServico();
  // Saved for EncerrarServico to put back. The header element has to be saved before the next
  // line, which clears it for version 4.00.
  FOldSSLType = FPNFe->SSL().SSLType();
  FOldHeaderElement = FPHeaderElement;
  if (FPConfiguracoesNFe->Geral().VersaoDF() == TpcnVersaoDF::ve400) FPHeaderElement.clear();
  FPNFe->SetStatus(FPStatus);
}

void TNFeWebService::DefinirURL() {
  // The objects are reused, so values from an earlier call must go first. DefinirServicoEActionNFe
  // keeps a service or action that is not empty, and a leftover would pass for one read from the
  // parameters.
  FPVersaoServico.clear();
  FPURL.clear();
  FPServico.clear();
  FPSoapAction.clear();
  double v = 0;
  FPNFe->LerServicoDeParams(FPLayout, v, FPURL, FPServico, FPSoapAction);
  FPVersaoServico = Versao00(v);
}

void TNFeWebService::DefinirServicoEActionNFe(const std::string& AServico4,
                                              const std::string& ASufixo4,
                                              const std::string& AServicoAntigo,
                                              const std::string& ASufixoAntigo) {
  // For 4.00, names read from the parameters win and only gaps are filled; for older versions both
  // are overwritten. With the status call's defaults the action becomes the namespace plus
  // "NFeStatusServico4/nfeStatusServicoNF". If the parameters give a service but no action, the
  // action is built on that service.
  if (FPConfiguracoesNFe->Geral().VersaoDF() == TpcnVersaoDF::ve400) {
    if (FPServico.empty()) FPServico = NameSpaceWsdl() + AServico4;
    if (FPSoapAction.empty()) FPSoapAction = FPServico + ASufixo4;
  } else {
    FPServico = NameSpaceWsdl() + AServicoAntigo;
    FPSoapAction = FPServico + ASufixoAntigo;
  }
}

void TNFeWebService::TransmitirEnvelope() {
  // NF-e (model 55) always go over HTTPS, even with a fiscal integrator linked.
  TZUZaIntegrador* integrador = FPNFe->Integrador();
  if (integrador && FPConfiguracoesNFe->Geral().ModeloDF() == TpcnModeloDF::moNFe) {
    // The integrator is unlinked just for this transmission. The catch block links it again before
    // rethrowing, otherwise one failed send would leave the component without it.
    FPNFe->SetIntegrador(nullptr);
    try {
      TDFeWebService::TransmitirEnvelope();
    } catch (...) {
      FPNFe->SetIntegrador(integrador);
      throw;
    }
    FPNFe->SetIntegrador(integrador);
    return;
  }
  TDFeWebService::TransmitirEnvelope();
}

void TNFeWebService::EncerrarServico() {
  FPNFe->SSL().SetSSLType(FOldSSLType);
  FPHeaderElement = FOldHeaderElement;
  FPNFe->SetStatus(TStatusZUZaNFe::stIdle);
}

std::string TNFeWebService::GerarVersaoDadosSoap() {
  if (FPVersaoServico.empty()) FPVersaoServico = FPNFe->LerVersaoDeParams(FPLayout);
  return "<versaoDados>" + FPVersaoServico + "</versaoDados>";
}

// The first listed element with non-blank content wins, so the order of names is a priority. If
// none matches, FPRetWS stays empty, and the caller has to deal with that.
void TNFeWebService::LocalizarRetorno(const std::vector<std::string>& Elementos) {
  FPRetWS.clear();
  for (const auto& e : Elementos) {
    std::string c = Trim(ConteudoElemento(FPRetornoWS, e));
    if (!c.empty()) {
      FPRetWS = c;
      break;
    }
  }
  // Some authorities send the reply escaped inside the result element.
  if (FPRetWS.rfind("&lt;", 0) == 0) FPRetWS = DecodificarEntidadesXML(FPRetWS);
}

// =============================================================================================
// TNFeStatusServico

TNFeStatusServico::TNFeStatusServico(TZUZaNFe* AOwner) : TNFeWebService(AOwner) {
  // The configuration is read at each call, not when the object is built, so a later change of
  // state or time zone takes effect.
  Agora = [this] {
    const TWebServicesConf& ws = ConfiguracoesNFe().WebServices();
    return DataHoraAtualDaSiglaUF(ws.UF(), ws.TimeZoneConf());
  };
  Clear();
}

void TNFeStatusServico::Clear() {
  TNFeWebService::Clear();
  FPStatus = TStatusZUZaNFe::stNFeStatusServico;
  FPLayout = TLayOut::LayNfeStatusServico;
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
  // Until a reply overwrites them, environment and state show the configured values.
  tpAmb = ConfiguracoesNFe().WebServices().Ambiente();
  cUF = ConfiguracoesNFe().WebServices().UFCodigo();
}

void TNFeStatusServico::DefinirServicoEAction() {
  const TConfiguracoesNFe& c = ConfiguracoesNFe();
  // The exception concerns only the older names: under 4.00 both branches pass the same service
  // and suffix.
  bool bahia310 = c.WebServices().UFCodigo() == 29 && c.Geral().VersaoDF() == TpcnVersaoDF::ve310 &&
                  c.Geral().ModeloDF() == TpcnModeloDF::moNFe &&
                  c.Geral().FormaEmissao() == TpcnTipoEmissao::teNormal;
  if (bahia310)
    DefinirServicoEActionNFe("NFeStatusServico4", "/nfeStatusServicoNF", "NfeStatusServico",
                             "/NfeStatusServicoNF");
  else
    DefinirServicoEActionNFe("NFeStatusServico4", "/nfeStatusServicoNF", "NfeStatusServico2", "");
}

void TNFeStatusServico::DefinirDadosMsg() {
  TConsStatServ cons(FPVersaoServico, std::string("xmlns=\"") + TZUZaNFe::kNameSpaceNFe + "\"", "",
                     true);
  // Taken from the configuration, not from the tpAmb and cUF fields, which hold what the last
  // reply said.
  cons.tpAmb = ConfiguracoesNFe().WebServices().Ambiente();
  cons.cUF = ConfiguracoesNFe().WebServices().UFCodigo();
  AplicarOpcoesGerador(cons.Gerador.Opcoes);
  cons.GerarXML();
  FPDadosMsg = cons.Gerador.ArquivoFormatoXML;
}

bool TNFeStatusServico::TratarResposta() {
  LocalizarRetorno({"nfeStatusServicoNF2Result", "NfeStatusServicoNFResult", "nfeResultMsg"});
  ExigirRetorno();

  TRetConsStatServ ret;
  ret.Leitor.Arquivo = FPRetWS;
  ret.LerXml();

  versao = ret.versao;
  tpAmb = ret.tpAmb;
  verAplic = ret.verAplic;
  cStat = ret.cStat;
  xMotivo = ret.xMotivo;
  cUF = ret.cUF;

  // The virtual authority's server has been seen answering an hour off outside summer time.
  dhRecbto = ret.dhRecbto;
  // An empty HostSVRS switches the correction off. Example: a reply stamped 11:00 when the state's
  // clock reads 10:02 is 58 minutes ahead, more than 50, so outside summer time it becomes 10:00.
  // A difference of exactly 50 is left alone.
  if (!HostSVRS.empty() && FPURL.find(HostSVRS) != std::string::npos && !ret.dhRecbto.IsZero()) {
    int64_t minutos = (ret.dhRecbto.Milliseconds() - Agora().Milliseconds()) / 60000;
    if (std::llabs(minutos) > 50 && !HorarioDeVeraoEmVigor(SiglaDoCodigoUF(cUF), ret.dhRecbto))
      dhRecbto = ret.dhRecbto.AddMinutes(-60);
  }

  TMed = ret.tMed;
  dhRetorno = ret.dhRetorno;
  xObs = ret.xObs;
  FPMsg = xMotivo + kQuebra + xObs;

  // With the option on, the reply's average time changes the shared configuration, not just this
  // call: a tMed of 2 sets the wait to 2000.
  if (ConfiguracoesNFe().WebServices().AjustaAguardaConsultaRet())
    ConfiguracoesNFe().WebServices().SetAguardarConsultaRet(static_cast<unsigned>(TMed) * 1000);

  // Any status but 107 gives false, yet the fields and FPMsg are already filled, so the caller can
  // still show the reason.
  return cStat == 107;
}

std::string TNFeStatusServico::TextoLog() {
  return "Versão Layout: " + versao + " " + kQuebra + "Ambiente: " + TipoAmbienteParaCodigo(tpAmb) +
         kQuebra + "Versão Aplicativo: " + verAplic + " " + kQuebra +
         "Status Código: " + std::to_string(cStat) + kQuebra + "Status Descrição: " + xMotivo +
         kQuebra + "UF: " + SiglaDoCodigoUF(cUF) + kQuebra +
         "Recebimento: " + DataHoraTexto(dhRecbto) + kQuebra +
         "Tempo Médio: " + std::to_string(TMed) + kQuebra + "Retorno: " + DataHoraTexto(dhRetorno) +
         kQuebra + "Observação: " + xObs + kQuebra;
}

std::string TNFeStatusServico::TextoErro(const std::exception& /*E*/) {
  return std::string("WebService Consulta Status serviço:") + kQuebra +
         "- Inativo ou Inoperante tente novamente.";
}

// =============================================================================================
// TWebServices

TWebServices::TWebServices(TZUZaNFe* AOwner)
    : FZUZaNFe(AOwner),
      FStatusServico(std::make_unique<TNFeStatusServico>(AOwner)),
      FEnviar(std::make_unique<TNFeRecepcao>(AOwner)),
      FRetorno(std::make_unique<TNFeRetRecepcao>(AOwner)),
      FRecibo(std::make_unique<TNFeRecibo>(AOwner)),
      FConsulta(std::make_unique<TNFeConsulta>(AOwner)) {
  FInutilizacao = std::make_unique<TNFeInutilizacao>(AOwner);
  // The event call is bound to the component's own event list, so that list must already exist
  // when this object is built.
  FEnvEvento = std::make_unique<TNFeEnvEvento>(AOwner, AOwner->EventoNFe());
  FDistribuicaoDFe = std::make_unique<TDistribuicaoDFe>(AOwner);
  FConsultaCadastro = std::make_unique<TNFeConsultaCadastro>(AOwner);
  FAdministrarCSCNFCe = std::make_unique<TAdministrarCSCNFCe>(AOwner);
  FEnvioWebService = std::make_unique<TNFeEnvioWebService>(AOwner);
}

TWebServices::~TWebServices() {
  // Released in the order they were built; left to the language, members would go in the reverse
  // of their declaration.
  FStatusServico.reset();
  FEnviar.reset();
  FRetorno.reset();
  FRecibo.reset();
  FConsulta.reset();
  FInutilizacao.reset();
  FEnvEvento.reset();
  FDistribuicaoDFe.reset();
  FConsultaCadastro.reset();
  FAdministrarCSCNFCe.reset();
  FEnvioWebService.reset();
}

bool TWebServices::Envia(int64_t ALote, bool ASincrono, bool AZipado) {
  return Envia(std::to_string(ALote), ASincrono, AZipado);
}

bool TWebServices::Envia(const std::string& ALote, bool ASincrono, bool AZipado) {
  // Both objects are cleared before the new lot is set, so results of an earlier lot cannot be
  // taken for this one's.
  FEnviar->Clear();
  FRetorno->Clear();
  FEnviar->SetLote(ALote);
  FEnviar->Sincrono = ASincrono;
  FEnviar->Zipado = AZipado;
  if (!FEnviar->Executar()) FZUZaNFe->GerarException(FEnviar->Msg());
  // A synchronous lot normally ends here. If the answer is 103 with a receipt number, the lot was
  // only received, and its result is fetched by receipt as for an asynchronous one.
  if (ASincrono && !(FEnviar->cStat == 103 && !FEnviar->Recibo().empty())) return true;
  FRetorno->SetRecibo(FEnviar->Recibo());
  if (!FRetorno->Executar()) FZUZaNFe->GerarException(FRetorno->Msg());
  return true;
}

void TWebServices::Inutiliza(const std::string& ACNPJ, const std::string& AJustificativa, int Ano,
                             int Modelo, int Serie, int NumeroInicial, int NumeroFinal) {
  std::string digitos = SomenteNumeros(ACNPJ);
  // The validators return an error text, so empty means valid. Length picks the rule after
  // punctuation is removed: "11.222.333/0001-81" has 14 digits and is checked as a CNPJ, while 11
  // or fewer are checked as a CPF.
  bool valido = digitos.size() > 11 ? ValidarCNPJ(digitos).empty() : ValidarCPF(digitos).empty();
  if (!valido) throw DEVUrIDeZiruzivez("CNPJ: " + digitos + ", inválido.");
  TNFeInutilizacao& inu = *FInutilizacao;
  inu.CNPJ = digitos;
  inu.Modelo = Modelo;
  inu.Serie = Serie;
  inu.Ano = Ano;
  inu.NumeroInicial = NumeroInicial;
  inu.NumeroFinal = NumeroFinal;
  // Raises for an empty or short text, so it has to come before Executar: nothing has been sent at
  // this point.
  inu.SetJustificativa(AJustificativa);
  if (!inu.Executar()) FZUZaNFe->GerarException(inu.Msg());
}
