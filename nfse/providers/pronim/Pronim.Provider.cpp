/*
 * Connects Pronim to the ABRASF providers: operation tables for the SOAP clients, the version
 * header, the schema folders and the registration of each version. A configuration method runs its
 * base first and then overrides the result, so the order of those calls decides which values
 * remain. The message text is kept without a namespace; validation swaps in a copy that declares
 * it and then puts the original text back. The 2.03 provider reuses the client, writer, reader and
 * validation of 2.02 and changes just its version-dependent settings.
 */
#include "nfse/providers/pronim/Pronim.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace pronim {

// Works on the text itself and does not parse or reformat it, so apart from the inserted attribute
// each byte stays as it was. The root must not already declare a default namespace, because a
// second xmlns on the same element would make the XML malformed.
std::string ComNameSpaceNaRaiz(const std::string& AXml, const std::string& ANameSpace) {
  // Finds the first "<" that opens an element, stepping over an XML declaration such as <?xml
  // version="1.0"?>, whose "<" is followed by "?".
  size_t i = AXml.find('<');
  while (i != std::string::npos && i + 1 < AXml.size() &&
         (AXml[i + 1] == '?' || AXml[i + 1] == '!'))
    i = AXml.find('<', i + 1);
  // Text with no element, the empty string included, comes back unchanged.
  if (i == std::string::npos) return AXml;
  // The root's name ends at a space (attributes follow), at "/" (empty element) or at ">" (content
  // follows), and the declaration goes in right there. With namespace "urn:x", <A Id="1"/> becomes
  // <A xmlns="urn:x" Id="1"/> and <A><B/></A> becomes <A xmlns="urn:x"><B/></A>.
  const size_t fim = AXml.find_first_of(" />", i + 1);
  if (fim == std::string::npos) return AXml;
  return AXml.substr(0, fim) + " xmlns=\"" + EscaparXml(ANameSpace) + "\"" + AXml.substr(fim);
}

namespace {

// The two versions are separate because 2.x writes them differently: "202" in the attribute and
// "2.02" in the element. Both are inserted without escaping, so they must be plain text. The "tem"
// prefix is not declared here; it resolves through the kTem declaration that each table row adds
// to the envelope.
std::string Cabecalho(const std::string& AVersao, const std::string& AVersaoDados) {
  return "<tem:cabecalho versao=\"" + AVersao + "\"><tem:versaoDados>" + AVersaoDados +
         "</tem:versaoDados></tem:cabecalho>";
}

// The ABRASF package of that folder of the schema root.
std::string PastaAbrasf(TRAZeROVaZProvider& AProvider, const std::string& APasta) {
  // A root of "Schemas" and a folder of "abrasf_v1.00" give "Schemas/abrasf_v1.00/", and a root
  // already ending in "/" gets no second one. A blank root adds no slash, which would make the
  // path absolute: the result is then the relative "abrasf_v1.00/".
  std::string raiz = Trim(AProvider.RAVeZAZa().Configuracoes().Arquivos().PathSchemas());
  if (!raiz.empty() && raiz.back() != '/') raiz += '/';
  return raiz + APasta + "/";
}

}  // namespace
}  // namespace pronim

// --- clients ---------------------------------------------------------------------------------

