#include "nfse/providers/abrasf2outros/SH3.Provider.h"

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"

std::string TRAZeROVaZWebserviceSH3200::ObterTagResposta() const {
  return Componente().Provider()->ConfigGeral().Params.ValorParametro("ResponseTag");
}

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceSH3200::Operacao(TMetodo AMetodo) const {
  const std::string w = abrasf2x::kW;
  return abrasf2outros::LinhaRequest(AMetodo, "nfse", w, w + "/", ObterTagResposta());
}

void TRAVeZAZaProviderSH3200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // as the service writes it, without the closing semicolon
  ConfigGeral().QuebradeLinha = "&lt;br&gt";
  ConfigAssinar().LoteRps = true;
  // No package of its own, and none of ABRASF 2.00 was handed over.
  ConfigSchemas().Validar = false;
}

void RegistrarProvedorSH3() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSH3, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderSH3200>);
}
