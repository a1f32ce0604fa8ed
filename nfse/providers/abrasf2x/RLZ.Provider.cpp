/*
 * Runs RLZ's 2.03 layout on the shared ABRASF table of operations, adding only configuration and a
 * schema folder.
 */
#include "nfse/providers/abrasf2x/RLZ.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceRLZ203::Tabela() const {
  return abrasf2x::TabelaServicoAbrasf();
}

void TRAVeZAZaProviderRLZ203::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // Set after the base call so that its default does not return.
  ConfigGeral().UseCertificateHTTP = false;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.03";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.03"));
}

std::string TRAVeZAZaProviderRLZ203::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.03");
}

void RegistrarProvedorRLZ203() {
  // The version is named because proRLZ has another layout, registered apart from this one.
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proRLZ, TVersaoNFSe::ve203,
                                       CriarProvider<TRAVeZAZaProviderRLZ203>);
}
