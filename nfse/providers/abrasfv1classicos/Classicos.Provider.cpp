/*
 * Connects six municipal NFS-e services to the ABRASF 1.x base, each with a SOAP client and a
 * provider, and Tinus with a second provider for 1.02. A client is mostly data: Tabela returns
 * rows that tie a TMetodo to its operation, its parts and the path down to the ABRASF reply, and
 * PassosLimpeza lists how the reply is cleaned. A provider runs the base configuration first and
 * then overrides namespaces, signing and schemas. Tinus also rewrites the message after it is
 * built and reverses that for validation. The registration function at the end must run before the
 * manager is asked for these providers.
 */
#include "nfse/providers/abrasfv1classicos/Classicos.Provider.h"

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "platform/ZUZaUtil.h"

namespace classicos {
namespace {

// Gives a declaration in the form the NameSpaces entries of the tables have: prefix tin and
// namespace N give xmlns:tin="N". ANs goes in as it is, so it must not hold a double quote.
std::string Declaracao(const std::string& APrefixo, const std::string& ANs) {
  return "xmlns:" + APrefixo + "=\"" + ANs + "\"";
}

// The document element of each message in Tinus 1.00.
struct TNomeArg {
  TMetodo Metodo;
  const char* Nome;
};
// Read in both directions: the MontarPedido methods of Tinus rename Nome to Arg, and
// ValidarEnvioXsd renames Arg back to Nome. Each Nome must equal the name NomesDosDocumentos gives
// the same service, because the message is built with that one and searched for this one; on a
// mismatch the tags would stay as built. A method without a row is not renamed.
constexpr TNomeArg kNomesArg[] = {
    {TMetodo::tmRecepcionar, "EnviarLoteRpsEnvio"},
    {TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRpsEnvio"},
    {TMetodo::tmConsultarLote, "ConsultarLoteRpsEnvio"},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNfseRpsEnvio"},
    {TMetodo::tmConsultarNFSe, "ConsultarNfseEnvio"},
    {TMetodo::tmCancelarNFSe, "CancelarNfseEnvio"},
};

// Start and end tags of ADe renamed to APara (a name that only begins with ADe is kept).
std::string RenomearElemento(std::string AXml, const std::string& ADe, const std::string& APara) {
  // The character after the name ends the match: a space when attributes follow, > for a plain
  // tag, / for an empty element. So with ADe as ConsultarNfseEnvio, a tag ConsultarNfseEnvioX does
  // not match and stays. A name followed directly by a tab or a line break does not match either.
  for (const char* fim : {" ", ">", "/"}) {
    // The name must follow the opening bracket directly, so a prefixed tag is found only when ADe
    // carries the prefix, as in p:Pedido. This works on the text and not on a parsed tree, so
    // depth plays no part: an inner element of the same name is renamed as well.
    AXml = SubstituirTexto(AXml, "<" + ADe + fim, "<" + APara + fim);
    AXml = SubstituirTexto(AXml, "</" + ADe + fim, "</" + APara + fim);
  }
  return AXml;
}

}  // namespace
}  // namespace classicos

using classicos::Declaracao;

// --- clients ---------------------------------------------------------------------------------

namespace {

using enum TMetodo;

// ISSSalvador: the message as CDATA in a part of its own name; no cancellation.
const TLinhaOperacao kISSSalvador[] = {
    {tmRecepcionar,
     {.Elemento = "tem:EnviarLoteRPS",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:loteXML",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://tempuri.org/IEnvioLoteRPS/EnviarLoteRPS",
      .Caminho = {"EnviarLoteRPSResult", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\""}}},
    {tmConsultarLote,
     {.Elemento = "tem:ConsultarLoteRPS",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:loteXML",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://tempuri.org/IConsultaLoteRPS/ConsultarLoteRPS",
      .Caminho = {"ConsultarLoteRPSResult", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\""}}},
    {tmConsultarSituacao,
     {.Elemento = "tem:ConsultarSituacaoLoteRPS",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:loteXML",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://tempuri.org/IConsultaSituacaoLoteRPS/ConsultarSituacaoLoteRPS",
      .Caminho = {"ConsultarSituacaoLoteRPSResult", "ConsultarSituacaoLoteRpsResposta"},
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "tem:ConsultarNfseRPS",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:consultaxml",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://tempuri.org/IConsultaNfseRPS/ConsultarNfseRPS",
      .Caminho = {"ConsultarNfseRPSResult", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\""}}},
    {tmConsultarNFSe,
     {.Elemento = "tem:ConsultarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:consultaxml",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://tempuri.org/IConsultaNfse/ConsultarNfse",
      .Caminho = {"ConsultarNfseResult", "ConsultarNfseResposta"},
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\""}}},
};

// ISSSJP: the operations are under the prefix nfse, and nfse is what the envelope declares.
const TLinhaOperacao kISSSJP[] = {
    {tmRecepcionar,
     {.Elemento = "nfse:nfse_RecepcionarLoteRpsV3",
      .ParteCabecalho = "arg0",
      .ParteDados = "arg1",
      .SoapAction = "RecepcionarLoteRpsV3",
      .Caminho = {"return", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfe.sjp.pr.gov.br\""}}},
    {tmConsultarLote,
     {.Elemento = "nfse:nfse_ConsultarLoteRpsV3",
      .ParteCabecalho = "arg0",
      .ParteDados = "arg1",
      .SoapAction = "ConsultarLoteRpsV3",
      .Caminho = {"return", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfe.sjp.pr.gov.br\""}}},
    {tmConsultarSituacao,
     {.Elemento = "nfse:nfse_ConsultarSituacaoLoteRpsV3",
      .ParteCabecalho = "arg0",
      .ParteDados = "arg1",
      .SoapAction = "ConsultarSituacaoLoteRpsV3",
      .Caminho = {"return", "ConsultarSituacaoLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfe.sjp.pr.gov.br\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "nfse:nfse_ConsultarNfsePorRpsV3",
      .ParteCabecalho = "arg0",
      .ParteDados = "arg1",
      .SoapAction = "ConsultarNfsePorRpsV3",
      .Caminho = {"return", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfe.sjp.pr.gov.br\""}}},
    {tmConsultarNFSe,
     {.Elemento = "nfse:nfse_ConsultarNfseV3",
      .ParteCabecalho = "arg0",
      .ParteDados = "arg1",
      .SoapAction = "ConsultarNfseV3",
      .Caminho = {"return", "ConsultarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfe.sjp.pr.gov.br\""}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:nfse_CancelarNfseV3",
      .ParteCabecalho = "arg0",
      .ParteDados = "arg1",
      .SoapAction = "CancelarNfseV3",
      .Caminho = {"return", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://nfe.sjp.pr.gov.br\""}}},
};

// Lexsom: the message as is in "xml", in the service's default namespace.
const TLinhaOperacao kLexsom[] = {
    {tmRecepcionar,
     {.Elemento = "RecebeLoteRPS",
      .Declaracao = " xmlns=\"http://tempuri.org/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://tempuri.org/RecebeLoteRPS",
      .Caminho = {"RecebeLoteRPSResult", "EnviarLoteRpsResposta"}}},
    {tmConsultarLote,
     {.Elemento = "ConsultarLoteRPS",
      .Declaracao = " xmlns=\"http://tempuri.org/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://tempuri.org/ConsultarLoteRPS",
      .Caminho = {"ConsultarLoteRPSResult", "ConsultarLoteRpsResposta"}}},
    {tmConsultarSituacao,
     {.Elemento = "ConsultarSituacaoLoteRPS",
      .Declaracao = " xmlns=\"http://tempuri.org/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://tempuri.org/ConsultarSituacaoLoteRPS",
      .Caminho = {"ConsultarSituacaoLoteRPSResult", "ConsultarSituacaoLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ConsultarNFSEPorRPS",
      .Declaracao = " xmlns=\"http://tempuri.org/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://tempuri.org/ConsultarNFSEPorRPS",
      .Caminho = {"ConsultarNFSEPorRPSResult", "ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSe,
     {.Elemento = "ConsultaNFSE",
      .Declaracao = " xmlns=\"http://tempuri.org/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://tempuri.org/ConsultaNFSE",
      .Caminho = {"ConsultaNFSEResult", "ConsultarNfseResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "CancelamentoNFSE",
      .Declaracao = " xmlns=\"http://tempuri.org/\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://tempuri.org/CancelamentoNFSE",
      .Caminho = {"CancelamentoNFSEResult", "CancelarNfseResposta"}}},
};

// MetropolisWeb: "<end:Op><OpRequest><nfseCabecMsg>...</nfseCabecMsg><nfseDadosMsg>...
// </nfseDadosMsg></OpRequest></end:Op>", both parts escaped.
const TLinhaOperacao kMetropolisWeb[] = {
    {tmRecepcionar,
     {.Elemento = "end:RecepcionarLoteRps",
      .Envoltorio = "RecepcionarLoteRpsRequest",
      .Caminho = {"RecepcionarLoteRpsResponse", "outputXML", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:end=\"http://endpoint.metropolisweb.com.br/\""}}},
    {tmConsultarLote,
     {.Elemento = "end:ConsultarLoteRps",
      .Envoltorio = "ConsultarLoteRpsRequest",
      .Caminho = {"ConsultarLoteRpsResponse", "outputXML", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:end=\"http://endpoint.metropolisweb.com.br/\""}}},
    {tmConsultarSituacao,
     {.Elemento = "end:ConsultarSituacaoLoteRps",
      .Envoltorio = "ConsultarSituacaoLoteRpsRequest",
      .Caminho = {"ConsultarSituacaoLoteRpsResponse", "outputXML",
                  "ConsultarSituacaoLoteRpsResposta"},
      .NameSpaces = {"xmlns:end=\"http://endpoint.metropolisweb.com.br/\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "end:ConsultarNfsePorRps",
      .Envoltorio = "ConsultarNfsePorRpsRequest",
      .Caminho = {"ConsultarNfsePorRpsResponse", "outputXML", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:end=\"http://endpoint.metropolisweb.com.br/\""}}},
    {tmConsultarNFSe,
     {.Elemento = "end:ConsultarNfse",
      .Envoltorio = "ConsultarNfseRequest",
      .Caminho = {"ConsultarNfseResponse", "outputXML", "ConsultarNfseResposta"},
      .NameSpaces = {"xmlns:end=\"http://endpoint.metropolisweb.com.br/\""}}},
    {tmCancelarNFSe,
     {.Elemento = "end:CancelarNfse",
      .Envoltorio = "CancelarNfseRequest",
      .Caminho = {"CancelarNfseResponse", "outputXML", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:end=\"http://endpoint.metropolisweb.com.br/\""}}},
};

// SpeedGov: header and data parts "header" and "parameters", escaped; no SOAPAction.
const TLinhaOperacao kSpeedGov[] = {
    {tmRecepcionar,
     {.Elemento = "nfse:RecepcionarLoteRps",
      .ParteCabecalho = "header",
      .ParteDados = "parameters",
      .Caminho = {"return", "RecepcionarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\""}}},
    {tmConsultarLote,
     {.Elemento = "nfse:ConsultarLoteRps",
      .ParteCabecalho = "header",
      .ParteDados = "parameters",
      .Caminho = {"return", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\""}}},
    {tmConsultarSituacao,
     {.Elemento = "nfse:ConsultarSituacaoLoteRps",
      .ParteCabecalho = "header",
      .ParteDados = "parameters",
      .Caminho = {"return", "ConsultarSituacaoLoteRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "nfse:ConsultarNfsePorRps",
      .ParteCabecalho = "header",
      .ParteDados = "parameters",
      .Caminho = {"return", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\""}}},
    {tmConsultarNFSe,
     {.Elemento = "nfse:ConsultarNfse",
      .ParteCabecalho = "header",
      .ParteDados = "parameters",
      .Caminho = {"return", "ConsultarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\""}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:CancelarNfse",
      .ParteCabecalho = "header",
      .ParteDados = "parameters",
      .Caminho = {"return", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:nfse=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\""}}},
};

// Tinus 1.00 and 1.01: the message bare inside the operation; the result element holds the
// ABRASF reply, so the path goes on to it. The action always names the production host; the
// envelope, the environment's (AjustarLinha).
const TLinhaOperacao kTinus[] = {
    {tmRecepcionar,
     {.Elemento = "tin:RecepcionarLoteRps",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://www.tinus.com.br/WSNFSE.RecepcionarLoteRps.RecepcionarLoteRps",
      .Caminho = {"RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:tin=\"http://www.tinus.com.br\""}}},
    {tmConsultarLote,
     {.Elemento = "tin:ConsultarLoteRps",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://www.tinus.com.br/WSNFSE.ConsultarLoteRps.ConsultarLoteRps",
      .Caminho = {"ConsultarLoteRpsResult", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:tin=\"http://www.tinus.com.br\""}}},
    {tmConsultarSituacao,
     {.Elemento = "tin:ConsultarSituacaoLoteRps",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction =
          "http://www.tinus.com.br/WSNFSE.ConsultarSituacaoLoteRps.ConsultarSituacaoLoteRps",
      .Caminho = {"ConsultarSituacaoLoteRpsResult", "ConsultarSituacaoLoteRpsResposta"},
      .NameSpaces = {"xmlns:tin=\"http://www.tinus.com.br\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "tin:ConsultarNfsePorRps",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://www.tinus.com.br/WSNFSE.ConsultarNfsePorRps.ConsultarNfsePorRps",
      .Caminho = {"ConsultarNfsePorRpsResult", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:tin=\"http://www.tinus.com.br\""}}},
    {tmConsultarNFSe,
     {.Elemento = "tin:ConsultarNfse",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://www.tinus.com.br/WSNFSE.ConsultarNfse.ConsultarNfse",
      .Caminho = {"ConsultarNfseResult", "ConsultarNfseResposta"},
      .NameSpaces = {"xmlns:tin=\"http://www.tinus.com.br\""}}},
    {tmCancelarNFSe,
     {.Elemento = "tin:CancelarNfse",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://www.tinus.com.br/WSNFSE.CancelarNfse.CancelarNfse",
      .Caminho = {"CancelarNfseResult", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:tin=\"http://www.tinus.com.br\""}}},
};

// Tinus 1.02: the same operations in the ABRASF 2 namespace, in either environment.
const TLinhaOperacao kTinus102[] = {
    {tmRecepcionar,
     {.Elemento = "tin:RecepcionarLoteRps",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction =
          "http://www.abrasf.org.br/nfse.xsd/WSNFSE.RecepcionarLoteRps.RecepcionarLoteRps",
      .Caminho = {"RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:tin=\"http://www.abrasf.org.br/nfse.xsd\""}}},
    {tmConsultarLote,
     {.Elemento = "tin:ConsultarLoteRps",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://www.abrasf.org.br/nfse.xsd/WSNFSE.ConsultarLoteRps.ConsultarLoteRps",
      .Caminho = {"ConsultarLoteRpsResult", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:tin=\"http://www.abrasf.org.br/nfse.xsd\""}}},
    {tmConsultarSituacao,
     {.Elemento = "tin:ConsultarSituacaoLoteRps",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://www.abrasf.org.br/nfse.xsd/"
                    "WSNFSE.ConsultarSituacaoLoteRps.ConsultarSituacaoLoteRps",
      .Caminho = {"ConsultarSituacaoLoteRpsResult", "ConsultarSituacaoLoteRpsResposta"},
      .NameSpaces = {"xmlns:tin=\"http://www.abrasf.org.br/nfse.xsd\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "tin:ConsultarNfsePorRps",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction =
          "http://www.abrasf.org.br/nfse.xsd/WSNFSE.ConsultarNfsePorRps.ConsultarNfsePorRps",
      .Caminho = {"ConsultarNfsePorRpsResult", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:tin=\"http://www.abrasf.org.br/nfse.xsd\""}}},
    {tmConsultarNFSe,
     {.Elemento = "tin:ConsultarNfse",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://www.abrasf.org.br/nfse.xsd/WSNFSE.ConsultarNfse.ConsultarNfse",
      .Caminho = {"ConsultarNfseResult", "ConsultarNfseResposta"},
      .NameSpaces = {"xmlns:tin=\"http://www.abrasf.org.br/nfse.xsd\""}}},
    {tmCancelarNFSe,
     {.Elemento = "tin:CancelarNfse",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://www.abrasf.org.br/nfse.xsd/WSNFSE.CancelarNfse.CancelarNfse",
      .Caminho = {"CancelarNfseResult", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:tin=\"http://www.abrasf.org.br/nfse.xsd\""}}},
};

bool Tinus102(const TConfiguracoesNFSe* AConfiguracoes) {
  return AConfiguracoes && AConfiguracoes->Geral().Versao() == TVersaoNFSe::ve102;
}

}  // namespace

// The rows have static storage, so the span stays valid after the return, here and in the other
// clients. There are five rows and none for tmCancelarNFSe; the provider answers a cancellation
// with an error instead of building a message. The two NFS-e queries pass their data in
// tem:consultaxml, the other three operations in tem:loteXML.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceISSSalvador::Tabela() const {
  return kISSSalvador;
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceISSSalvador::PassosLimpeza() const {
  // Once unescaped, the ABRASF reply inside the result element is markup, and the second name of
  // Caminho can be found as an element.
  return {TPassoLimpeza::DesfazerEscape};
}

// The rows set neither Forma nor Tratamento, so both keep the defaults of their type, and changing
// those defaults would change this envelope. The header travels in arg0 and the message in arg1.
// The query by RPS is called ConsultarNfsePorRpsV3, but its reply is ConsultarNfseRpsResposta,
// without "Por"; the path has to follow the reply.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceISSSJP::Tabela() const { return kISSSJP; }

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceISSSJP::PassosLimpeza() const {
  // Unescaping heads the list because the other three steps deal with markup: a declaration, a gap
  // between tags or a prefix cannot be recognised while the tags are still escaped. The paths in
  // kISSSJP are written without prefixes, which goes with PrefixosNamespace.
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::EspacosEntreTags, TPassoLimpeza::PrefixosNamespace};
}

// The operation declares the namespace as its own default, with no prefix, so unprefixed elements
// below it belong to that namespace unless they declare another. The leading space in Declaracao
// keeps it apart from the element name. The operation names follow no common pattern
// (RecebeLoteRPS, ConsultaNFSE, CancelamentoNFSE), but the first step of each path is the
// operation's name plus "Result".
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceLexsom::Tabela() const { return kLexsom; }

// A reply whose result is escaped is read as markup too.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceLexsom::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape};
}

// The paths take three steps here instead of two: the Response element, outputXML, then the ABRASF
// reply, as in ConsultarLoteRpsResponse, outputXML, ConsultarLoteRpsResposta. Elemento carries the
// prefix end, Envoltorio does not. The rows do not name the two parts or their escaping, so these
// come from the defaults of the operation type.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceMetropolisWeb::Tabela() const {
  return kMetropolisWeb;
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceMetropolisWeb::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml};
}

// The reply to a sent lot is RecepcionarLoteRpsResposta here, while the tables of the other
// providers expect EnviarLoteRpsResposta; a row copied from one of them would lead to an element
// with the wrong name.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceSpeedGov::Tabela() const { return kSpeedGov; }

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceSpeedGov::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::SemDeclaracaoXml,
          TPassoLimpeza::PrefixosNamespace};
}

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceTinus::Tabela() const {
  // The version is looked up on each call. Both tables have the same operations, body form and
  // paths and differ only in the namespace, which appears in SoapAction and in NameSpaces, so a
  // change to an operation has to be made in both.
  if (Tinus102(FPConfiguracoes)) return kTinus102;
  return kTinus;
}

// Before 1.02 the homologation environment has a namespace of its own, while kTinus declares the
// production one, so the whole NameSpaces list is replaced by a single declaration. The prefix
// must stay tin because Elemento is written with it, as in tin:ConsultarNfse. SoapAction is not
// touched. For 1.02 the row already holds the namespace used in both environments, hence the
// exclusion.
void TRAZeROVaZWebserviceTinus::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  if (Homologacao() && !Tinus102(FPConfiguracoes))
    AOp.NameSpaces = {Declaracao("tin", classicos::kTinusHomologacao)};
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceTinus::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape};
}

// --- providers -------------------------------------------------------------------------------

void TRAVeZAZaProviderISSSalvador::DefinirConfiguracao() {
  // The base runs first, here and in the other providers, and the lines after it override single
  // values. Called last, it could undo them.
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().Identificador = "id";
  TConfigAssinar& a = ConfigAssinar();
  // The four flags are set in one chain; signing flags not named here keep what the base gave
  // them. RpsGerarNFSe is set by this provider alone among the six.
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  // no package of Salvador is shipped: without it every request would fail before it is sent
  ConfigSchemas().Validar = false;
}

void TRAVeZAZaProviderISSSalvador::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  // The base is not called, so no cancellation message is built: R receives error X001 and the
  // status ends at stNFSeIdle. This goes with kISSSalvador, which has no row for tmCancelarNFSe.
  // Supporting cancellation would need both a row there and a change here.
  R.Erros.Adicionar("X001", nfse_erros::X001);
  RAVeZAZa().SetStatus(TStatusRAVeZAZa::stNFSeIdle);
}

void TRAVeZAZaProviderISSSalvador::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  // The date format is a member of the provider, so a change would outlast this call. It is
  // switched to tcDatVcto just while the base parses the reply to a sent lot and then put back,
  // and replies of the other services are parsed with the usual format.
  const TZUZaTipoCampo antes = FpFormatoDataRecebimento;
  FpFormatoDataRecebimento = TZUZaTipoCampo::tcDatVcto;
  TRAVeZAZaProviderABRASFv1::AnalisarRetornoEmite(R);
  FpFormatoDataRecebimento = antes;
}

void TRAVeZAZaProviderISSSJP::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  const std::string s = classicos::kSJP;
  TConfigMsgDados& m = ConfigMsgDados();
  // RegrasISSSJP gives the RPS writer the same prefix in PrefixoPadrao. The two are set
  // separately, and if they differed, the RPS would use a prefix other than the one configured for
  // the message.
  m.PrefixoTS = "tipos";
  m.XmlRps.xmlns = s + "/tipos_v03.xsd";
  // Each service has its own namespace: kSJP plus a slash and the name of its schema file. The
  // same six file names return under ConfigSchemas below, so a new layout version has to be
  // entered in both lists, in the types namespace and in the header.
  m.LoteRps.xmlns = s + "/servico_enviar_lote_rps_envio_v03.xsd";
  m.ConsultarSituacao.xmlns = s + "/servico_consultar_situacao_lote_rps_envio_v03.xsd";
  m.ConsultarLote.xmlns = s + "/servico_consultar_lote_rps_envio_v03.xsd";
  m.ConsultarNFSeRps.xmlns = s + "/servico_consultar_nfse_rps_envio_v03.xsd";
  m.ConsultarNFSe.xmlns = s + "/servico_consultar_nfse_envio_v03.xsd";
  m.CancelarNFSe.xmlns = s + "/servico_cancelar_nfse_envio_v03.xsd";
  // Only cabecalho carries the prefix ns2. versaoDados has none and no default namespace is
  // declared, so it belongs to no namespace. The version is written twice, in the attribute and in
  // versaoDados, and the two agree at 3.
  m.DadosCabecalho = "<ns2:cabecalho versao=\"3\" xmlns:ns2=\"" + s +
                     "/cabecalho_v03.xsd\"><versaoDados>3</versaoDados></ns2:cabecalho>";
  TConfigAssinar& a = ConfigAssinar();
  // The three kinds of query and the status request are covered as well as the lot; no other
  // configuration here turns on signing for them. Rps and CancelarNFSe are not set and keep the
  // base's values.
  a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe = true;
  DefinirSchemaUnico("***");
  TConfigSchemas& e = ConfigSchemas();
  // Assigned after DefinirSchemaUnico so that each service ends up with its own file name; in the
  // opposite order the common name could replace them.
  e.Recepcionar = "servico_enviar_lote_rps_envio_v03.xsd";
  e.ConsultarSituacao = "servico_consultar_situacao_lote_rps_envio_v03.xsd";
  e.ConsultarLote = "servico_consultar_lote_rps_envio_v03.xsd";
  e.ConsultarNFSeRps = "servico_consultar_nfse_rps_envio_v03.xsd";
  e.ConsultarNFSe = "servico_consultar_nfse_envio_v03.xsd";
  e.CancelarNFSe = "servico_cancelar_nfse_envio_v03.xsd";
  // no package of ISSSJP is shipped: without it every request would fail before it is sent
  e.Validar = false;
}

void TRAVeZAZaProviderLexsom::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  // Turned off for Lexsom, MetropolisWeb and SpeedGov; the other three providers keep the base's
  // setting. The signing flags are separate and are still set below.
  ConfigGeral().UseCertificateHTTP = false;
  ConfigGeral().Identificador = "id";
  ConfigAssinar().LoteRps = ConfigAssinar().CancelarNFSe = true;
  // no package of Lexsom is shipped: without it every request would fail before it is sent
  ConfigSchemas().Validar = false;
}

