#include "nfse/providers/abrasf2outros/SiapNet.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceSiapNet200::Tabela() const {
  return abrasf2outros::LinhasRequestAbrasf();
}

// The batch answers in a reply element named after its operation.
void TRAZeROVaZWebserviceSiapNet200::AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const {
  if (AMetodo == TMetodo::tmRecepcionar) AOp.Caminho = {"outputXML", "RecepcionarLoteRpsResposta"};
}

void TRAVeZAZaProviderSiapNet200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigAssinar().Rps = ConfigAssinar().LoteRps = true;
  // No package of its own, and none of ABRASF 2.00 was handed over.
  ConfigSchemas().Validar = false;
}

void RegistrarProvedorSiapNet() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSiapNet, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderSiapNet200>);
}
