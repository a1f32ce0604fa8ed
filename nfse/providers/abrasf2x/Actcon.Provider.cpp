#include "nfse/providers/abrasf2x/Actcon.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

// The namespace and SOAPAction base are read at each call: the environment may change.
std::optional<TOperacaoSoap> TRAZeROVaZWebserviceActcon200::Operacao(TMetodo AMetodo) const {
  const auto op = abrasf2x::OperacaoAbrasf(AMetodo);
  if (!op) return std::nullopt;
  const TWebserviceInfo& w = abrasf2x::InfoAmbiente(*FPDFeOwner);
  return abrasf2x::Linha("nfse:" + op->Op + "Request", abrasf2x::Declaracao("nfse", w.NameSpace),
                         w.SoapAction + op->Op, {"outputXML", op->Resposta});
}

std::string TRAZeROVaZWebserviceActcon200::TratarXmlRetornado(const std::string& ARetorno) {
  std::string r = TCliente::TratarXmlRetornado(ARetorno);
  if (r.empty() || r.find("<?") != std::string::npos) return r;
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + r;
}

void TRAVeZAZaProviderActcon201::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().ModoEnvio = TmodoEnvio::meLoteAssincrono;
  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
  ConfigWebServices().VersaoDados = "2.01";
  ConfigWebServices().VersaoAtrib = "1.00";
  // the services table has been read by now; a city without one keeps the ABRASF namespace
  // (an empty one would make every RPS fail to be written)
  const std::string ns = abrasf2x::InfoAmbiente(*this).XMLNameSpace;
  if (!ns.empty()) DefinirNameSpaceUnico(ns);
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico("nfse_v201.xsd");
}

std::string TRAVeZAZaProviderActcon201::GetSchemaPath() {
  const TConfigGeral& g = ConfigGeral();
  return TRAVeZAZaProviderABRASFv2::GetSchemaPath() + g.CodIBGE +
         (g.Ambiente == TZUZaTipoAmbiente::taHomologacao ? "/Homologacao/" : "/Producao/");
}

void TRAVeZAZaProviderActcon202::DefinirConfiguracao() {
  TRAVeZAZaProviderActcon201::DefinirConfiguracao();
  ConfigWebServices().VersaoDados = "2.02";
  ConfigWebServices().VersaoAtrib = "1.00";
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico("nfse_v202.xsd");
}

void RegistrarProvedorActcon() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proActcon, TVersaoNFSe::ve201,
                                       CriarProvider<TRAVeZAZaProviderActcon201>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proActcon, TVersaoNFSe::ve202,
                                       CriarProvider<TRAVeZAZaProviderActcon202>);
}
