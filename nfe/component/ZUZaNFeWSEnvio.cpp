/*
 * Turns three fields filled by the caller into the steps of the common call. The address and
 * action are copied as they stand, and the version is read from the message's own versao
 * attribute. DefinirDadosMsg must run before GerarVersaoDadosSoap, which uses the FVersao it sets.
 * The reply is cut down to its SOAP body and not interpreted further.
 */
#include "nfe/component/ZUZaNFeWSEnvio.h"

#include <cctype>

#include "dfe/xml/pcnLeitor.h"
#include "nfe/component/ZUZaNFe.h"
#include "platform/ZUZaUtil.h"

namespace {

std::string Minusculas(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The content of the first "soap:Body" element, the tag's letter case ignored.
std::string CorpoSoap(const std::string& xml) {
  // The lower-case copy has the same length as the original, so positions found in it can cut the
  // original text.
  const std::string baixo = Minusculas(xml);
  size_t a = baixo.find("<soap:body");
  if (a == std::string::npos) return "";
  size_t gt = baixo.find('>', a);
  // A self-closed body has no content and counts as missing.
  if (gt == std::string::npos || baixo[gt - 1] == '/') return "";
  size_t f = baixo.find("</soap:body>", gt);
  if (f == std::string::npos) return "";
  return xml.substr(gt + 1, f - gt - 1);
}

}  // namespace

TNFeEnvioWebService::TNFeEnvioWebService(TZUZaNFe* AOwner) : TNFeWebService(AOwner) { Clear(); }

void TNFeEnvioWebService::Clear() {
  TNFeWebService::Clear();
  FVersao.clear();
}

void TNFeEnvioWebService::DefinirURL() { FPURL = URLEnvio; }

void TNFeEnvioWebService::DefinirServicoEAction() {
  FPSoapAction = SoapActionEnvio;
  FPServico = SoapActionEnvio;
}

void TNFeEnvioWebService::DefinirDadosMsg() {
  TLeitor l;
  l.Arquivo = XMLEnvio;
  l.Grupo = XMLEnvio;
  FVersao = l.rAtributo("versao");
  FPDadosMsg = XMLEnvio;
}

std::string TNFeEnvioWebService::GerarVersaoDadosSoap() {
  return "<versaoDados>" + FVersao + "</versaoDados>";
}

bool TNFeEnvioWebService::TratarResposta() {
  FPRetWS = Trim(CorpoSoap(FPRetornoWS));
  ExigirRetorno();
  return true;
}

std::string TNFeEnvioWebService::TextoErro(const std::exception& /*E*/) {
  return "WebService: " + FPServico + "\r\n- Inativo ou Inoperante tente novamente.";
}
