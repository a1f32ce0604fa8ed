#include "nfse/providers/abrasf2outros/NotaInteligente.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"

std::string TRAZeROVaZWebserviceNotaInteligente200::ObterDeclaracaoNamespace() const {
  return abrasf2outros::DeclaracaoPadrao(abrasf2x::InfoAmbiente(Componente()).NameSpace, false);
}

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceNotaInteligente200::Operacao(
    TMetodo AMetodo) const {
  switch (AMetodo) {
    case TMetodo::tmRecepcionar:
    case TMetodo::tmGerar:
    case TMetodo::tmConsultarLote:
    case TMetodo::tmCancelarNFSe:
    case TMetodo::tmSubstituirNFSe:
      break;
    default:
      return std::nullopt;
  }
  const auto abrasf = abrasf2x::OperacaoAbrasf(AMetodo);
  const std::string op = abrasf->Op;
  // The result is the whole cleaned reply; a path of its reply element only (which, unless the
  // body wraps it, finds nothing and falls back to the whole) makes a SOAP fault be read as one.
  TOperacaoSoap o = abrasf2x::Linha(op, "", op, {abrasf->Resposta}, {ObterDeclaracaoNamespace()});
  o.Forma = TFormaCorpo::UmaParte;
  o.ParteDados = "Body";
  return o;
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
