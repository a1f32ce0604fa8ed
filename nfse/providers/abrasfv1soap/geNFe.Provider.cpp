/*
 * Connects six services to the ABRASF 1.00 provider through constant tables, with one row for each
 * operation holding the SOAP element, the action and the path to the answer. The clients hand
 * their table to the base through Tabela and list the cleaning steps of an answer in
 * PassosLimpeza. Where part of a row depends on the city, the environment or the services table,
 * AjustarLinha completes it for the request, while the table itself stays constant. The providers
 * first take the base's settings and then change their own. RegistrarProvedoresgeNFe has to run
 * before the provider manager can know any of them.
 */
#include "nfse/providers/abrasfv1soap/geNFe.Provider.h"

#include <cctype>

#include "dfe/core/ZEVaVArException.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "platform/ZUZaUtil.h"

namespace abrasfv1soap {

// Puts the alias in front of the domain as the first label of the host, so "teste" gives a host
// that starts with "teste.". The alias is inserted as it is; InstanciarClienteWebService checks it
// beforehand. The result is both the "ser" namespace and the start of the SOAPAction, so a change
// to its text changes the two together.
std::string HorusServico(const std::string& AAlias) {
  return "http://" + AAlias + "." + kHorusDominio + "/service?wsdl";
}

namespace {

// Writes one namespace declaration, the prefix "ser" giving xmlns:ser="..." with the URI in the
// quotes. The URI is escaped because a quote or an "&" in it would break the attribute, and
// ISSIntel takes it from the configuration. The prefix is written unescaped, so callers pass fixed
// literals.
std::string Declarar(const std::string& APrefixo, const std::string& ANs) {
  return "xmlns:" + APrefixo + "=\"" + EscaparXml(ANs) + "\"";
}

// A host label: letters, digits and inner hyphens only (the alias names a host).
bool RotuloDeHost(const std::string& AAlias) {
  // The empty test has to come first: front() and back() of an empty string are undefined
  // behaviour.
  if (AAlias.empty() || AAlias.front() == '-' || AAlias.back() == '-') return false;
  // The unsigned char matters: std::isalnum is undefined for negative values, which a plain char
  // can hold for bytes above 127. A dot or a slash is refused too, so the alias stays a single
  // label: "cidade-1" passes, while "a.b", "a/b" and "-a" do not.
  for (unsigned char ch : AAlias)
    if (!std::isalnum(ch) && ch != '-') return false;
  return true;
}

}  // namespace
}  // namespace abrasfv1soap

using abrasfv1soap::Declarar;

// --- clients ---------------------------------------------------------------------------------

