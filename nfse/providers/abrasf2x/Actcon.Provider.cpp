/*
 * Sets up the Actcon web service for ABRASF 2.01 and 2.02 with one table of operations and one
 * client for both. The table holds only what is the same everywhere; AjustarLinha adds the
 * environment's namespace and SOAPAction base to the operation at call time, and
 * TratarXmlRetornado finishes the reply. The 2.02 provider configures itself as 2.01 first and
 * then replaces what depends on the version.
 */
#include "nfse/providers/abrasf2x/Actcon.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

namespace {

using enum TMetodo;

// SoapAction holds the operation: the services table's base of the environment goes before it.
const TLinhaOperacao kActcon[] = {
    {tmRecepcionar,
     {.Elemento = "nfse:RecepcionarLoteRpsRequest",
      .SoapAction = "RecepcionarLoteRps",
      .Caminho = {"outputXML", "EnviarLoteRpsResposta"}}},
    {tmRecepcionarSincrono,
     {.Elemento = "nfse:RecepcionarLoteRpsSincronoRequest",
      .SoapAction = "RecepcionarLoteRpsSincrono",
      .Caminho = {"outputXML", "EnviarLoteRpsSincronoResposta"}}},
    {tmConsultarLote,
     {.Elemento = "nfse:ConsultarLoteRpsRequest",
      .SoapAction = "ConsultarLoteRps",
      .Caminho = {"outputXML", "ConsultarLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "nfse:ConsultarNfsePorRpsRequest",
      .SoapAction = "ConsultarNfsePorRps",
      .Caminho = {"outputXML", "ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "nfse:ConsultarNfsePorFaixaRequest",
      .SoapAction = "ConsultarNfsePorFaixa",
      .Caminho = {"outputXML", "ConsultarNfseFaixaResposta"}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "nfse:ConsultarNfseServicoPrestadoRequest",
      .SoapAction = "ConsultarNfseServicoPrestado",
      .Caminho = {"outputXML", "ConsultarNfseServicoPrestadoResposta"}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "nfse:ConsultarNfseServicoTomadoRequest",
      .SoapAction = "ConsultarNfseServicoTomado",
      .Caminho = {"outputXML", "ConsultarNfseServicoTomadoResposta"}}},
    {tmGerar,
     {.Elemento = "nfse:GerarNfseRequest",
      .SoapAction = "GerarNfse",
      .Caminho = {"outputXML", "GerarNfseResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:CancelarNfseRequest",
      .SoapAction = "CancelarNfse",
      .Caminho = {"outputXML", "CancelarNfseResposta"}}},
    {tmSubstituirNFSe,
     {.Elemento = "nfse:SubstituirNfseRequest",
      .SoapAction = "SubstituirNfse",
      .Caminho = {"outputXML", "SubstituirNfseResposta"}}},
};

}  // namespace

// The rows are constant and shared by both versions; values that depend on the environment go into
// AOp in AjustarLinha.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceActcon200::Tabela() const { return kActcon; }

// The namespace and SOAPAction base are read at each call: the environment may change.
void TRAZeROVaZWebserviceActcon200::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  const TWebserviceInfo& w = abrasf2x::InfoAmbiente(*FPDFeOwner);
  AOp.Declaracao = abrasf2x::Declaracao("nfse", w.NameSpace);
  // The two parts are joined with no separator, so the table's base has to end with its own:
  // "base/" and "GerarNfse" give "base/GerarNfse".
  AOp.SoapAction = w.SoapAction + AOp.SoapAction;
}

std::string TRAZeROVaZWebserviceActcon200::TratarXmlRetornado(const std::string& ARetorno) {
  std::string r = TCliente::TratarXmlRetornado(ARetorno);
  // An empty reply stays empty instead of becoming a lone declaration, and a text that already has
  // one does not get a second.
  if (r.empty() || r.find("<?") != std::string::npos) return r;
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + r;
}

void TRAVeZAZaProviderActcon201::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ModoEnvio = TmodoEnvio::meLoteAssincrono;
  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
  ConfigWebServices().VersaoDados = "2.01";
  // The two versions differ on purpose of use: VersaoDados is 2.01 here while VersaoAtrib stays
  // 1.00, also in the 2.02 provider.
  ConfigWebServices().VersaoAtrib = "1.00";
  // the services table has been read by now; a city without one keeps the ABRASF namespace
  // (an empty one would make every RPS fail to be written)
  const std::string ns = abrasf2x::InfoAmbiente(*this).XMLNameSpace;
  if (!ns.empty()) DefinirNameSpaceUnico(ns);
  // The header data is built after the versions and the namespace have been set.
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico("nfse_v201.xsd");
}

// The base path is joined to the city's code without a separator, so it has to end with a slash.
// Code 3550308 gives "3550308/Homologacao/" in the test environment; any other environment value
// leads to Producao.
std::string TRAVeZAZaProviderActcon201::GetSchemaPath() {
  const TConfigGeral& g = ConfigGeral();
  return TRAVeZAZaProviderABRASFv2::GetSchemaPath() + g.CodIBGE +
         (g.Ambiente == TZUZaTipoAmbiente::taHomologacao ? "/Homologacao/" : "/Producao/");
}

void TRAVeZAZaProviderActcon202::DefinirConfiguracao() {
  // Signing, sending mode and namespace are taken over from 2.01, so a change there reaches 2.02
  // as well.
  TRAVeZAZaProviderActcon201::DefinirConfiguracao();
  ConfigWebServices().VersaoDados = "2.02";
  ConfigWebServices().VersaoAtrib = "1.00";
  // Built again because the header made by the 2.01 configuration dates from before the version
  // changed.
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico("nfse_v202.xsd");
}

// Each version has its own factory, so a further version needs its own registration.
void RegistrarProvedorActcon() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proActcon, TVersaoNFSe::ve201,
                                       CriarProvider<TRAVeZAZaProviderActcon201>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proActcon, TVersaoNFSe::ve202,
                                       CriarProvider<TRAVeZAZaProviderActcon202>);
}
