#include "nfse/providers/abrasf2x/ADPM.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceADPM203::Tabela() const {
  return abrasf2x::TabelaServicoAbrasf();
}

void TRAVeZAZaProviderADPM203::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwChaveAutorizacao)};
  ConfigGeral().UseAuthorizationHeader = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.03";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.03"));
}

std::string TRAVeZAZaProviderADPM203::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.03");
}

void RegistrarProvedorADPM() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proADPM, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderADPM203>);
}
