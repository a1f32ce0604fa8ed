/*
 * Configures four ABRASF 2 providers, each a SOAP client paired with a provider class. A client
 * supplies the rows of its operations and the cleaning steps that make a reply fit the response
 * path of its row. A provider's DefinirConfiguracao adjusts the base's settings: what is signed,
 * the version, the namespaces and the schemas. Giss also changes the RPS tag before the base
 * builds a message, and swaps a namespace while a substitution runs. The function at the end ties
 * each provider class to its TnfseProvedor value.
 */
#include "nfse/providers/abrasf2descricao/Descricao.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"

// --- clients ---------------------------------------------------------------------------------

// The answer may come in CDATA or escaped: either becomes markup, one level.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceFuturize202::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::QuebrasDeLinha};
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceGestaoISS202::PassosLimpeza() const {
  // The unescape comes first: the declaration and the tags of an escaped inner document are plain
  // text until then, so the steps that look for them would find none.
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::EspacosEntreTags, TPassoLimpeza::QuebrasDeLinha};
}

namespace {

using enum TMetodo;

// The service model's operations with the answer under "return" then "outputXML".
const TLinhaOperacao kGiss[] = {
    {tmRecepcionar,
     {.Elemento = "nfse:RecepcionarLoteRpsRequest",
      .SoapAction = "http://nfse.abrasf.org.br/RecepcionarLoteRps",
      .Caminho = {"return", "outputXML", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "nfse:RecepcionarLoteRpsSincronoRequest",
      .SoapAction = "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono",
      .Caminho = {"return", "outputXML", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmConsultarLote,
     {.Elemento = "nfse:ConsultarLoteRpsRequest",
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarLoteRps",
      .Caminho = {"return", "outputXML", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "nfse:ConsultarNfsePorRpsRequest",
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarNfsePorRps",
      .Caminho = {"return", "outputXML", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "nfse:ConsultarNfsePorFaixaRequest",
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarNfsePorFaixa",
      .Caminho = {"return", "outputXML", "ConsultarNfsePorFaixaResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "nfse:ConsultarNfseServicoPrestadoRequest",
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarNfseServicoPrestado",
      .Caminho = {"return", "outputXML", "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "nfse:ConsultarNfseServicoTomadoRequest",
      .SoapAction = "http://nfse.abrasf.org.br/ConsultarNfseServicoTomado",
      .Caminho = {"return", "outputXML", "ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmGerar,
     {.Elemento = "nfse:GerarNfseRequest",
      .SoapAction = "http://nfse.abrasf.org.br/GerarNfse",
      .Caminho = {"return", "outputXML", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:CancelarNfseRequest",
      .SoapAction = "http://nfse.abrasf.org.br/CancelarNfse",
      .Caminho = {"return", "outputXML", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "nfse:SubstituirNfseRequest",
      .SoapAction = "http://nfse.abrasf.org.br/SubstituirNfse",
      .Caminho = {"return", "outputXML", "SubstituirNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfse.abrasf.org.br\""}}},
};

}  // namespace

// Takes the place of the shared ABRASF rows, as every path here has "return" above "outputXML".
// The span only points at kGiss, which has static storage, so it stays valid after the call.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceGiss204::Tabela() const { return kGiss; }

// An escaped answer in "outputXML" becomes markup, so the response path reaches it (without it
// the path would stop at "return" and the analysis find nothing).
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceGiss204::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape};
}

// The service model's rows but the range query's answer element.
void TRAZeROVaZWebserviceGovDigital200::AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const {
  // The path is replaced whole, so "outputXML" has to be repeated in it. Every other operation
  // keeps the shared row untouched.
  if (AMetodo == tmConsultarNFSePorFaixa)
    AOp.Caminho = {"outputXML", "ConsultarNfsePorFaixaResposta"};
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceGovDigital200::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::QuebrasDeLinha,
          TPassoLimpeza::PrefixosNamespace, TPassoLimpeza::SemDeclaracaoXml};
}

// --- providers (all but Futurize present the client certificate, as the base does) -----------

void TRAVeZAZaProviderFuturize202::DefinirConfiguracao() {
  // The base goes first so that the settings below have the last word.
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  // LoteRps is not among these flags, so signing the batch stays as the base left it; GestaoISS
  // turns it on.
  a.Rps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  // no client certificate on the connection
  ConfigGeral().UseCertificateHTTP = false;
  // The same "2.02" goes to DefinirVersao, to EsquemaABRASF and to GetSchemaPath. The first marks
  // the messages and their header, the other two pick the schema and its folder, so they must
  // change together or messages of one layout would be checked against another.
  abrasf2descricao::DefinirVersao(*this, "2.02");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.02"));
}

std::string TRAVeZAZaProviderFuturize202::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.02");
}

void TRAVeZAZaProviderGestaoISS202::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // Beyond what Futurize signs, this one also signs the batch, the RPS inside a substitution and
  // the substitution itself.
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe =
      true;
  abrasf2descricao::DefinirVersao(*this, "2.02");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.02"));
}

std::string TRAVeZAZaProviderGestaoISS202::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.02");
}

// GISS's own 2.04 package: one namespace per message on its host, the types under the prefix
// "tipos" in "tipos-v2_04.xsd", each message validated with its own file.
void TRAVeZAZaProviderGiss204::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  // Only the batch and the cancellation are turned on; the flags of the single RPS stay as the
  // base set them.
  a.LoteRps = a.CancelarNFSe = true;
  TConfigMsgDados& m = ConfigMsgDados();
  m.GerarPrestadorLoteRps = true;
  auto ns = [](const std::string& AMensagem) {
    return std::string(abrasf2descricao::kGiss) + AMensagem + "-v2_04.xsd";
  };
  // Has to equal PrefixoPadrao of TNFSeW_Giss204 and the prefix spelled out in RpsDaMensagem: with
  // another prefix the RPS would no longer be recognised there and would keep its prefixed tag.
  m.PrefixoTS = "tipos";
  m.XmlRps.xmlns = ns("tipos");
  m.LoteRps.xmlns = ns("enviar-lote-rps-envio");
  m.LoteRpsSincrono.xmlns = ns("enviar-lote-rps-sincrono-envio");
  m.GerarNFSe.xmlns = ns("gerar-nfse-envio");
  m.ConsultarLote.xmlns = ns("consultar-lote-rps-envio");
  m.ConsultarNFSeRps.xmlns = ns("consultar-nfse-rps-envio");
  m.ConsultarNFSePorFaixa.xmlns = ns("consultar-nfse-faixa-envio");
  m.ConsultarNFSeServicoPrestado.xmlns = ns("consultar-nfse-servico-prestado-envio");
  m.ConsultarNFSeServicoTomado.xmlns = ns("consultar-nfse-servico-tomado-envio");
  m.CancelarNFSe.xmlns = ns("cancelar-nfse-envio");
  // the package declares the substitution in the namespace of GerarNfse's reply
  m.SubstituirNFSe.xmlns = ns("gerar-nfse-resposta");
  TConfigWebServices& w = ConfigWebServices();
  // The versions are set before the header is built from them. DefinirVersao is not used because
  // it builds the header with an empty namespace, while this one needs the namespace of
  // "cabecalho".
  w.VersaoDados = w.VersaoAtrib = "2.04";
  m.DadosCabecalho = MontarDadosCabecalho(ns("cabecalho"));
  // Stays ahead of the names below: a single schema name set after them would take the place of
  // the message files.
  DefinirSchemaUnico("***");
  TConfigSchemas& s = ConfigSchemas();
  s.Recepcionar = "enviar-lote-rps-envio-v2_04.xsd";
  s.RecepcionarSincrono = "enviar-lote-rps-sincrono-envio-v2_04.xsd";
  s.GerarNFSe = "gerar-nfse-envio-v2_04.xsd";
  s.ConsultarLote = "consultar-lote-rps-envio-v2_04.xsd";
  s.ConsultarNFSeRps = "consultar-nfse-rps-envio-v2_04.xsd";
  s.ConsultarNFSePorFaixa = "consultar-nfse-faixa-envio-v2_04.xsd";
  s.ConsultarNFSeServicoPrestado = "consultar-nfse-servico-prestado-envio-v2_04.xsd";
  s.ConsultarNFSeServicoTomado = "consultar-nfse-servico-tomado-envio-v2_04.xsd";
  s.CancelarNFSe = "cancelar-nfse-envio-v2_04.xsd";
  // Here alone the file and the xmlns name different messages, for the reason given at the xmlns
  // above; the other rows use the same message name in both.
  s.SubstituirNFSe = "substituir-nfse-envio-v2_04.xsd";
  s.Validar = true;
}

namespace {

// The RPS of GerarNfseEnvio and of SubstituicaoNfse is an element of the message itself, not of
// the types namespace as in the batch's list.
std::string RpsDaMensagem(const std::string& AXml) {
  // Only the outer pair of tags changes; elements inside keep their "tipos" prefix. A text that
  // does not begin and end with exactly these tags, for example with a leading space or an
  // attribute on the opening tag, comes back unchanged.
  const std::string a = "<tipos:Rps>", f = "</tipos:Rps>";
  // Searching with rfind at position 0 is a test of the beginning only. The length test must
  // precede compare: a text holding just the 11-character opening tag would make size() - 12 wrap
  // round, and compare would throw std::out_of_range.
  if (AXml.rfind(a, 0) != 0 || AXml.size() < a.size() + f.size() ||
      AXml.compare(AXml.size() - f.size(), f.size(), f) != 0)
    return AXml;
  // The tags take 11 and 12 characters, so a text of 100 keeps the 77 that start at position 11.
  return "<Rps>" + AXml.substr(a.size(), AXml.size() - a.size() - f.size()) + "</Rps>";
}

}  // namespace

void TRAVeZAZaProviderGiss204::MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) {
  // Done before the base builds the message from P.Xml, while the RPS still stands alone and its
  // tag is the first thing in the text. In the other modes the RPS belongs to the batch's list and
  // must keep the types prefix.
  if (R.ModoEnvio == TmodoEnvio::meUnitario) P.Xml = RpsDaMensagem(P.Xml);
  TRAVeZAZaProviderABRASFv2::MontarMensagemEmite(R, P);
}

void TRAVeZAZaProviderGiss204::MontarMensagemSubstituiNFSe(TNFSeSubstituiNFSeResponse& R,
                                                           TNFSeParamsResponse& P) {
  // No sending mode to test here: a substitution's RPS is an element of the message in every case.
  P.Xml = RpsDaMensagem(P.Xml);
  TRAVeZAZaProviderABRASFv2::MontarMensagemSubstituiNFSe(R, P);
}

// Lends the substitution's namespace to the cancellation for the length of one call. The change is
// made in the provider's own configuration, so anything that reads CancelarNFSe meanwhile sees the
// borrowed value.
void TRAVeZAZaProviderGiss204::SubstituiNFSe() {
  TDocElement& canc = ConfigMsgDados().CancelarNFSe;
  // A guard whose destructor puts the namespace back on a normal return and also when an exception
  // leaves the base call. Without it, later cancellations would be built in the namespace of
  // "gerar-nfse-resposta" instead of "cancelar-nfse-envio".
  struct TRestaurar {
    TDocElement& E;
    std::string NameSpace;
    // E is a reference to the live setting and NameSpace a copy of its text. The copy is taken
    // when the guard is created, so the guard must stay above the assignment that changes xmlns,
    // or it would restore the borrowed value.
    ~TRestaurar() { E.xmlns = NameSpace; }
  } restaurar{canc, canc.xmlns};
  canc.xmlns = ConfigMsgDados().SubstituirNFSe.xmlns;
  TRAVeZAZaProviderABRASFv2::SubstituiNFSe();
}

void TRAVeZAZaProviderGovDigital200::DefinirConfiguracao() {
  // No version or header is set afterwards, so both remain those the base configured.
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  // SubstituirNFSe is left out: the RPS within a substitution is signed by this setting, while the
  // flag for the substitution itself stays as the base has it.
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  // No 2.00 package is shipped: its messages are not validated before they go.
  ConfigSchemas().Validar = false;
}

void RegistrarProvedoresDescricaoABRASF2() {
  // std::nullopt ties the class to no particular version, so one registration per provider is
  // enough. A provider that needs different classes by version registers each with its
  // TVersaoNFSe, as Etherium does.
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proFuturize, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderFuturize202>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proGestaoISS, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderGestaoISS202>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proGiss, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderGiss204>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proGovDigital, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderGovDigital200>);
}