namespace {

using enum TMetodo;

// The envelope declares "tem"; the header goes in the SOAP Header.
const char* const kTem = "xmlns:tem=\"http://tempuri.org/\"";

// 1.00: the message escaped.
const TLinhaOperacao kPronim[] = {
    {tmRecepcionar,
     {.Elemento = "tem:RecepcionarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:xmlEnvio",
      .Tratamento = TTratamento::Escapado,
      .SoapAction = "http://tempuri.org/INFSEGeracao/RecepcionarLoteRps",
      .Caminho = {"RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"},
      .NameSpaces = {kTem},
      .CabecalhoNoHeaderSoap = true}},
    {tmConsultarSituacao,
     {.Elemento = "tem:ConsultarSituacaoLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:xmlEnvio",
      .Tratamento = TTratamento::Escapado,
      .SoapAction = "http://tempuri.org/INFSEConsultas/ConsultarSituacaoLoteRps",
      .Caminho = {"ConsultarSituacaoLoteRpsResult", "ConsultarSituacaoLoteRpsResposta"},
      .NameSpaces = {kTem},
      .CabecalhoNoHeaderSoap = true}},
    {tmConsultarLote,
     {.Elemento = "tem:ConsultarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:xmlEnvio",
      .Tratamento = TTratamento::Escapado,
      .SoapAction = "http://tempuri.org/INFSEConsultas/ConsultarLoteRps",
      .Caminho = {"ConsultarLoteRpsResult", "ConsultarLoteRpsResposta"},
      .NameSpaces = {kTem},
      .CabecalhoNoHeaderSoap = true}},
    {tmConsultarNFSePorRps,
     {.Elemento = "tem:ConsultarNfsePorRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:xmlEnvio",
      .Tratamento = TTratamento::Escapado,
      .SoapAction = "http://tempuri.org/INFSEConsultas/ConsultarNfsePorRps",
      .Caminho = {"ConsultarNfsePorRpsResult", "ConsultarNfseRpsResposta"},
      .NameSpaces = {kTem},
      .CabecalhoNoHeaderSoap = true}},
    {tmConsultarNFSe,
     {.Elemento = "tem:ConsultarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:xmlEnvio",
      .Tratamento = TTratamento::Escapado,
      .SoapAction = "http://tempuri.org/INFSEConsultas/ConsultarNfse",
      .Caminho = {"ConsultarNfseResult", "ConsultarNfseResposta"},
      .NameSpaces = {kTem},
      .CabecalhoNoHeaderSoap = true}},
    {tmCancelarNFSe,
     {.Elemento = "tem:CancelarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:xmlEnvio",
      .Tratamento = TTratamento::Escapado,
      .SoapAction = "http://tempuri.org/INFSEGeracao/CancelarNfse",
      .Caminho = {"CancelarNfseResult", "CancelarNfseResposta"},
      .NameSpaces = {kTem},
      .CabecalhoNoHeaderSoap = true}},
};

// 2.x: the message in CDATA.
const TLinhaOperacao kPronim202[] = {
    {tmRecepcionar,
     {.Elemento = "tem:RecepcionarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:xmlEnvio",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://tempuri.org/INFSEGeracao/RecepcionarLoteRps",
      .Caminho = {"RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"},
      .NameSpaces = {kTem},
      .CabecalhoNoHeaderSoap = true}},
    {tmRecepcionarSincrono,
     {.Elemento = "tem:EnviarLoteRpsSincrono",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:xmlEnvio",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://tempuri.org/INFSEGeracao/EnviarLoteRpsSincrono",
      .Caminho = {"EnviarLoteRpsSincronoResult", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {kTem},
      .CabecalhoNoHeaderSoap = true}},
    {tmGerar,
     {.Elemento = "tem:GerarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:xmlEnvio",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://tempuri.org/INFSEGeracao/GerarNfse",
      .Caminho = {"GerarNfseResponseResult", "GerarNfseResposta"},
      .NameSpaces = {kTem},
      .CabecalhoNoHeaderSoap = true}},
    {tmConsultarLote,
     {.Elemento = "tem:ConsultarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:xmlEnvio",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://tempuri.org/INFSEConsultas/ConsultarLoteRps",
      .Caminho = {"ConsultarLoteRpsResult", "ConsultarLoteRpsResposta"},
      .NameSpaces = {kTem},
      .CabecalhoNoHeaderSoap = true}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "tem:ConsultarNfsePorFaixa",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:xmlEnvio",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://tempuri.org/INFSEConsultas/ConsultarNfsePorFaixa",
      .Caminho = {"ConsultarNfseResult", "ConsultarNfseFaixaResposta"},
      .NameSpaces = {kTem},
      .CabecalhoNoHeaderSoap = true}},
    {tmConsultarNFSePorRps,
     {.Elemento = "tem:ConsultarNfsePorRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:xmlEnvio",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://tempuri.org/INFSEConsultas/ConsultarNfsePorRps",
      .Caminho = {"ConsultarNfsePorRpsResult", "ConsultarNfseRpsResposta"},
      .NameSpaces = {kTem},
      .CabecalhoNoHeaderSoap = true}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "tem:ConsultarNfseServicoPrestado",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:xmlEnvio",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://tempuri.org/INFSEConsultas/ConsultarNfseServicoPrestado",
      .Caminho = {"ConsultarNfseServicoPrestadoResult", "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {kTem},
      .CabecalhoNoHeaderSoap = true}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "tem:ConsultarNfseServicoTomado",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:xmlEnvio",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://tempuri.org/INFSEConsultas/ConsultarNfseServicoTomado",
      .Caminho = {"ConsultarNfseServicoTomadoResult", "ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {kTem},
      .CabecalhoNoHeaderSoap = true}},
    {tmCancelarNFSe,
     {.Elemento = "tem:CancelarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:xmlEnvio",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://tempuri.org/INFSEGeracao/CancelarNfse",
      .Caminho = {"CancelarNfseResult", "CancelarNfseResposta"},
      .NameSpaces = {kTem},
      .CabecalhoNoHeaderSoap = true}},
    {tmSubstituirNFSe,
     {.Elemento = "tem:SubstituirNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:xmlEnvio",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://tempuri.org/INFSEGeracao/SubstituirNfse",
      .Caminho = {"SubstituirNfseResult", "SubstituirNfseResposta"},
      .NameSpaces = {kTem},
      .CabecalhoNoHeaderSoap = true}},
};

}  // namespace

