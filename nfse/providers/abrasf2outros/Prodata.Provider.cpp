#include "nfse/providers/abrasf2outros/Prodata.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceProdata201::Operacao(TMetodo AMetodo) const {
  const std::string ns = prodata::kServico;
  return abrasf2outros::LinhaRequest(AMetodo, "ser", ns, ns + "/", "outputXML",
                                     [](TMetodo m, std::string& resposta) {
                                       if (m == TMetodo::tmConsultarNFSePorFaixa)
                                         resposta = "ConsultarNfsePorFaixaResposta";
                                     });
}

void TRAVeZAZaProviderProdata201::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ModoEnvio = TmodoEnvio::meLoteAssincrono;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.01";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.01"));
}

void RegistrarProvedorProdata() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proProdata, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderProdata201>);
}
