#include "nfse/providers/abrasfconfig/Tiplan.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceTiplan::Operacao(TMetodo AMetodo) const {
  const configurados::TNomes* n = configurados::Procurar(configurados::NomesABRASFv1(), AMetodo);
  if (!n) return std::nullopt;
  TOperacaoSoap o =
      abrasf2x::Linha(n->Operacao + "Request", " xmlns=\"" + std::string(tiplan::kServico) + "\"",
                      tiplan::kServico + n->Operacao, {"outputXML", n->Resposta});
  o.Forma = TFormaCorpo::UmaParte;
  o.ParteDados = "inputXML";
  return o;
}

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceTiplan203::Operacao(TMetodo AMetodo) const {
  const configurados::TNomes* n = configurados::Procurar(configurados::NomesABRASFv2(), AMetodo);
  if (!n) return std::nullopt;
  const std::string servico = abrasf2unico::kServicoABRASF;
  return abrasf2x::Linha("nfse:" + n->Operacao + "Request", "", servico + "/" + n->Operacao,
                         {"outputXML", n->Resposta},
                         {abrasf2unico::DeclaracaoEnvelope("nfse", servico + "/")});
}

void TRAVeZAZaProviderTiplan::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigAssinar().LoteRps = true;
  ConfigAssinar().IncluirURI = false;
  // ABRASF 1.00's package names the Ids "id", the base's messages "Id": not validated
  DefinirSchemaUnico("nfse.xsd");
  ConfigSchemas().Validar = false;
}

std::string TRAVeZAZaProviderTiplan::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "1.00");
}

void TRAVeZAZaProviderTiplan203::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().NumMaxRpsGerar = 3;
  ConfigGeral().QuebradeLinha = "\\s\\n";
  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.03";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.03"));
}

std::string TRAVeZAZaProviderTiplan203::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.03");
}

void TRAVeZAZaProviderTiplan203::ValidarEnvioXsd(TNFSeWebserviceResponse& R, TMetodo AMetodo) {
  if (AMetodo != TMetodo::tmGerar) TRAVeZAZaProviderABRASFv2::ValidarEnvioXsd(R, AMetodo);
}

void RegistrarProvedoresTiplan() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proTiplan, TVersaoNFSe::ve100,
                                       CriarProvider<TRAVeZAZaProviderTiplan>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proTiplan, TVersaoNFSe::ve203,
                                       CriarProvider<TRAVeZAZaProviderTiplan203>);
}
