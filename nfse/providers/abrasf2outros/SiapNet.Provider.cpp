#include "nfse/providers/abrasf2outros/SiapNet.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceSiapNet200::Operacao(TMetodo AMetodo) const {
  const std::string w = abrasf2x::kW;
  return abrasf2outros::LinhaRequest(AMetodo, "nfse", w, w + "/", "outputXML",
                                     [](TMetodo m, std::string& resposta) {
                                       if (m == TMetodo::tmRecepcionar)
                                         resposta = "RecepcionarLoteRpsResposta";
                                     });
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
