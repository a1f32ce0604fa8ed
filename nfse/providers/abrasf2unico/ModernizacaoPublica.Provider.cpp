#include "nfse/providers/abrasf2unico/ModernizacaoPublica.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "platform/ZUZaUtil.h"

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceMitra200::Operacao(TMetodo AMetodo) const {
  return abrasf2unico::LinhaAbrasf(AMetodo, [](const std::string& op, const std::string& r) {
    return abrasf2x::Linha("ns2:" + op + "Request", "", "", {"return", "outputXML", r},
                           {abrasf2unico::DeclaracaoEnvelope("ns2", mitra::kNameSpace)});
  });
}

void TRAVeZAZaProviderMitra200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().UseCertificateHTTP = false;
  DefinirNameSpaceUnico(mitra::kNameSpace);
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho(mitra::kNameSpace);
  DefinirSchemaUnico("rps_importacao_manual.xsd");
  // No package of its own is shipped and ABRASF's does not describe its messages: they are not
  // validated before they go.
  ConfigSchemas().Validar = false;
}

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceModernizacaoPublica202::Operacao(
    TMetodo AMetodo) const {
  return abrasf2unico::LinhaAbrasf(AMetodo, [](const std::string& op, const std::string& r) {
    TOperacaoSoap o =
        abrasf2x::Linha("def:" + op, "", "", {op + "Return", r},
                        {abrasf2unico::DeclaracaoEnvelope("def", "http://DefaultNamespace")});
    o.ParteCabecalho = "Nfsecabecmsg";
    o.ParteDados = "Nfsedadosmsg";
    return o;
  });
}

void TRAVeZAZaProviderModernizacaoPublica202::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().UseCertificateHTTP = false;
  ConfigGeral().CancPreencherMotivo = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.02";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  // Its own package is not shipped and ABRASF's does not describe its cancellation (which carries
  // the reason): its messages are not validated before they go.
  DefinirSchemaUnico("nfse_v202.xsd");
  ConfigSchemas().Validar = false;
}

// The ABRASF messages, then every Erro of the list (or of the node itself), in document order.
void TRAVeZAZaProviderModernizacaoPublica202::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                                      TNFSeWebserviceResponse& R,
                                                                      const std::string& ALista,
                                                                      const std::string& AItem) {
  TRAVeZAZaProviderABRASFv2::ColetarMensagensRetorno(ANode, R, ALista, AItem);
  if (!ANode) return;
  const TZUZaXmlNode* lista = abrasf::Filho(ANode, ALista);
  if (!lista) lista = ANode;
  for (const TZUZaXmlNode* e : lista->Childrens().FindAllAnyNs("Erro"))
    R.Erros.Adicionar(abrasf::Texto(e, "ErroID"), abrasf::Texto(e, "ErroMensagem"),
                      abrasf::Texto(e, "ErroSolucao"));
}

void RegistrarProvedorMitra() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proMitra, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderMitra200>);
}

void RegistrarProvedorModernizacaoPublica() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proModernizacaoPublica, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderModernizacaoPublica202>);
}