// The span points at a static array, so it stays valid after the call. This table has the batch
// status query and the general NFSe query, which the 2.x table lacks; it has no rows for
// synchronous sending, direct generation or substitution.
std::span<const TLinhaOperacao> TRAZeROVaZWebservicePronim::Tabela() const { return kPronim; }

// The text stays UTF-8: no step turns its bytes into another code page.
std::vector<TPassoLimpeza> TRAZeROVaZWebservicePronim::PassosLimpeza() const {
  // Unescaping is listed first because the reply's inner XML may arrive as "&lt;?xml ...", where
  // neither a declaration nor gaps between tags can be recognised until the markup is restored.
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::EspacosEntreTags};
}

// Also serves 2.03, whose provider inherits this client. The result names in the rows do not
// always follow the operation: GerarNfse answers in "GerarNfseResponseResult" and
// ConsultarNfsePorFaixa in "ConsultarNfseResult", so they cannot be derived from the element name.
std::span<const TLinhaOperacao> TRAZeROVaZWebservicePronim202::Tabela() const { return kPronim202; }

std::vector<TPassoLimpeza> TRAZeROVaZWebservicePronim202::PassosLimpeza() const {
  // Same sequence as in 1.00, with a line break step ahead of it.
  return {TPassoLimpeza::QuebrasDeLinha, TPassoLimpeza::DesfazerEscape,
          TPassoLimpeza::SemDeclaracaoXml, TPassoLimpeza::EspacosEntreTags};
}

// --- providers -------------------------------------------------------------------------------

void TRAVeZAZaProviderPronim::DefinirConfiguracao() {
  // The base must run first; called later, it could overwrite the settings made below.
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigAssinar().LoteRps = true;
  ConfigGeral().Identificador = "id";
  ConfigGeral().UseCertificateHTTP = false;
  DefinirNameSpaceUnico("");  // built and signed without it; the namespace only validates
  // Gives <tem:cabecalho versao="1.00"><tem:versaoDados>1.00</tem:versaoDados></tem:cabecalho>; in
  // this version both places carry the same text.
  ConfigMsgDados().DadosCabecalho = pronim::Cabecalho("1.00", "1.00");
}

