#include "nfse/providers/abrasf2x/RLZ.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceRLZ203::Operacao(TMetodo AMetodo) const {
  const auto op = abrasf2x::OperacaoAbrasf(AMetodo);
  if (!op) return std::nullopt;
  const std::string w = abrasf2x::kW;
  return abrasf2x::Linha("nfse:" + op->Op + "Request", "", w + "/" + op->Op,
                         {"outputXML", op->Resposta}, {abrasf2x::Declaracao("nfse", w, false)});
}

void TRAVeZAZaProviderRLZ203::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().UseCertificateHTTP = false;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.03";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.03"));
}

std::string TRAVeZAZaProviderRLZ203::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.03");
}

void RegistrarProvedorRLZ203() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proRLZ, TVersaoNFSe::ve203,
                                       CriarProvider<TRAVeZAZaProviderRLZ203>);
}
