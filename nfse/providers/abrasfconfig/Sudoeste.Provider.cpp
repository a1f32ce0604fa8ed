#include "nfse/providers/abrasfconfig/Sudoeste.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceSudoeste202::Operacao(TMetodo AMetodo) const {
  const configurados::TNomes* n = configurados::Procurar(configurados::NomesABRASFv2(), AMetodo);
  if (!n) return std::nullopt;
  TOperacaoSoap o =
      abrasf2x::Linha("def:" + n->Operacao, "", "", {n->Operacao + "Return", n->Resposta},
                      {abrasf2unico::DeclaracaoEnvelope("def", sudoeste::kServico)});
  o.ParteCabecalho = "Nfsecabecmsg";
  o.ParteDados = "Nfsedadosmsg";
  return o;
}

void TRAVeZAZaProviderSudoeste202::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().CancPreencherMotivo = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.02";
  ConfigWebServices().AtribVerLote = "versao";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.02"));
}

// Its messages are ABRASF's: the ABRASF package of its layout.
std::string TRAVeZAZaProviderSudoeste202::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.02");
}

void TRAVeZAZaProviderSudoeste202::ValidarEnvioXsd(TNFSeWebserviceResponse& R, TMetodo AMetodo) {
  if (AMetodo != TMetodo::tmCancelarNFSe && AMetodo != TMetodo::tmSubstituirNFSe)
    TRAVeZAZaProviderABRASFv2::ValidarEnvioXsd(R, AMetodo);
}

void TRAVeZAZaProviderSudoeste202::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                           TNFSeWebserviceResponse& R,
                                                           const std::string& ALista,
                                                           const std::string& AItem) {
  TRAVeZAZaProviderABRASFv2::ColetarMensagensRetorno(ANode, R, ALista, AItem);
  configurados::ColetarErrosProprios(ANode, R, ALista);
}

void RegistrarProvedorSudoeste() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSudoeste, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderSudoeste202>);
}
