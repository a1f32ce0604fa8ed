#include "nfse/providers/abrasf2x/Adm.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "platform/ZUZaUtil.h"

namespace adm {
namespace {

constexpr const char* kResposta = "<Resposta>1</Resposta>";

void InserirAntes(std::string& ATexto, const std::string& AAlvo, const std::string& ABloco) {
  const size_t i = ATexto.find(AAlvo);
  if (i != std::string::npos) ATexto.insert(i, ABloco);
}

void RetirarPrimeira(std::string& ATexto, const std::string& ABloco) {
  const size_t i = ABloco.empty() ? std::string::npos : ATexto.find(ABloco);
  if (i != std::string::npos) ATexto.erase(i, ABloco.size());
}

}  // namespace
}  // namespace adm

std::optional<TOperacaoSoap> TRAZeROVaZWebserviceAdm201::Operacao(TMetodo AMetodo) const {
  auto op = abrasf2x::OperacaoAbrasf(AMetodo);
  if (!op) return std::nullopt;
  std::string elemento = op->Op, resultado = op->Op + "Result", resposta = op->Resposta;
  if (AMetodo == TMetodo::tmConsultarNFSePorRps) {
    elemento = "ConsultarNfseRps";
    resposta = "ConsultarNfsePorRpsResposta";
  } else if (AMetodo == TMetodo::tmConsultarNFSePorFaixa) {
    resposta = "ConsultarNfsePorFaixaResposta";
  }
  const std::string& tabela = abrasf2x::InfoAmbiente(*FPDFeOwner).NameSpace;
  const std::string ns = Trim(tabela).empty() ? std::string(adm::kServico) : tabela;
  return abrasf2x::Linha("nfse:" + elemento + "Request", abrasf2x::Declaracao("nfse", ns), "",
                         {resultado, resposta});
}

// A result that holds an escaped reply is read one level; one of markup is left as it is.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceAdm201::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape};
}

void TRAVeZAZaProviderAdm201::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwUsuario),
                               Credencial(TCredencialWS::cwChaveAcesso),
                               Credencial(TCredencialWS::cwChaveAutorizacao)};
  // the services table has no address for most of its municipalities
  ConfigGeral().EnderecoDoOperador = true;
  ConfigGeral().ModoEnvio = TmodoEnvio::meLoteAssincrono;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe =
      true;
  ConfigWebServices().VersaoDados = "2.01";
  ConfigWebServices().VersaoAtrib = "1.00";
  DefinirNameSpaceUnico(adm::kEsquema);
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico("nfse_v201.xsd");
}

// Its one package, whatever version the city's table gives.
std::string TRAVeZAZaProviderAdm201::GetSchemaPath() {
  std::string raiz = Trim(RAVeZAZa().Configuracoes().Arquivos().PathSchemas());
  if (!raiz.empty() && raiz.back() != '/') raiz += '/';
  return raiz + "Adm/2.01/";
}

std::string TRAVeZAZaProviderAdm201::Credenciais() {
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  if (e.WSUser.empty() || e.WSChaveAcesso.empty() || e.WSChaveAutoriz.empty()) return "";
  return "<Key>" + EscaparXml(e.WSChaveAcesso) + "</Key><Auth>" + EscaparXml(e.WSChaveAutoriz) +
         "</Auth><RequestId>" + EscaparXml(e.WSUser) + "</RequestId>";
}

void TRAVeZAZaProviderAdm201::InserirCredenciais(std::string& AMensagem, TMetodo AMetodo) {
  const std::string k = Credenciais();
  if (k.empty()) return;  // the validation step reports it; nothing is sent
  switch (AMetodo) {
    case TMetodo::tmRecepcionar:
    case TMetodo::tmRecepcionarSincrono:
      adm::InserirAntes(AMensagem, "<QuantidadeRps>", k);
      adm::InserirAntes(AMensagem, "<ListaRps>", adm::kResposta);
      break;
    case TMetodo::tmConsultarLote:
    case TMetodo::tmConsultarNFSePorRps:
    case TMetodo::tmConsultarNFSePorFaixa:
    case TMetodo::tmConsultarNFSeServicoPrestado:
    case TMetodo::tmConsultarNFSeServicoTomado:
      adm::InserirAntes(AMensagem, "</Prestador>", k);
      break;
    case TMetodo::tmCancelarNFSe:
      adm::InserirAntes(AMensagem, "<CodigoMunicipio>", k);
      break;
    default:
      break;
  }
}

