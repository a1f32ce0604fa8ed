#include "nfse/providers/abrasf2x/Digifred.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceDigifred200::Operacao(TMetodo AMetodo) const {
  const auto op = abrasf2x::OperacaoAbrasf(AMetodo);
  if (!op) return std::nullopt;
  const std::string w = abrasf2x::kW;
  return abrasf2x::Linha("ns2:" + op->Op + "Request", "", w + "/" + op->Op,
                         {"outputXML", op->Resposta}, {abrasf2x::Declaracao("ns2", w, false)});
}

void TRAVeZAZaProviderDigifred200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  // No package of its own is shipped and ABRASF's does not describe its messages (it writes dates
  // with times): they are not validated before they go.
  ConfigSchemas().Validar = false;
}

void RegistrarProvedorDigifred() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proDigifred, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderDigifred200>);
}
