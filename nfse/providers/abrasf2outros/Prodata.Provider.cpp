/*
 * Supplies the settings, the SOAP operation table and the registration of one ABRASF v2 provider.
 * The registration gives the provider manager a creator function. The provider built from it sets
 * itself up in DefinirConfiguracao, and its web service client answers Tabela() with the rows that
 * tie a TMetodo to its element, SOAPAction, namespace and reply path. Sending and parsing stay in
 * the base classes, so this is mainly data.
 */
#include "nfse/providers/abrasf2outros/Prodata.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"

namespace {

using enum TMetodo;

// Caminho is the way down to the reply: the outputXML wrapper, then the ABRASF reply element. That
// second name can't be derived from the request: RecepcionarLoteRps is answered by
// EnviarLoteRpsResposta, and ConsultarNfsePorRps by ConsultarNfseRpsResposta, without the "Por".
const TLinhaOperacao kProdata201[] = {
    {tmRecepcionar,
     {.Elemento = "ser:RecepcionarLoteRpsRequest",
      .SoapAction = "http://ws.prodata.exemplo/RecepcionarLoteRps",
      .Caminho = {"outputXML", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:ser=\"http://ws.prodata.exemplo\""}}},
    {tmConsultarLote,
     {.Elemento = "ser:ConsultarLoteRpsRequest",
      .SoapAction = "http://ws.prodata.exemplo/ConsultarLoteRps",
      .Caminho = {"outputXML", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:ser=\"http://ws.prodata.exemplo\""}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "ser:ConsultarNfsePorRpsRequest",
      .SoapAction = "http://ws.prodata.exemplo/ConsultarNfsePorRps",
      .Caminho = {"outputXML", "ConsultarNfseRpsResposta"},
      .NameSpaces = {"xmlns:ser=\"http://ws.prodata.exemplo\""}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "ser:ConsultarNfsePorFaixaRequest",
      .SoapAction = "http://ws.prodata.exemplo/ConsultarNfsePorFaixa",
      .Caminho = {"outputXML", "ConsultarNfsePorFaixaResposta"},
      .NameSpaces = {"xmlns:ser=\"http://ws.prodata.exemplo\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "ser:ConsultarNfseServicoPrestadoRequest",
      .SoapAction = "http://ws.prodata.exemplo/ConsultarNfseServicoPrestado",
      .Caminho = {"outputXML", "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {"xmlns:ser=\"http://ws.prodata.exemplo\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "ser:ConsultarNfseServicoTomadoRequest",
      .SoapAction = "http://ws.prodata.exemplo/ConsultarNfseServicoTomado",
      .Caminho = {"outputXML", "ConsultarNfseServicoTomadoResposta"},
      .NameSpaces = {"xmlns:ser=\"http://ws.prodata.exemplo\""}}},
    {tmCancelarNFSe,
     {.Elemento = "ser:CancelarNfseRequest",
      .SoapAction = "http://ws.prodata.exemplo/CancelarNfse",
      .Caminho = {"outputXML", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:ser=\"http://ws.prodata.exemplo\""}}},
    {tmGerar,
     {.Elemento = "ser:GerarNfseRequest",
      .SoapAction = "http://ws.prodata.exemplo/GerarNfse",
      .Caminho = {"outputXML", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:ser=\"http://ws.prodata.exemplo\""}}},
    {tmRecepcionarSincrono,
     {.Elemento = "ser:RecepcionarLoteRpsSincronoRequest",
      .SoapAction = "http://ws.prodata.exemplo/RecepcionarLoteRpsSincrono",
      .Caminho = {"outputXML", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {"xmlns:ser=\"http://ws.prodata.exemplo\""}}},
    {tmSubstituirNFSe,
     {.Elemento = "ser:SubstituirNfseRequest",
      .SoapAction = "http://ws.prodata.exemplo/SubstituirNfse",
      .Caminho = {"outputXML", "SubstituirNfseResposta"},
      .NameSpaces = {"xmlns:ser=\"http://ws.prodata.exemplo\""}}},
};

}  // namespace

// The span points into an array of static storage, so it stays valid after the client is gone.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceProdata201::Tabela() const {
  return kProdata201;
}

void TRAVeZAZaProviderProdata201::DefinirConfiguracao() {
  // The base runs first; called later, it could overwrite the values set below.
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ModoEnvio = TmodoEnvio::meLoteAssincrono;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.01";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  // The version here has to match the "2.01" that GetSchemaPath passes in the header, or the
  // schema name and its folder would belong to different packages.
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.01"));
}

void RegistrarProvedorProdata() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proProdata, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderProdata201>);
}