void TRAVeZAZaProviderMetropolisWeb::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().UseCertificateHTTP = false;
  ConfigGeral().Identificador = "id";
  TConfigAssinar& a = ConfigAssinar();
  // The single RPS is signed as well as the lot, whereas Lexsom sets just the lot and the
  // cancellation.
  a.Rps = a.LoteRps = a.CancelarNFSe = true;
  // no package of MetropolisWeb is shipped: without it every request would fail before it is
  // sent
  ConfigSchemas().Validar = false;
}

void TRAVeZAZaProviderSpeedGov::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().UseCertificateHTTP = false;
  const std::string g = classicos::kSpeedGov;
  TConfigMsgDados& m = ConfigMsgDados();
  // Two prefixes are in use: p for the message and p1 for the types. RegrasSpeedGov gives p1 to
  // the RPS writer too, so that value has to change in both places. The header below binds p to
  // its own namespace, cabecalho_v1.xsd, by declaring it on cabecalho itself.
  m.Prefixo = "p";
  m.PrefixoTS = "p1";
  m.XmlRps.xmlns = g + "/tipos_v1.xsd";
  m.LoteRps.xmlns = g + "/enviar_lote_rps_envio_v1.xsd";
  m.ConsultarSituacao.xmlns = g + "/consultar_situacao_lote_rps_envio_v1.xsd";
  m.ConsultarLote.xmlns = g + "/consultar_lote_rps_envio_v1.xsd";
  m.ConsultarNFSeRps.xmlns = g + "/consultar_nfse_rps_envio_v1.xsd";
  m.ConsultarNFSe.xmlns = g + "/consultar_nfse_envio_v1.xsd";
  m.CancelarNFSe.xmlns = g + "/cancelar_nfse_envio_v1.xsd";
  m.DadosCabecalho = "<p:cabecalho versao=\"1\" xmlns:p=\"" + g +
                     "/cabecalho_v1.xsd\"><versaoDados>1</versaoDados></p:cabecalho>";
  DefinirSchemaUnico("***");
  // This is the one configuration here that does not switch Validar off, so whether requests are
  // checked is left to the base. When they are, these names decide which schema each service is
  // checked against. They match the endings of the namespaces above, file for file.
  TConfigSchemas& e = ConfigSchemas();
  e.Recepcionar = "enviar_lote_rps_envio_v1.xsd";
  e.ConsultarSituacao = "consultar_situacao_lote_rps_envio_v1.xsd";
  e.ConsultarLote = "consultar_lote_rps_envio_v1.xsd";
  e.ConsultarNFSeRps = "consultar_nfse_rps_envio_v1.xsd";
  e.ConsultarNFSe = "consultar_nfse_envio_v1.xsd";
  e.CancelarNFSe = "cancelar_nfse_envio_v1.xsd";
}