namespace {

using enum TMetodo;

// geNFe: the message in "inputXML" of the "urn:NFSE" operation.
const TLinhaOperacao kgeNFe[] = {
    {tmRecepcionar,
     {.Elemento = "ns1:RecepcionarLoteRPSRequest",
      .Declaracao = " xmlns:ns1=\"urn:NFSE\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "inputXML",
      .SoapAction = "urn:NFSE#RecepcionarLoteRPS",
      .Caminho = {"outputXML", "EnviarLoteRpsResposta"}}},
    {tmConsultarLote,
     {.Elemento = "ns1:ConsultarLoteRpsRequest",
      .Declaracao = " xmlns:ns1=\"urn:NFSE\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "inputXML",
      .SoapAction = "urn:NFSE#ConsultarLoteRps",
      .Caminho = {"outputXML", "ConsultarLoteRpsResposta"}}},
    {tmConsultarSituacao,
     {.Elemento = "ns1:ConsultarSituacaoLoteRpsRequest",
      .Declaracao = " xmlns:ns1=\"urn:NFSE\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "inputXML",
      .SoapAction = "urn:NFSE#ConsultarSituacaoLoteRps",
      .Caminho = {"outputXML", "ConsultarSituacaoLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ns1:ConsultarNfseRpsRequest",
      .Declaracao = " xmlns:ns1=\"urn:NFSE\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "inputXML",
      .SoapAction = "urn:NFSE#ConsultarNfseRps",
      .Caminho = {"outputXML", "ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSe,
     {.Elemento = "ns1:ConsultarNfseRequest",
      .Declaracao = " xmlns:ns1=\"urn:NFSE\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "inputXML",
      .SoapAction = "urn:NFSE#ConsultarNfse",
      .Caminho = {"outputXML", "ConsultarNfseResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "ns1:CancelarNfseRequest",
      .Declaracao = " xmlns:ns1=\"urn:NFSE\"",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "inputXML",
      .SoapAction = "urn:NFSE#CancelarNfse",
      .Caminho = {"outputXML", "CancelarNfseResposta"}}},
};

// GovBr: the message in "tem:xmlEnvio"; the batch and the cancellation are actions of
// INFSEGeracao, the queries of INFSEConsultas.
const TLinhaOperacao kGovBr[] = {
    {tmRecepcionar,
     {.Elemento = "tem:RecepcionarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:xmlEnvio",
      .SoapAction = "http://tempuri.org/INFSEGeracao/RecepcionarLoteRps",
      .Caminho = {"outputXML", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\""}}},
    {tmConsultarLote,
     {.Elemento = "tem:ConsultarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:xmlEnvio",
      .SoapAction = "http://tempuri.org/INFSEConsultas/ConsultarLoteRps",
      .Caminho = {"outputXML", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\""}}},
    {tmConsultarSituacao,
     {.Elemento = "tem:ConsultarSituacaoLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:xmlEnvio",
      .SoapAction = "http://tempuri.org/INFSEConsultas/ConsultarSituacaoLoteRps",
      .Caminho = {"outputXML", "ConsultarSituacaoLoteRpsResposta"},
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "tem:ConsultarNfsePorRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:xmlEnvio",
      .SoapAction = "http://tempuri.org/INFSEConsultas/ConsultarNfsePorRps",
      .Caminho = {"outputXML", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\""}}},
    {tmConsultarNFSe,
     {.Elemento = "tem:ConsultarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:xmlEnvio",
      .SoapAction = "http://tempuri.org/INFSEConsultas/ConsultarNfse",
      .Caminho = {"outputXML", "ConsultarNfseResposta"},
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\""}}},
    {tmCancelarNFSe,
     {.Elemento = "tem:CancelarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "tem:xmlEnvio",
      .SoapAction = "http://tempuri.org/INFSEGeracao/CancelarNfse",
      .Caminho = {"outputXML", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:tem=\"http://tempuri.org/\""}}},
};

// Horus: the message in "xml"; the "ser" namespace is the alias's service URI and the action
// that URI followed by the row's "#<operation>" (AjustarLinha).
const TLinhaOperacao kHorus[] = {
    {tmRecepcionar,
     {.Elemento = "ser:EnviarLoteRpsEnvio",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "#EnviarLoteRpsEnvio",
      .Caminho = {"return", "EnviarLoteRpsResposta"}}},
    {tmConsultarLote,
     {.Elemento = "ser:ConsultarLoteRpsEnvio",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "#ConsultarLoteRpsEnvio",
      .Caminho = {"return", "ConsultarLoteRpsResposta"}}},
    {tmConsultarSituacao,
     {.Elemento = "ser:ConsultarSituacaoLoteRpsEnvio",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "#ConsultarSituacaoLoteRpsEnvio",
      .Caminho = {"return", "ConsultarSituacaoLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ser:ConsultarNfseRpsEnvio",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "#ConsultarNfseRpsEnvio",
      .Caminho = {"return", "ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSe,
     {.Elemento = "ser:ConsultarNfseEnvio",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "#ConsultarNfseEnvio",
      .Caminho = {"return", "ConsultarNfseResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "ser:CancelarNfseEnvio",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "xml",
      .SoapAction = "#CancelarNfseEnvio",
      .Caminho = {"return", "CancelarNfseResposta"}}},
};

// ISSCuritiba: the message bare inside the operation, in the service's default namespace.
const TLinhaOperacao kISSCuritiba[] = {
    {tmRecepcionar,
     {.Elemento = "RecepcionarLoteRps",
      .Declaracao = " xmlns=\"http://www.e-governeapps2.com.br/\"",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://www.e-governeapps2.com.br/RecepcionarLoteRps",
      .Caminho = {"RecepcionarLoteRpsResult"}}},
    {tmConsultarLote,
     {.Elemento = "ConsultarLoteRps",
      .Declaracao = " xmlns=\"http://www.e-governeapps2.com.br/\"",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://www.e-governeapps2.com.br/ConsultarLoteRps",
      .Caminho = {"ConsultarLoteRpsResult"}}},
    {tmConsultarSituacao,
     {.Elemento = "ConsultarSituacaoLoteRps",
      .Declaracao = " xmlns=\"http://www.e-governeapps2.com.br/\"",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://www.e-governeapps2.com.br/ConsultarSituacaoLoteRps",
      .Caminho = {"ConsultarSituacaoLoteRpsResult"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ConsultarNfsePorRps",
      .Declaracao = " xmlns=\"http://www.e-governeapps2.com.br/\"",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://www.e-governeapps2.com.br/ConsultarNfsePorRps",
      .Caminho = {"ConsultarNfsePorRpsResult"}}},
    {tmConsultarNFSe,
     {.Elemento = "ConsultarNfse",
      .Declaracao = " xmlns=\"http://www.e-governeapps2.com.br/\"",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://www.e-governeapps2.com.br/ConsultarNfse",
      .Caminho = {"ConsultarNfseResult"}}},
    {tmCancelarNFSe,
     {.Elemento = "CancelarNfse",
      .Declaracao = " xmlns=\"http://www.e-governeapps2.com.br/\"",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://www.e-governeapps2.com.br/CancelarNfse",
      .Caminho = {"CancelarNfseResult"}}},
};

// ISSIntel: the message bare inside the operation; the "urn" namespace and the start of the
// action are the services table's (AjustarLinha), the row's action its end.
const TLinhaOperacao kISSIntel[] = {
    {tmRecepcionar,
     {.Elemento = "urn:RecepcionarLoteRps",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "RecepcionarLoteRps",
      .Caminho = {"EnviarLoteRpsResposta"}}},
    {tmConsultarLote,
     {.Elemento = "urn:ConsultarLoteRps",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "ConsultarLoteRps",
      .Caminho = {"ConsultarLoteRpsResposta"}}},
    {tmConsultarSituacao,
     {.Elemento = "urn:ConsultarSituacaoLoteRps",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "ConsultarSituacaoLoteRps",
      .Caminho = {"ConsultarSituacaoLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "urn:ConsultarNfsePorRps",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "ConsultarNfsePorRps",
      .Caminho = {"ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSe,
     {.Elemento = "urn:ConsultarNfse",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "ConsultarNfse",
      .Caminho = {"ConsultarNfseResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "urn:CancelarNfse",
      .Forma = TFormaCorpo::Nua,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "CancelarNfse",
      .Caminho = {"CancelarNfseResposta"}}},
};

// ISSNatal: header and data parts, escaped, no SOAPAction; the "wsn" namespace is the
// environment's host (AjustarLinha).
const TLinhaOperacao kISSNatal[] = {
    {tmRecepcionar,
     {.Elemento = "wsn:RecepcionarLoteRpsRequest",
      .Caminho = {"outputXML", "EnviarLoteRpsResposta"}}},
    {tmConsultarLote,
     {.Elemento = "wsn:ConsultarLoteRpsRequest",
      .Caminho = {"outputXML", "ConsultarLoteRpsResposta"}}},
    {tmConsultarSituacao,
     {.Elemento = "wsn:ConsultarSituacaoLoteRpsRequest",
      .Caminho = {"outputXML", "ConsultarSituacaoLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "wsn:ConsultarNfsePorRpsRequest",
      .Caminho = {"outputXML", "ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSe,
     {.Elemento = "wsn:ConsultarNfseRequest", .Caminho = {"outputXML", "ConsultarNfseResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "wsn:CancelarNfseRequest", .Caminho = {"outputXML", "CancelarNfseResposta"}}},
};

}  // namespace

// The table has static storage, so the returned span stays valid after the call. Its rows are
// complete, so this client needs no AjustarLinha.
std::span<const TLinhaOperacao> TRAZeROVaZWebservicegeNFe::Tabela() const { return kgeNFe; }

// an answer sent escaped is read as markup (one level)
std::vector<TPassoLimpeza> TRAZeROVaZWebservicegeNFe::PassosLimpeza() const {
  // The second step of a row's Caminho names an element inside "outputXML". It exists as an
  // element only once escaped text has been turned back into markup.
  return {TPassoLimpeza::DesfazerEscape};
}

// Each row carries its own "tem" declaration in NameSpaces, so nothing is left to fill in per
// request. A row added without it would use an undeclared prefix.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceGovBr::Tabela() const { return kGovBr; }

// an answer sent escaped is read as markup (one level)
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceGovBr::PassosLimpeza() const {
  // As with geNFe, the path goes on below "outputXML", into content that may arrive as escaped
  // text.
  return {TPassoLimpeza::DesfazerEscape};
}

// These rows are incomplete on their own: they use the "ser" prefix without declaring it and hold
// only the end of the action. AjustarLinha supplies the rest.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceHorus::Tabela() const { return kHorus; }

// Completes a row in the same way for every operation, which is why the method parameter has no
// name.
void TRAZeROVaZWebserviceHorus::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  // The alias is read again at each call, so a change of environment or of the city's parameter
  // shows in the next row adjusted.
  const std::string h = abrasfv1soap::HorusServico(AliasHorus(*this->FPDFeOwner));
  // The URI goes in front of what the row holds, "#CancelarNfseEnvio" becoming the URI followed by
  // that text. AOp must therefore come fresh from the table: a second pass over the same object
  // would add the URI twice.
  AOp.SoapAction = h + AOp.SoapAction;
  // This replaces the whole list instead of adding to it. The Horus rows declare no namespaces, so
  // nothing is lost; a declaration added to a row would be dropped here.
  AOp.NameSpaces = {Declarar("ser", h)};
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceHorus::PassosLimpeza() const {
  // Unescaping is listed first because the other two steps concern markup that may still be hidden
  // in escaped text. An XML declaration inside that text would end up in the middle of the
  // document, where XML does not allow one.
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::EspacosEntreTags,
          TPassoLimpeza::SemDeclaracaoXml};
}

// The rows carry the full action and the default namespace of the service, so they need no
// adjustment. Their Caminho has one step, the "...Result" element.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceISSCuritiba::Tabela() const {
  return kISSCuritiba;
}

// An empty list asks for no cleaning, so escaped text in an answer is not turned into markup by a
// step of this client.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceISSCuritiba::PassosLimpeza() const { return {}; }

// The paths start at the answer's own element, such as "CancelarNfseResposta", with no wrapping
// part before it. The "urn" prefix stays undeclared until AjustarLinha runs.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceISSIntel::Tabela() const { return kISSIntel; }

// Takes the namespace and the start of the action from the configured services, so another city
// needs other configuration and not another table here.
void TRAZeROVaZWebserviceISSIntel::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  const TConfigWebServices& w = this->FPDFeOwner->Provider()->ConfigWebServices();
  // Both values below come from this one entry, so the namespace and the action cannot belong to
  // different environments.
  const TWebserviceInfo& info = Homologacao() ? w.Homologacao : w.Producao;
  // No separator is put between the two parts. The configured text must bring its own: "x#" and
  // "CancelarNfse" give "x#CancelarNfse", while "x" would give "xCancelarNfse".
  AOp.SoapAction = info.SoapAction + AOp.SoapAction;
  // The configured NameSpace must be filled: XML namespaces 1.0 does not let a prefix be bound to
  // an empty URI.
  AOp.NameSpaces = {Declarar("urn", info.NameSpace)};
}

// The text stays as the parser reads it: an "&" of a message is never left bare.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceISSIntel::PassosLimpeza() const {
  // Unescaping is listed first so that the later steps have the inner tags, with their prefixes
  // and line breaks, in front of them as markup.
  return {TPassoLimpeza::DesfazerEscape, TPassoLimpeza::EspacosEntreTags,
          TPassoLimpeza::PrefixosNamespace, TPassoLimpeza::QuebrasDeLinha};
}

// The rows name only the element and the path. The body form, the data part, the treatment and the
// action keep the defaults of TOperacaoSoap, so a change to those defaults changes these requests
// as well.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceISSNatal::Tabela() const { return kISSNatal; }

// Only the namespace depends on the environment here; the action is left as the row has it.
void TRAZeROVaZWebserviceISSNatal::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  // Although they look like addresses, these constants serve here as namespace names, which are
  // compared character by character. The port and the missing final slash are part of the name.
  AOp.NameSpaces = {Declarar(
      "wsn", Homologacao() ? abrasfv1soap::kNatalHomologacao : abrasfv1soap::kNatalProducao)};
}

std::vector<TPassoLimpeza> TRAZeROVaZWebserviceISSNatal::PassosLimpeza() const {
  // Needed for the same reason as in geNFe: the rows look for the answer's element below
  // "outputXML".
  return {TPassoLimpeza::DesfazerEscape};
}

// --- providers -------------------------------------------------------------------------------

void TRAVeZAZaProvidergeNFe::DefinirConfiguracao() {
  // The base has to run first, because the assignments below are meant to replace its values.
  // Called last, it could undo them.
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().Identificador = "id";
  ConfigGeral().UseCertificateHTTP = false;
  TConfigAssinar& a = ConfigAssinar();
  // Turns signing on for the batch, three queries and the cancellation. The flag of the single RPS
  // is not touched and keeps the base's value.
  a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.CancelarNFSe = true;
  ConfigSchemas().Validar = false;  // no package of its own was handed over
}

std::string TRAVeZAZaProviderGovBr::GetSchemaPath() {
  // The version is fixed here and does not follow the configured data version. The folder matters
  // because this provider, unlike geNFe, leaves the Validar setting of the base as it is.
  return abrasf2x::PastaPacoteABRASF(*this, "1.00");
}

void TRAVeZAZaProviderGovBr::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().Identificador = "id";
  ConfigGeral().UseCertificateHTTP = false;
  // Here the RPS itself is signed, along with the cancellation. The batch flag is not set and
  // stays as the base left it.
  ConfigAssinar().Rps = ConfigAssinar().CancelarNFSe = true;
}

void TRAVeZAZaProviderHorus::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  // ISSIntel uses the same constant, so changing its value changes the messages of both providers.
  DefinirNameSpaceUnico(abrasfv1soap::kNameSpaceA2);
  // The data version and the attribute version are set together; a change of layout version has to
  // touch both.
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "1.00";
  ConfigWebServices().AtribVerLote = "versao";
  ConfigSchemas().Validar = false;  // no package of its own was handed over
}

std::string AliasHorus(TRAZeROVaZ& AComponente) {
  // In homologation the city's parameter is not even read, so a municipality without "AliasCidade"
  // can still be tested there.
  if (AComponente.Configuracoes().WebServices().AmbienteCodigo() == 2) return "teste";
  // Trimming makes a value of blanks only come out empty, so it is reported as missing and not as
  // an invalid name. " cidade " becomes "cidade"; the letter case is kept.
  return Trim(AComponente.Provider()->ConfigGeral().Params.ValorParametro("AliasCidade"));
}

// Checks the alias before a client exists, because the client's AjustarLinha later builds the
// namespace and the action from it without checking again.
std::unique_ptr<TRAZeROVaZWebservice> TRAVeZAZaProviderHorus::InstanciarClienteWebService(
    TMetodo AMetodo) {
  // The same function feeds AjustarLinha, so the value checked here and the one used there come
  // from the same source.
  const std::string alias = AliasHorus(RAVeZAZa());
  // RotuloDeHost would refuse an empty alias too. Testing it apart lets the user tell a missing
  // parameter from a malformed one.
  if (alias.empty())
    throw EZEVaVArException(
        "Parâmetro AliasCidade não informado para o município: o endereço do serviço Horus não "
        "pode ser montado.");
  // A value such as "cidade/x" stops here with the text quoted in the message, before it can alter
  // the host part of the URI.
  if (!abrasfv1soap::RotuloDeHost(alias))
    throw EZEVaVArException("Parâmetro AliasCidade inválido para o município: \"" + alias +
                            "\" não é um nome de servidor.");
  // Reached only with a usable alias. The fixed "teste" of homologation passes both tests as well.
  return TFabricasPadrao::InstanciarClienteWebService(AMetodo);
}

void TRAVeZAZaProviderISSCuritiba::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigGeral().Identificador = "id";
  // This is the namespace of the messages, not the one of the service: the operation element in
  // kISSCuritiba declares another as its default, and the bare message sits inside it.
  DefinirNameSpaceUnico(abrasfv1soap::kCuritibaLayout);
  ConfigAssinar().LoteRps = true;
  // One schema file is named for the messages. Validar is not switched off in this provider, so
  // the name has to match the file in its schema folder.
  DefinirSchemaUnico("nfse.xsd");
}

void TRAVeZAZaProviderISSIntel::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  // Signing is switched on for the batch and the cancellation; the flag of the single RPS keeps
  // the base's value.
  ConfigAssinar().LoteRps = ConfigAssinar().CancelarNFSe = true;
  // This is the namespace of the messages. The one of the "urn" operation element is separate and
  // comes from the services table in AjustarLinha.
  DefinirNameSpaceUnico(abrasfv1soap::kNameSpaceA2);
  ConfigWebServices().AtribVerLote = "versao";
  ConfigSchemas().Validar = false;  // no package of its own was handed over
}

void TRAVeZAZaProviderISSIntel::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                        TNFSeWebserviceResponse& R,
                                                        const std::string& ALista,
                                                        const std::string& AItem) {
  // The base collects first, so its messages come before the ones added below. What it found is
  // kept even when the method returns early.
  TRAVeZAZaProviderABRASFv1::ColetarMensagensRetorno(ANode, R, ALista, AItem);
  // The list and its items are looked up by the names the caller gives; only the fields inside an
  // item are read under lower-case names.
  abrasf::No lista = abrasf::Filho(ANode, ALista);
  if (!lista) return;
  // Items are accepted in whatever namespace they come, and several of them give one error each,
  // in the order found.
  for (abrasf::No m : lista->Childrens().FindAllAnyNs(AItem)) {
    // An item with no text in "mensagem" is skipped, even if it has a "codigo". This keeps items
    // that use other element names from adding blank errors after the base has handled them.
    const std::string msg = abrasf::Texto(m, "mensagem");
    if (!msg.empty())
      R.Erros.Adicionar(abrasf::Texto(m, "codigo"), msg, abrasf::Texto(m, "correcao"));
  }
}

void TRAVeZAZaProviderISSNatal::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  // The single RPS is signed as well as the batch that carries it, and so is the cancellation.
  a.Rps = a.LoteRps = a.CancelarNFSe = true;
  // The version is "1" here, not the "1.00" that Horus sets; it is text, so the two are not
  // interchangeable.
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "1";
  // ISSNatal sends a header part, so it is the one provider here that fills DadosCabecalho. The
  // call stands after the version assignments, so that whatever it reads from them is already in
  // place.
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  ConfigSchemas().Validar = false;  // no package of its own was handed over
}

// A new provider of this family needs its own call here besides its classes, or the manager is
// never told how to create it. The std::nullopt stands for every version, so the version chosen
// makes no difference to which class is created.
void RegistrarProvedoresgeNFe() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::progeNFe, std::nullopt,
                                       CriarProvider<TRAVeZAZaProvidergeNFe>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proGovBR, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderGovBr>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proHorus, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderHorus>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proISSCuritiba, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderISSCuritiba>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proISSIntel, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderISSIntel>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proISSNatal, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderISSNatal>);
}