void TRAVeZAZaProviderAdm201::ValidarEnvioXsd(TNFSeWebserviceResponse& Response, TMetodo aMetodo) {
  // the message as built, in the namespace the package declares
  const std::string enviado = Response.ArquivoEnvio;
  std::string copia = enviado;
  adm::RetirarPrimeira(copia, Credenciais());
  adm::RetirarPrimeira(copia, adm::kResposta);
  Response.ArquivoEnvio = SubstituirTexto(copia, "\"" + std::string(adm::kEsquema) + "\"",
                                          "\"" + std::string(kNameSpaceABRASFv2) + "\"");
  try {
    TRAVeZAZaProviderABRASFv2::ValidarEnvioXsd(Response, aMetodo);
  } catch (...) {
    Response.ArquivoEnvio = enviado;  // a missing schema file raises: the request stays whole
    throw;
  }
  Response.ArquivoEnvio = enviado;
  if (Response.Erros.Count() > 0) return;
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  if (e.WSUser.empty())
    Response.Erros.Adicionar("X119", "Emitente.WSUser não informado.");
  else if (e.WSChaveAcesso.empty())
    Response.Erros.Adicionar("X124", "Emitente.WSChaveAcesso não informada.");
  else if (e.WSChaveAutoriz.empty())
    Response.Erros.Adicionar("X125", "Emitente.WSChaveAutoriz não informada.");
}

void TRAVeZAZaProviderAdm201::MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) {
  TRAVeZAZaProviderABRASFv2::MontarMensagemEmite(R, P);
  if (R.ModoEnvio == TmodoEnvio::meLoteAssincrono)
    InserirCredenciais(R.ArquivoEnvio, TMetodo::tmRecepcionar);
  else if (R.ModoEnvio == TmodoEnvio::meLoteSincrono)
    InserirCredenciais(R.ArquivoEnvio, TMetodo::tmRecepcionarSincrono);
}

void TRAVeZAZaProviderAdm201::MontarMensagemConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R,
                                                            TNFSeParamsResponse& P) {
  TRAVeZAZaProviderABRASFv2::MontarMensagemConsultaLoteRps(R, P);
  InserirCredenciais(R.ArquivoEnvio, TMetodo::tmConsultarLote);
}

void TRAVeZAZaProviderAdm201::MontarMensagemConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R,
                                                               TNFSeParamsResponse& P) {
  TRAVeZAZaProviderABRASFv2::MontarMensagemConsultaNFSeporRps(R, P);
  InserirCredenciais(R.ArquivoEnvio, TMetodo::tmConsultarNFSePorRps);
}

void TRAVeZAZaProviderAdm201::MontarMensagemConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R,
                                                                 TNFSeParamsResponse& P) {
  TRAVeZAZaProviderABRASFv2::MontarMensagemConsultaNFSePorFaixa(R, P);
  InserirCredenciais(R.ArquivoEnvio, TMetodo::tmConsultarNFSePorFaixa);
}

void TRAVeZAZaProviderAdm201::MontarMensagemConsultaNFSeServicoPrestado(
    TNFSeConsultaNFSeResponse& R, TNFSeParamsResponse& P) {
  TRAVeZAZaProviderABRASFv2::MontarMensagemConsultaNFSeServicoPrestado(R, P);
  InserirCredenciais(R.ArquivoEnvio, TMetodo::tmConsultarNFSeServicoPrestado);
}

void TRAVeZAZaProviderAdm201::MontarMensagemConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& R,
                                                                      TNFSeParamsResponse& P) {
  TRAVeZAZaProviderABRASFv2::MontarMensagemConsultaNFSeServicoTomado(R, P);
  InserirCredenciais(R.ArquivoEnvio, TMetodo::tmConsultarNFSeServicoTomado);
}

void TRAVeZAZaProviderAdm201::MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& R,
                                                        TNFSeParamsResponse& P) {
  TRAVeZAZaProviderABRASFv2::MontarMensagemCancelaNFSe(R, P);
  InserirCredenciais(R.ArquivoEnvio, TMetodo::tmCancelarNFSe);
}

void RegistrarProvedorAdm() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proAdm, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderAdm201>);
}
