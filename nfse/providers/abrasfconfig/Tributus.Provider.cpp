/*
 * Connects an ABRASF 2.04 provider that recognises the caller by a key in the address rather than
 * in the message. DefinirConfiguracao lays the provider's settings over the ABRASF v2 base and
 * states which credential is to be asked for. For each client, InstanciarClienteWebService looks
 * up the operation's address, refuses one that is not absolute, and has UrlComChave append the
 * issuer's key before the client is built. The client then takes the request element, SOAPAction
 * and answer path of its operation from the constant table.
 */
#include "nfse/providers/abrasfconfig/Tributus.Provider.h"

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace tributus {

// With no "?" in AURL, find gives npos and substr keeps the whole address; otherwise the query is
// cut off from the "?" on. An address ending in "ws?wsdl" with the key " abc " comes out ending in
// "ws?tokenAuth=abc". The key is trimmed before it is encoded, or the blanks around it would be
// encoded as part of it. An empty key is not refused here: the address then ends in "tokenAuth=".
std::string UrlComChave(const std::string& AURL, const std::string& AChave) {
  return AURL.substr(0, AURL.find('?')) +
         "?tokenAuth=" + configurados::CodificarParaUrl(Trim(AChave));
}

}  // namespace tributus

namespace {

using enum TMetodo;

// What goes out signed by others or asks for signed notes declares the signature's namespace.
const TLinhaOperacao kTributus204[] = {
    {tmRecepcionar,
     {.Elemento = "api:RecepcionarLoteRpsRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "https://www.tributosmunicipais.com.br/nfse/api/RecepcionarLoteRps",
      .Caminho = {"outputXML", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:api=\"https://www.tributosmunicipais.com.br/nfse/api/\""}}},
    {tmConsultarLote,
     {.Elemento = "api:ConsultarLoteRpsRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "https://www.tributosmunicipais.com.br/nfse/api/ConsultarLoteRps",
      .Caminho = {"outputXML", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:api=\"https://www.tributosmunicipais.com.br/nfse/api/\"",
                     "xmlns:xd=\"http://www.w3.org/2000/09/xmldsig#\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "api:ConsultarNfsePorRpsRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "https://www.tributosmunicipais.com.br/nfse/api/ConsultarNfsePorRps",
      .Caminho = {"outputXML", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:api=\"https://www.tributosmunicipais.com.br/nfse/api/\"",
                     "xmlns:xd=\"http://www.w3.org/2000/09/xmldsig#\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "api:ConsultarNfsePorFaixaRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "https://www.tributosmunicipais.com.br/nfse/api/ConsultarNfsePorFaixa",
      .Caminho = {"outputXML", "ConsultarNfseFaixaResposta"},
      .NameSpaces = {"xmlns:api=\"https://www.tributosmunicipais.com.br/nfse/api/\"",
                     "xmlns:xd=\"http://www.w3.org/2000/09/xmldsig#\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "api:ConsultarNfseServicoPrestadoRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "https://www.tributosmunicipais.com.br/nfse/api/ConsultarNfseServicoPrestado",
      .Caminho = {"outputXML", "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {"xmlns:api=\"https://www.tributosmunicipais.com.br/nfse/api/\"",
                     "xmlns:xd=\"http://www.w3.org/2000/09/xmldsig#\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "api:ConsultarNfseServicoTomadoRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "https://www.tributosmunicipais.com.br/nfse/api/ConsultarNfseServicoTomado",
      .Caminho = {"outputXML", "ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {"xmlns:api=\"https://www.tributosmunicipais.com.br/nfse/api/\"",
                     "xmlns:xd=\"http://www.w3.org/2000/09/xmldsig#\""}}},
    {tmCancelarNFSe,
     {.Elemento = "api:CancelarNfseRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "https://www.tributosmunicipais.com.br/nfse/api/CancelarNfse",
      .Caminho = {"outputXML", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:api=\"https://www.tributosmunicipais.com.br/nfse/api/\"",
                     "xmlns:xd=\"http://www.w3.org/2000/09/xmldsig#\""}}},
    {tmGerar,
     {.Elemento = "api:GerarNfseRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "https://www.tributosmunicipais.com.br/nfse/api/GerarNfse",
      .Caminho = {"outputXML", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:api=\"https://www.tributosmunicipais.com.br/nfse/api/\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "api:RecepcionarLoteRpsSincronoRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "https://www.tributosmunicipais.com.br/nfse/api/RecepcionarLoteRpsSincrono",
      .Caminho = {"outputXML", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {"xmlns:api=\"https://www.tributosmunicipais.com.br/nfse/api/\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "api:SubstituirNfseRequest",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "https://www.tributosmunicipais.com.br/nfse/api/SubstituirNfse",
      .Caminho = {"outputXML", "SubstituirNfseResposta"},
      .NameSpaces = {"xmlns:api=\"https://www.tributosmunicipais.com.br/nfse/api/\"",
                     "xmlns:xd=\"http://www.w3.org/2000/09/xmldsig#\""}}},
};

}  // namespace

// The rows need no adjustment per environment, as their namespaces and SOAPActions are written out
// in full; only the address varies, and the provider has completed it by the time the client
// exists.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceTributus204::Tabela() const {
  return kTributus204;
}

void TRAVeZAZaProviderTributus204::DefinirConfiguracao() {
  // The base goes first, so what it sets for these same fields is replaced below and not the
  // reverse.
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwChaveAutorizacao)};
  // the services table has no address for most of its municipalities
  ConfigGeral().EnderecoDoOperador = true;
  // Changing this name has to be weighed together with the schema check switched off at the end of
  // this method, which is off because of it.
  ConfigGeral().Identificador = "id";
  TConfigAssinar& a = ConfigAssinar();
  // The assignment runs from right to left and switches on all five signatures: the single RPS,
  // the batch, the cancellation, and the RPS inside GerarNfse and inside a substitution.
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.04";
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  // Built after the versions above are set and then kept as text, so the order of these lines
  // matters to whatever the header takes from the configuration.
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  // Its Ids are named "id", which ABRASF's package does not know: the golden files hold its
  // requests.
  ConfigSchemas().Validar = false;
}

// Makes one client for one operation. The key is read from the issuer's configuration each time
// this runs, so a key changed in between is used by the next client, while a client already made
// keeps the address it was given.
std::unique_ptr<TRAZeROVaZWebservice> TRAVeZAZaProviderTributus204::InstanciarClienteWebService(
    TMetodo AMetodo) {
  const std::string url = ObterUrlServico(AMetodo);
  // This has to come before the key is added: an empty address would turn into "?tokenAuth=..."
  // and no longer look empty. The exception stops the call before any client exists.
  if (!UrlAbsoluta(url)) throw EZEVaVArException(TextoSemUrl(*this));
  return std::make_unique<TRAZeROVaZWebserviceTributus204>(
      &RAVeZAZa(), AMetodo,
      tributus::UrlComChave(url, RAVeZAZa().Configuracoes().Geral().Emitente.WSChaveAutoriz));
}

void RegistrarProvedorTributus() {
  // With std::nullopt in place of a version, the registration is tied to no single layout; the
  // provider sets 2.04 for its messages by itself in DefinirConfiguracao.
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proTributus, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderTributus204>);
}
