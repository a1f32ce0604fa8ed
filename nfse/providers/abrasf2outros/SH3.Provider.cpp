#include "nfse/providers/abrasf2outros/SH3.Provider.h"

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"

std::string TRAZeROVaZWebserviceSH3200::ObterTagResposta() const {
  return Componente().Provider()->ConfigGeral().Params.ValorParametro("ResponseTag");
}

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceSH3200::Tabela() const {
  return abrasf2outros::LinhasRequestAbrasf();
}

// The reply stands under the city's ResponseTag; without one, the reply element alone.
void TRAZeROVaZWebserviceSH3200::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  const std::string tag = ObterTagResposta();
  if (tag.empty())
    AOp.Caminho.erase(AOp.Caminho.begin());
  else
    AOp.Caminho.front() = tag;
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
