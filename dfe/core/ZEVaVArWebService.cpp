#include "dfe/core/ZEVaVArWebService.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "dfe/core/TDFeSSLHttpClass.h"
#include "dfe/core/ZEVaVArSSL.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/core/internal/ZEVaVArTexto.h"
#include "dfe/xml/TimeZoneConf.h"
#include "platform/DateTime.h"
#include "platform/ZUZaUtil.h"

std::function<void(const std::string&)> TDFeWebService::ExibirMensagem;

namespace {

const char* kDeclaracaoUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

std::string ComUTF8(const std::string& xml) {
  if (zevavar_interno::DeclaraUTF8(xml)) return xml;
  std::string corpo = xml;
  size_t ini = corpo.find("<?xml");
  if (ini != std::string::npos) {
    size_t fim = corpo.find("?>", ini);
    if (fim != std::string::npos) corpo.erase(ini, fim + 2 - ini);
  }
  return kDeclaracaoUTF8 + zevavar_interno::ParaUTF8(corpo);
}

std::string Data(const TDateTime& d) {
  int a, m, dia;
  d.DecodeDate(a, m, dia);
  char buf[16];
  snprintf(buf, sizeof buf, "%02d/%02d/%04d", dia, m, a);
  return buf;
}

}  // namespace

TDFeWebService::TDFeWebService(TZEVaVAr* AOwner) : FPDFeOwner(AOwner) {
  if (AOwner) {
    FPConfiguracoes = &AOwner->Configuracoes();
    // The facade may have made its engine before the HTTP layer installed its factory.
    InstalarFabricaHttpDFe();
    TDFeSSL& ssl = AOwner->SSL();
    if (ssl.SSLHttpLib() != TSSLHttpLib::httpNone &&
        !dynamic_cast<TDFeSSLHttpClass*>(&ssl.SSLHttpClass())) {
      TSSLHttpLib lib = ssl.SSLHttpLib();
      ssl.SetSSLHttpLib(TSSLHttpLib::httpNone);
      ssl.SetSSLHttpLib(lib);
    }
  }
  FPSoapVersion = "soap12";
  FPHeaderElement = "nfeCabecMsg";
  FPBodyElement = "nfeDadosMsg";
  FPSoapEnvelopeAtributtes =
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"";
  FPValidateReturnCode = true;
  Clear();
}

void TDFeWebService::Clear() {
  FPDadosMsg.clear();
  FPRetornoWS.clear();
  FPRetWS.clear();
  FPMsg.clear();
}

bool TDFeWebService::UsaIntegrador() const {
  return FPDFeOwner && FPDFeOwner->Integrador() != nullptr;
}

// ------------------------------------------------------------------ the order of a call

bool TDFeWebService::Executar() {
  RegistrarLog("Inicio " + NomeClasse(), false);
  try {
    PrepararServico();
  } catch (const EZEVaVArException& e) {
    if (e.Tratado()) return false;
    throw;
  }
  bool resultado = false;
  try {
    DefinirDadosMsg();
    if (UsaIntegrador()) DefinirParametrosIntegrador();
    MontarEnvelopeSoap();
    GravarRequisicao();
    try {
      TransmitirEnvelope();
      try {
        resultado = TratarResposta();
      } catch (...) {
        RegistrarLog(TextoLog(), true);
        GravarRetorno();
        throw;
      }
      RegistrarLog(TextoLog(), true);
      GravarRetorno();
    } catch (const std::exception& E) {
      LevantarErro(TextoErro(E), E);
    }
  } catch (const EZEVaVArException& e) {
    EncerrarServico();
    if (e.Tratado()) return false;
    throw;
  } catch (...) {
    EncerrarServico();
    throw;
  }
  EncerrarServico();
  return resultado;
}

void TDFeWebService::RegistrarLog(const std::string& AMsg, bool Exibir) {
  if (AMsg.empty() || !FPDFeOwner) return;
  bool tratado = false;
  FPDFeOwner->FazerLog(AMsg, tratado);
  if (!tratado && Exibir && FPConfiguracoes && FPConfiguracoes->WebServices().Visualizar() &&
      ExibirMensagem) {
    ExibirMensagem(AMsg);
  }
}

void TDFeWebService::LevantarErro(const std::string& AMsg) {
  if (!FPDFeOwner) throw EZEVaVArException(AMsg);
  FPDFeOwner->GerarException(AMsg);
}

void TDFeWebService::LevantarErro(const std::string& AMsg, const std::exception& E) {
  if (!FPDFeOwner) throw EZEVaVArException(AMsg + "\r\n" + E.what());
  FPDFeOwner->GerarException(AMsg, E);
}