void TRAVeZAZaProviderSpeedGov::MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& R,
                                                          TNFSeParamsResponse& P) {
  TRAVeZAZaProviderABRASFv1::MontarMensagemCancelaNFSe(R, P);
  // The base builds the message with the prefix on Pedido, and the prefix is then taken off that
  // one element: with P.Prefixo as "p:", p:Pedido becomes Pedido in both its start and end tag.
  // Longer names beginning with Pedido do not match. With an empty prefix both names are equal and
  // the text stays the same.
  R.ArquivoEnvio = classicos::RenomearElemento(R.ArquivoEnvio, P.Prefixo + "Pedido", "Pedido");
}

// --- Tinus -----------------------------------------------------------------------------------

void TRAVeZAZaProviderTinus::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().Identificador = "id";
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = true;
  // This is a starting value. Each MontarPedido sets the namespace again from
  // NameSpaceDasMensagens, so an environment changed after the configuration still takes effect on
  // the next request.
  DefinirNameSpaceUnico(classicos::kTinusProducao);
  DefinirSchemaUnico("nfsetinus.xsd");
  // no package of Tinus is shipped: without it every request would fail before it is sent
  ConfigSchemas().Validar = false;
}

void TRAVeZAZaProviderTinus102::DefinirConfiguracao() {
  // Starts from the configuration of the older layouts and so inherits the signing flags. The
  // identifier changes from "id" to "Id", which matters because XML attribute names are
  // case-sensitive, and the namespace and schema move to ABRASF 2.
  TRAVeZAZaProviderTinus::DefinirConfiguracao();
  ConfigGeral().Identificador = "Id";
  DefinirNameSpaceUnico(kNameSpaceABRASFv2);
  DefinirSchemaUnico("nfse.xsd");
  ConfigSchemas().Validar = false;  // no package of Tinus, as for the older layouts
}

