/*
 * Ties DeISS to the shared ABRASF 2 SOAP client. A table gives each of the ten methods its request
 * element, bare operation name and path to the reply. For a call, AjustarLinha completes the row
 * with the base and namespace that the services table holds for the environment in use.
 * DefinirConfiguracao fixes what is signed, the version, the header and the schema on top of the
 * ABRASF 2 defaults, and GetSchemaPath picks the folder for that same version.
 */
#include "nfse/providers/abrasf2x/DeISS.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

namespace {

using enum TMetodo;

// SoapAction holds the operation: the services table's base of the environment goes before it,
// and its namespace is declared for tns on the envelope.
const TLinhaOperacao kDeISS[] = {
    {tmRecepcionar,
     {.Elemento = "tns:RecepcionarLoteRpsRequest",
      .SoapAction = "RecepcionarLoteRps",
      .Caminho = {"outputXML", "EnviarLoteRpsResposta"}}},
    {tmRecepcionarSincrono,
     {.Elemento = "tns:RecepcionarLoteRpsSincronoRequest",
      .SoapAction = "RecepcionarLoteRpsSincrono",
      .Caminho = {"outputXML", "EnviarLoteRpsSincronoResposta"}}},
    {tmConsultarLote,
     {.Elemento = "tns:ConsultarLoteRpsRequest",
      .SoapAction = "ConsultarLoteRps",
      .Caminho = {"outputXML", "ConsultarLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "tns:ConsultarNfsePorRpsRequest",
      .SoapAction = "ConsultarNfsePorRps",
      .Caminho = {"outputXML", "ConsultarNfseRpsResposta"}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "tns:ConsultarNfsePorFaixaRequest",
      .SoapAction = "ConsultarNfsePorFaixa",
      .Caminho = {"outputXML", "ConsultarNfseFaixaResposta"}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "tns:ConsultarNfseServicoPrestadoRequest",
      .SoapAction = "ConsultarNfseServicoPrestado",
      .Caminho = {"outputXML", "ConsultarNfseServicoPrestadoResposta"}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "tns:ConsultarNfseServicoTomadoRequest",
      .SoapAction = "ConsultarNfseServicoTomado",
      .Caminho = {"outputXML", "ConsultarNfseServicoTomadoResposta"}}},
    {tmGerar,
     {.Elemento = "tns:GerarNfseRequest",
      .SoapAction = "GerarNfse",
      .Caminho = {"outputXML", "GerarNfseResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "tns:CancelarNfseRequest",
      .SoapAction = "CancelarNfse",
      .Caminho = {"outputXML", "CancelarNfseResposta"}}},
    {tmSubstituirNFSe,
     {.Elemento = "tns:SubstituirNfseRequest",
      .SoapAction = "SubstituirNfse",
      .Caminho = {"outputXML", "SubstituirNfseResposta"}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceDeISS203::Tabela() const { return kDeISS; }

void TRAZeROVaZWebserviceDeISS203::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  const TWebserviceInfo& w = abrasf2x::InfoAmbiente(*FPDFeOwner);
  // No separator is added between the two: a base ending in "/" gives ".../GerarNfse", so the
  // table's value has to end as the service expects.
  AOp.SoapAction = w.SoapAction + AOp.SoapAction;
  // The rows carry no namespace of their own, so without this the "tns:" in each Elemento would be
  // undeclared.
  AOp.NameSpaces = {abrasf2x::Declaracao("tns", w.NameSpace, false)};
}

void TRAVeZAZaProviderDeISS203::DefinirConfiguracao() {
  // The base runs first because the settings below replace its defaults.
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  // Queries are not in this list and keep what the base configuration gave them.
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe =
      true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.03";
  // Built now and kept as text, so a namespace changed afterwards would not show in it.
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.03"));
}

// The version here has to match the schema chosen in DefinirConfiguracao.
std::string TRAVeZAZaProviderDeISS203::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.03");
}

void RegistrarProvedorDeISS() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proDeISS, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderDeISS203>);
}
