#include "nfse/providers/codificados/DSF.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace dsf {

std::string Cabecalho() {
  return std::string("<ns2:cabecalho versao=\"3\" xmlns:ns2=\"") + kA2s +
         "\"><versaoDados>3</versaoDados></ns2:cabecalho>";
}

std::string AlterarNameSpace(const std::string& ATexto) {
  return SubstituirTexto(ATexto, kA2, kA2s);
}

std::string SemNameSpacePadrao(const std::string& ATexto) {
  const std::string d = std::string(" xmlns=\"") + kA2 + "\"";
  const size_t p = ATexto.find(d);
  if (p == std::string::npos) return ATexto;
  return ATexto.substr(0, p) + ATexto.substr(p + d.size());
}

namespace {

// A service: the operation element's local name and the reply element.
struct TNomes {
  TMetodo Metodo;
  const char* Operacao;
  const char* Resposta;
};

const TNomes* Procurar(const std::vector<TNomes>& ANomes, TMetodo AMetodo) {
  for (const TNomes& n : ANomes)
    if (n.Metodo == AMetodo) return &n;
  return nullptr;
}

std::string Declarar(const char* ANs) { return std::string("xmlns:nfse=\"") + ANs + "\""; }

}  // namespace
}  // namespace dsf

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceDSF::Operacao(TMetodo AMetodo) const {
  static const std::vector<dsf::TNomes> nomes = {
      {TMetodo::tmRecepcionar, "RecepcionarLoteRpsV3", "EnviarLoteRpsResposta"},
      {TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRpsV3",
       "ConsultarSituacaoLoteRpsResposta"},
      {TMetodo::tmConsultarLote, "ConsultarLoteRpsV3", "ConsultarLoteRpsResposta"},
      {TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRpsV3", "ConsultarNfseRpsResposta"},
      {TMetodo::tmConsultarNFSe, "ConsultarNfseV3", "ConsultarNfseResposta"},
      {TMetodo::tmCancelarNFSe, "CancelarNfseV3", "CancelarNfseResposta"},
  };
  const dsf::TNomes* n = dsf::Procurar(nomes, AMetodo);
  if (!n) return std::nullopt;
  TOperacaoSoap o;
  o.Elemento = std::string("nfse:") + n->Operacao;
  o.Forma = TFormaCorpo::CabecalhoEDados;
  o.ParteCabecalho = "arg0";
  o.ParteDados = "arg1";
  o.Tratamento = TTratamento::CDATA;
  o.Caminho = {"return", n->Resposta};
  o.NameSpaces = {dsf::Declarar(dsf::kA2)};
  return o;
}

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceDSF200::Operacao(TMetodo AMetodo) const {
  static const std::vector<dsf::TNomes> nomes = {
      {TMetodo::tmRecepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"},
      {TMetodo::tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono",
       "EnviarLoteRpsSincronoResposta"},
      {TMetodo::tmGerar, "GerarNfse", "GerarNfseResposta"},
      {TMetodo::tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"},
      {TMetodo::tmConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaResposta"},
      {TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"},
      {TMetodo::tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado",
       "ConsultarNfseServicoPrestadoResposta"},
      {TMetodo::tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado",
       "ConsultarNfseServicoTomadoResposta"},
      {TMetodo::tmCancelarNFSe, "CancelarNfse", "CancelarNfseResposta"},
      {TMetodo::tmSubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta"},
  };
  const dsf::TNomes* n = dsf::Procurar(nomes, AMetodo);
  if (!n) return std::nullopt;
  TOperacaoSoap o;
  o.Elemento = std::string("nfse:") + n->Operacao;
  o.Forma = TFormaCorpo::Nua;
  o.Tratamento = TTratamento::Intacto;
  o.Caminho = {n->Resposta};
  o.NameSpaces = {dsf::Declarar(dsf::kW)};
  return o;
}

void TRAVeZAZaProviderDSF::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv1::DefinirConfiguracao();
  ConfigAssinar().LoteRps = ConfigAssinar().CancelarNFSe = true;
  // The messages are written in the namespace the server reads, so what is signed is what goes.
  DefinirNameSpaceUnico(dsf::kA2s);
  ConfigMsgDados().DadosCabecalho = dsf::Cabecalho();
  ConfigWebServices().AtribVerLote = "versao";
  // No package was handed over for DSF's messages (ABRASF's own describe another namespace).
  ConfigSchemas().Validar = false;
}

void TRAVeZAZaProviderDSF200::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  ConfigGeral().QuebradeLinha = "&#xD;&#xA;";
  ConfigAssinar().Rps = ConfigAssinar().LoteRps = true;
  // No package was handed over for DSF's messages (ABRASF's own describe another namespace).
  ConfigSchemas().Validar = false;
}

// The batch loses the declaration before it is signed: a signature over the declared batch would
// not verify over the one that is sent.
void TRAVeZAZaProviderDSF200::AssinarPedidoEmite(TNFSeEmiteResponse& R) {
  R.ArquivoEnvio = dsf::SemNameSpacePadrao(R.ArquivoEnvio);
  TRAVeZAZaProviderABRASFv2::AssinarPedidoEmite(R);
}

void TRAVeZAZaProviderDSF200::ValidarEnvioXsd(TNFSeWebserviceResponse& Response, TMetodo aMetodo) {
  TRAVeZAZaProviderABRASFv2::ValidarEnvioXsd(Response, aMetodo);
  // the emissions lost it before signing (only the first goes, once)
  if (aMetodo == TMetodo::tmRecepcionar || aMetodo == TMetodo::tmRecepcionarSincrono ||
      aMetodo == TMetodo::tmGerar || aMetodo == TMetodo::tmTeste)
    return;
  Response.ArquivoEnvio = dsf::SemNameSpacePadrao(Response.ArquivoEnvio);
}

void TRAVeZAZaProviderDSF203::DefinirConfiguracao() {
  TRAVeZAZaProviderDSF200::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = false;
  a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa = true;
  a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.CancelarNFSe = true;
  a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  ConfigWebServices().VersaoDados = ConfigWebServices().VersaoAtrib = "2.03";
  DefinirNameSpaceUnico("");
}

void RegistrarProvedoresDSF() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proDSF, TVersaoNFSe::ve100,
                                       CriarProvider<TRAVeZAZaProviderDSF>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proDSF, TVersaoNFSe::ve200,
                                       CriarProvider<TRAVeZAZaProviderDSF200>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proDSF, TVersaoNFSe::ve203,
                                       CriarProvider<TRAVeZAZaProviderDSF203>);
}