std::string TRAVeZAZaProviderTinus::NameSpaceDasMensagens() {
  // Code 2 selects the homologation namespace; whatever else is configured falls to production.
  // AjustarLinha makes the matching choice for the envelope, so message and envelope name the same
  // environment.
  return RAVeZAZa().Configuracoes().WebServices().AmbienteCodigo() == 2
             ? classicos::kTinusHomologacao
             : classicos::kTinusProducao;
}

// The environment plays no part in 1.02, just as kTinus102 has one namespace and AjustarLinha
// leaves it alone.
std::string TRAVeZAZaProviderTinus102::NameSpaceDasMensagens() { return kNameSpaceABRASFv2; }

namespace {
// The document element name of a service in Tinus 1.00: "Arg"; else its own.
void NomesDosDocumentos(TConfigMsgDados& m, bool AArg) {
  // Both branches assign all six names, so a call fully replaces what the previous one left. The
  // names of the false branch must stay equal to those in kNomesArg, which the renaming searches
  // for.
  m.LoteRps.DocElemento = AArg ? "Arg" : "EnviarLoteRpsEnvio";
  m.ConsultarSituacao.DocElemento = AArg ? "Arg" : "ConsultarSituacaoLoteRpsEnvio";
  m.ConsultarLote.DocElemento = AArg ? "Arg" : "ConsultarLoteRpsEnvio";
  m.ConsultarNFSeRps.DocElemento = AArg ? "Arg" : "ConsultarNfseRpsEnvio";
  m.ConsultarNFSe.DocElemento = AArg ? "Arg" : "ConsultarNfseEnvio";
  m.CancelarNFSe.DocElemento = AArg ? "Arg" : "CancelarNfseEnvio";
}
}  // namespace