std::string TRAVeZAZaProviderPronim::GetSchemaPath() {
  return pronim::PastaAbrasf(*this, "abrasf_v1.00");
}

// Wraps the base validation, which takes its text from the response object; that is why the
// namespace is put in there temporarily instead of being passed as an argument.
void TRAVeZAZaProviderPronim::ValidarEnvioXsd(TNFSeWebserviceResponse& Response, TMetodo aMetodo) {
  const std::string enviado = Response.ArquivoEnvio;
  Response.ArquivoEnvio = pronim::ComNameSpaceNaRaiz(enviado, kNameSpaceABRASFv1);
  TRAVeZAZaProviderABRASFv1::ValidarEnvioXsd(Response, aMetodo);
  // Puts back the exact text that was signed. Leaving the namespace in would change the canonical
  // form of the signed elements, and their digests would no longer match.
  Response.ArquivoEnvio = enviado;
}

void TRAVeZAZaProviderPronim202::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  // Besides the batch, 2.x signs the RPS of a direct generation and the cancellation.
  a.LoteRps = a.RpsGerarNFSe = a.CancelarNFSe = true;
  // This value also names the schema folder in GetSchemaPath, so it must match a folder that
  // exists under the schema root.
  ConfigWebServices().VersaoDados = "2.02";
  ConfigWebServices().VersaoAtrib = "202";
  DefinirNameSpaceUnico("");  // built and signed without it; the namespace only validates
  ConfigMsgDados().DadosCabecalho = pronim::Cabecalho("202", "2.02");
  // The file is looked for in the folder that VersaoDados selects, so the two have to change
  // together.
  DefinirSchemaUnico("nfse_v2_02.xsd");
}

std::string TRAVeZAZaProviderPronim202::GetSchemaPath() {
  // The version is read at call time, not fixed here: "2.02" gives "abrasf_v2.02/", and the 2.03
  // provider gets "abrasf_v2.03/" from this same method without an override.
  return pronim::PastaAbrasf(*this, "abrasf_v" + ConfigWebServices().VersaoDados);
}

void TRAVeZAZaProviderPronim202::ValidarEnvioXsd(TNFSeWebserviceResponse& Response,
                                                 TMetodo aMetodo) {
  const std::string enviado = Response.ArquivoEnvio;
  // Uses the 2.x namespace constant; the 1.00 one would not match the target namespace of these
  // schemas.
  Response.ArquivoEnvio = pronim::ComNameSpaceNaRaiz(enviado, kNameSpaceABRASFv2);
  TRAVeZAZaProviderABRASFv2::ValidarEnvioXsd(Response, aMetodo);
  // As in 1.00, the signed text returns to the response once the base is done, whatever result it
  // recorded.
  Response.ArquivoEnvio = enviado;
}

void TRAVeZAZaProviderPronim203::DefinirConfiguracao() {
  // Brings in the signing flags and the empty namespace, along with the 2.02 version values that
  // the lines below replace. Run after them, it would turn the provider back into 2.02.
  TRAVeZAZaProviderPronim202::DefinirConfiguracao();
  ConfigWebServices().VersaoDados = "2.03";
  ConfigWebServices().VersaoAtrib = "203";
  // The header was already built as text with the 2.02 numbers, so changing the version settings
  // does not update it; it has to be built again.
  ConfigMsgDados().DadosCabecalho = pronim::Cabecalho("203", "2.03");
  DefinirSchemaUnico("nfse_v2_03.xsd");
}

// Hands over factory functions, so no provider is created here. A new version needs its own entry,
// even when its class merely derives from an existing one as 2.03 does.
void RegistrarProvedoresPronim() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proPronim, TVersaoNFSe::ve100,
                                       CriarProvider<TRAVeZAZaProviderPronim>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proPronim, TVersaoNFSe::ve202,
                                       CriarProvider<TRAVeZAZaProviderPronim202>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proPronim, TVersaoNFSe::ve203,
                                       CriarProvider<TRAVeZAZaProviderPronim203>);
}
