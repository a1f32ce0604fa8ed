#include "nfse/providers/abrasfconfig/Tributus.Provider.h"

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace tributus {

std::string UrlComChave(const std::string& AURL, const std::string& AChave) {
  return AURL.substr(0, AURL.find('?')) +
         "?tokenAuth=" + configurados::CodificarParaUrl(Trim(AChave));
}

}  // namespace tributus

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceTributus204::Operacao(TMetodo AMetodo) const {
  const configurados::TNomes* n = configurados::Procurar(configurados::NomesABRASFv2(), AMetodo);
  if (!n) return std::nullopt;
  std::vector<std::string> ns = {abrasf2unico::DeclaracaoEnvelope("api", tributus::kServico)};
  // what goes out signed by others or asks for signed notes declares the signature's namespace
  if (AMetodo != TMetodo::tmRecepcionar && AMetodo != TMetodo::tmRecepcionarSincrono &&
      AMetodo != TMetodo::tmGerar)
    ns.push_back(abrasf2unico::DeclaracaoEnvelope("xd", tributus::kXmlDsig));
  TOperacaoSoap o = abrasf2x::Linha("api:" + n->Operacao + "Request", "",
                                    tributus::kServico + n->Acao, {"outputXML", n->Resposta}, ns);
  o.Tratamento = TTratamento::CDATA;
  return o;
}

void TRAVeZAZaProviderTributus204::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwChaveAutorizacao)};
  // the services table has no address for most of its municipalities
  ConfigGeral().EnderecoDoOperador = true;
  ConfigGeral().Identificador = "id";
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.04";
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  // Its Ids are named "id", which ABRASF's package does not know: the golden files hold its
  // requests.
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TRAZeROVaZWebservice> TRAVeZAZaProviderTributus204::InstanciarClienteWebService(
    TMetodo AMetodo) {
  const std::string url = ObterUrlServico(AMetodo);
  if (!UrlAbsoluta(url)) throw EZEVaVArException(TextoSemUrl(*this));
  return std::make_unique<TRAZeROVaZWebserviceTributus204>(
      &RAVeZAZa(), AMetodo,
      tributus::UrlComChave(url, RAVeZAZa().Configuracoes().Geral().Emitente.WSChaveAutoriz));
}

void RegistrarProvedorTributus() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proTributus, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderTributus204>);
}