void TDFeWebService::PrepararServico() {
  Clear();
  DefinirURL();
  if (FPURL.empty()) LevantarErro("URL não definida para: " + NomeClasse());
  DefinirServicoEAction();
  if (FPServico.empty()) LevantarErro("Servico não definido para: " + NomeClasse());
  if (FPSoapAction.empty()) LevantarErro("SoapAction não definido para: " + NomeClasse());
  if (FPSoapAction == "*") FPSoapAction.clear();  // sent without a SOAP action
}

void TDFeWebService::DefinirServicoEAction() {
  FPServico.clear();
  FPSoapAction.clear();
  LevantarErro("DefinirServicoEAction não implementado para: " + NomeClasse());
}

void TDFeWebService::DefinirURL() {
  LevantarErro("DefinirURL não implementado para: " + NomeClasse());
}

void TDFeWebService::DefinirDadosMsg() {
  FPDadosMsg.clear();
  LevantarErro("DefinirDadosMsg não implementado para: " + NomeClasse());
}

void TDFeWebService::DefinirParametrosIntegrador() {
  // No fiscal integrator is part of this program; a linked one is refused when sending.
}

bool TDFeWebService::TratarResposta() {
  LevantarErro("TratarResposta não implementado para: " + NomeClasse());
  return false;
}

std::string TDFeWebService::GerarVersaoDadosSoap() {
  LevantarErro("GerarVersaoDadosSoap não implementado para: " + NomeClasse());
  return "";
}

std::string TDFeWebService::MontarElementoUF() {
  int uf = FPConfiguracoes ? FPConfiguracoes->WebServices().UFCodigo() : 0;
  return "<cUF>" + std::to_string(uf) + "</cUF>";
}

std::string TDFeWebService::MontarCabecalhoSoap() {
  return MontarElementoUF() + GerarVersaoDadosSoap();
}

std::string TDFeWebService::CarimboArquivo() {
  TDateTime d = TDateTime::Now();
  int a, m, dia, h, mi, s, ms;
  d.DecodeDate(a, m, dia);
  d.DecodeTime(h, mi, s, ms);
  char buf[32];
  snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", a, m, dia, h, mi, s);
  return buf;
}

std::string TDFeWebService::NameSpaceWsdl() {
  return (FPDFeOwner ? FPDFeOwner->GetNameSpaceURI() : "") + "/wsdl/";
}

void TDFeWebService::MontarEnvelopeSoap() {
  const std::string& P = FPSoapVersion;
  std::string e = "<" + P + ":Envelope " + FPSoapEnvelopeAtributtes + ">";
  if (!FPHeaderElement.empty()) {
    e += "<" + P + ":Header><" + FPHeaderElement + " xmlns=\"" + FPServico + "\">" +
         MontarCabecalhoSoap() + "</" + FPHeaderElement + "></" + P + ":Header>";
  }
  e += "<" + P + ":Body><" + FPBodyElement + " xmlns=\"" + FPServico + "\">" + FPDadosMsg + "</" +
       FPBodyElement + "></" + P + ":Body></" + P + ":Envelope>";
  FPEnvelopeSoap = e;
}

void TDFeWebService::GravarRequisicao() {
  if (FPArqEnv.empty() || !FPDFeOwner || !FPConfiguracoes) return;
  std::string s = CarimboArquivo();
  if (FPConfiguracoes->Geral().Salvar()) {
    FPDFeOwner->Gravar(s + "-" + FPArqEnv + ".xml", FPDadosMsg, "",
                       ContemAssinaturaXml(FPDadosMsg));
  }
  if (FPConfiguracoes->WebServices().Salvar()) {
    FPDFeOwner->Gravar(s + "-" + FPArqEnv + "-soap.xml", FPEnvelopeSoap, "",
                       ContemAssinaturaXml(FPEnvelopeSoap));
  }
}

void TDFeWebService::GravarRetorno() {
  if (FPArqResp.empty() || !FPDFeOwner || !FPConfiguracoes) return;
  std::string s = CarimboArquivo();
  if (FPConfiguracoes->Geral().Salvar()) {
    FPDFeOwner->Gravar(s + "-" + FPArqResp + ".xml", FPRetWS, "", true);
  }
  if (FPConfiguracoes->WebServices().Salvar()) {
    FPDFeOwner->Gravar(s + "-" + FPArqResp + "-soap.xml", FPRetornoWS, "", true);
  }
}

