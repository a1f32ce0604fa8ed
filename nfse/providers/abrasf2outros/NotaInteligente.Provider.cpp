#include "nfse/providers/abrasf2outros/NotaInteligente.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"

std::string TRAZeROVaZWebserviceNotaInteligente200::ObterDeclaracaoNamespace() const {
  return abrasf2outros::DeclaracaoPadrao(abrasf2x::InfoAmbiente(Componente()).NameSpace, false);
}

namespace {

using enum TMetodo;

// The result is the whole cleaned reply; a path of its reply element only (which, unless the
// body wraps it, finds nothing and falls back to the whole) makes a SOAP fault be read as one.
// The envelope's default namespace is the environment's (AjustarLinha).
const TLinhaOperacao kNotaInteligente200[] = {
    {tmRecepcionar,
     {.Elemento = "RecepcionarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "Body",
      .SoapAction = "RecepcionarLoteRps",
      .Caminho = {"EnviarLoteRpsResposta"}}},
    {tmConsultarLote,
     {.Elemento = "ConsultarLoteRps",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "Body",
      .SoapAction = "ConsultarLoteRps",
      .Caminho = {"ConsultarLoteRpsResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "CancelarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "Body",
      .SoapAction = "CancelarNfse",
      .Caminho = {"CancelarNfseResposta"}}},
    {tmGerar,
     {.Elemento = "GerarNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "Body",
      .SoapAction = "GerarNfse",
      .Caminho = {"GerarNfseResposta"}}},
    {tmSubstituirNFSe,
     {.Elemento = "SubstituirNfse",
      .Forma = TFormaCorpo::UmaParte,
      .ParteDados = "Body",
      .SoapAction = "SubstituirNfse",
      .Caminho = {"SubstituirNfseResposta"}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceNotaInteligente200::Tabela() const {
  return kNotaInteligente200;
}

void TRAZeROVaZWebserviceNotaInteligente200::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  AOp.NameSpaces = {ObterDeclaracaoNamespace()};
}

void TRAVeZAZaProviderNotaInteligente200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ModoEnvio = TmodoEnvio::meLoteAssincrono;
  ConfigGeral().ConsultaNFSe = false;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  // No package of its own, and none of ABRASF 2.00 was handed over.
  ConfigSchemas().Validar = false;
}

void RegistrarProvedorNotaInteligente() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proNotaInteligente, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderNotaInteligente200>);
}