// The environment's namespace and the 1.00 names go into the message as it is built, so what
// is signed is what is sent.
#define NFSE_TINUS(Servico, TResposta, TM)                                           \
  void TRAVeZAZaProviderTinus::MontarPedido##Servico(TResposta& R) {                 \
    DefinirNameSpaceUnico(NameSpaceDasMensagens());                                  \
    const bool arg = ConfigGeral().Versao == TVersaoNFSe::ve100;                     \
    NomesDosDocumentos(ConfigMsgDados(), false);                                     \
    TRAVeZAZaProviderABRASFv1::MontarPedido##Servico(R);                             \
    NomesDosDocumentos(ConfigMsgDados(), arg);                                       \
    if (!arg) return;                                                                \
    for (const auto& n : classicos::kNomesArg)                                       \
      if (n.Metodo == TM)                                                            \
        R.ArquivoEnvio = classicos::RenomearElemento(R.ArquivoEnvio, n.Nome, "Arg"); \
  }
NFSE_TINUS(Emite, TNFSeEmiteResponse, TMetodo::tmRecepcionar)
NFSE_TINUS(ConsultaSituacao, TNFSeConsultaSituacaoResponse, TMetodo::tmConsultarSituacao)
NFSE_TINUS(ConsultaLoteRps, TNFSeConsultaLoteRpsResponse, TMetodo::tmConsultarLote)
NFSE_TINUS(ConsultaNFSeporRps, TNFSeConsultaNFSeporRpsResponse, TMetodo::tmConsultarNFSePorRps)
NFSE_TINUS(ConsultaNFSe, TNFSeConsultaNFSeResponse, TMetodo::tmConsultarNFSe)
NFSE_TINUS(CancelaNFSe, TNFSeCancelaNFSeResponse, TMetodo::tmCancelarNFSe)
#undef NFSE_TINUS