void TDFeWebService::TransmitirEnvelope() {
  FPRetWS.clear();
  FPRetornoWS.clear();
  if (!FPDFeOwner) throw EZEVaVArException("Erro ao Transmitir");
  TDFeSSL& ssl = FPDFeOwner->SSL();

  // Nothing goes out under a certificate that has expired, whichever source it came from.
  const TCertificadosConf& c = FPConfiguracoes->Certificados();
  bool temFonte = !c.NumeroSerie().empty() || !c.DadosPFX().empty() || !c.ArquivoPFX().empty() ||
                  !c.URLPFX().empty();
  if (temFonte && c.VerificarValidade()) {
    TDateTime venc = ssl.CertDataVenc();
    if (venc < TDateTime::Now()) {
      throw EZEVaVArException("Data de Validade do Certificado já expirou: " + Data(venc));
    }
  }

  std::string envelope = FPEnvelopeSoap;
  if ((FPMimeType.empty() || Minusculas(FPMimeType).find("xml") != std::string::npos) &&
      !envelope.empty() && !ContemAssinaturaXml(envelope)) {
    envelope = ComUTF8(envelope);  // a signed envelope keeps its signed bytes untouched
  }

  int tentativas = 0;
  bool retentar;
  do {
    retentar = false;
    bool tratado = false;
    FPRetWS.clear();
    FPRetornoWS.clear();
    int httpCode = 0, internalCode = 0;
    try {
      if (FPDFeOwner->OnTransmit) {
        FPDFeOwner->OnTransmit(envelope, FPURL, FPSoapAction, FPMimeType, FPRetornoWS, httpCode,
                               internalCode);
        if (internalCode != 0) throw EZEVaVArException("Erro ao Transmitir");
      } else if (UsaIntegrador()) {
        throw EZEVaVArException("Resposta do Integrador inválida");
      } else {
        try {
          FPRetornoWS = ssl.Enviar(envelope, FPURL, FPSoapAction, FPMimeType, FPAuthorizationHeader,
                                   FPValidateReturnCode);
        } catch (...) {
          httpCode = ssl.HTTPResultCode();
          internalCode = ssl.InternalErrorCode();
          throw;
        }
        httpCode = ssl.HTTPResultCode();
        internalCode = ssl.InternalErrorCode();
      }
    } catch (const std::exception&) {
      if (!FPDFeOwner->OnTransmitError) throw;
      FPDFeOwner->OnTransmitError(httpCode, internalCode, FPURL, envelope, FPSoapAction, retentar,
                                  tratado);
      if (!retentar && !tratado) throw;
      if (retentar) {
        if (++tentativas > MaxRetentativas) throw;
        if (IntervaloRetentativas > 0) {
          std::this_thread::sleep_for(std::chrono::milliseconds(IntervaloRetentativas));
        }
      }
    }
  } while (retentar);
}

void TDFeWebService::ExigirRetorno() {
  if (FPRetWS.empty()) {
    std::string m = "Erro ao obter resposta do webservice.";
    if (!FPRetornoWS.empty()) m += "\r\n" + FPRetornoWS;
    throw EZEVaVArException(m);
  }
}

void TDFeWebService::AssinarDadosMsg(const std::string& ConteudoXML, const std::string& docElement,
                                     const std::string& infElement, const std::string& MsgErro,
                                     const std::string& SignatureNode,
                                     const std::string& SelectionNamespaces,
                                     const std::string& IdSignature) {
  try {
    FPDadosMsg = FPDFeOwner->SSL().Assinar(ConteudoXML, docElement, infElement, SignatureNode,
                                           SelectionNamespaces, IdSignature, "");
  } catch (const std::exception& E) {
    LevantarErro(MsgErro + (MsgErro.empty() ? "" : "\r\n") + E.what());
  }
}

void TDFeWebService::AplicarOpcoesGerador(TGeradorOpcoes& AOpcoes) {
  if (!FPConfiguracoes) return;
  const TGeralConf& g = FPConfiguracoes->Geral();
  AOpcoes.FormatoAlerta = g.FormatoAlerta();
  AOpcoes.RetirarAcentos = g.RetirarAcentos();
  AOpcoes.RetirarEspacos = g.RetirarEspacos();
  AOpcoes.IdentarXML = g.IdentarXML();
  // The time-zone settings of the generating thread take the component's.
  InstanciaTimeZoneConf().Assign(FPConfiguracoes->WebServices().TimeZoneConf());
  AOpcoes.QuebraLinha = FPConfiguracoes->WebServices().QuebradeLinha();
}
