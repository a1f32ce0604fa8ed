#include "nfse/providers/abrasf2x/DeISS.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceDeISS203::Operacao(TMetodo AMetodo) const {
  const auto op = abrasf2x::OperacaoAbrasf(AMetodo);
  if (!op) return std::nullopt;
  const TWebserviceInfo& w = abrasf2x::InfoAmbiente(*FPDFeOwner);
  return abrasf2x::Linha("tns:" + op->Op + "Request", "", w.SoapAction + op->Op,
                         {"outputXML", op->Resposta},
                         {abrasf2x::Declaracao("tns", w.NameSpace, false)});
}

void TRAVeZAZaProviderDeISS203::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe =
      true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.03";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.03"));
}

std::string TRAVeZAZaProviderDeISS203::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.03");
}

void RegistrarProvedorDeISS() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proDeISS, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderDeISS203>);
}