void TRAVeZAZaProviderTinus::ValidarEnvioXsd(TNFSeWebserviceResponse& R, TMetodo AMetodo) {
  // The schema knows the ABRASF names and, before 1.02, the production namespace, so a converted
  // copy is validated in place of the message itself. In homologation with 1.00, a lot query whose
  // root is Arg in the homologation namespace is checked as ConsultarLoteRpsEnvio in the
  // production one. A 1.01 or 1.02 message is built without Arg as its root, so the renaming has
  // no root to change there.
  const std::string enviado = R.ArquivoEnvio;
  std::string abrasf = enviado;
  for (const auto& n : classicos::kNomesArg)
    if (n.Metodo == AMetodo) abrasf = classicos::RenomearElemento(abrasf, "Arg", n.Nome);
  // Only the host part is exchanged, wherever it occurs in the text. The 1.02 provider answers
  // with the ABRASF 2 namespace in either environment, so this step does not apply to it.
  if (NameSpaceDasMensagens() == classicos::kTinusHomologacao)
    abrasf =
        SubstituirTexto(abrasf, classicos::kTinusHostHomologacao, classicos::kTinusHostProducao);
  R.ArquivoEnvio = abrasf;
  // The configured namespace has to agree with the converted text, hence production even when the
  // environment is homologation. The setting remains after this method, but the next MontarPedido
  // puts the environment's namespace back before it builds.
  DefinirNameSpaceUnico(NameSpaceDasMensagens() == kNameSpaceABRASFv2 ? kNameSpaceABRASFv2
                                                                      : classicos::kTinusProducao);
  TRAVeZAZaProviderABRASFv1::ValidarEnvioXsd(R, AMetodo);
  // The message goes back exactly as it was built. Sending the converted copy would put the wrong
  // root and namespace on the wire, and a signature made over the original text would no longer
  // match.
  R.ArquivoEnvio = enviado;
}

void RegistrarProvedoresABRASFv1Classicos() {
  using M = TRAZeROVaZProviderManager;
  // Five of the providers are registered without a version, one class each. Nothing in this code
  // registers them at load time, so the program has to call this function itself.
  M::Registrar(TnfseProvedor::proISSSalvador, std::nullopt,
               CriarProvider<TRAVeZAZaProviderISSSalvador>);
  M::Registrar(TnfseProvedor::proISSSJP, std::nullopt, CriarProvider<TRAVeZAZaProviderISSSJP>);
  M::Registrar(TnfseProvedor::proLexsom, std::nullopt, CriarProvider<TRAVeZAZaProviderLexsom>);
  M::Registrar(TnfseProvedor::proMetropolisWeb, std::nullopt,
               CriarProvider<TRAVeZAZaProviderMetropolisWeb>);
  M::Registrar(TnfseProvedor::proSpeedGov, std::nullopt, CriarProvider<TRAVeZAZaProviderSpeedGov>);
  // 1.00 and 1.01 share a class, which tells them apart when a message is built: just 1.00 gets
  // Arg as its root. 1.02 has its own class because its namespace, identifier and schema differ.
  // The client is not split in this way; it picks its table from the configured version.
  M::Registrar(TnfseProvedor::proTinus, TVersaoNFSe::ve100, CriarProvider<TRAVeZAZaProviderTinus>);
  M::Registrar(TnfseProvedor::proTinus, TVersaoNFSe::ve101, CriarProvider<TRAVeZAZaProviderTinus>);
  M::Registrar(TnfseProvedor::proTinus, TVersaoNFSe::ve102,
               CriarProvider<TRAVeZAZaProviderTinus102>);
}
