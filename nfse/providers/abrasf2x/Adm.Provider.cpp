/*
 * Adapts the ABRASF 2 flow to Adm, whose messages carry the issuer's credentials inside the body.
 * Each MontarMensagem override lets the base build the message and then has InserirCredenciais put
 * the block in the place its method needs. ValidarEnvioXsd later takes the same block out of a
 * copy, validates that copy in the ABRASF namespace and restores the full message. Credenciais
 * serves both steps, so the issuer's data must not change between them.
 */
#include "nfse/providers/abrasf2x/Adm.Provider.h"

#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "platform/ZUZaUtil.h"

namespace adm {
namespace {

// One constant for insertion and removal, so the text taken out before validation is exactly the
// text put in.
constexpr const char* kResposta = "<Resposta>1</Resposta>";

// The block goes before the first exact occurrence of AAlvo; when the target is absent the text
// stays unchanged and no error is raised.
void InserirAntes(std::string& ATexto, const std::string& AAlvo, const std::string& ABloco) {
  const size_t i = ATexto.find(AAlvo);
  if (i != std::string::npos) ATexto.insert(i, ABloco);
}

// An empty block is ruled out first. It stands for incomplete credentials, in which case nothing
// was inserted and nothing has to be removed.
void RetirarPrimeira(std::string& ATexto, const std::string& ABloco) {
  const size_t i = ABloco.empty() ? std::string::npos : ATexto.find(ABloco);
  if (i != std::string::npos) ATexto.erase(i, ABloco.size());
}

}  // namespace
}  // namespace adm

namespace {

using enum TMetodo;

// An empty SOAPAction; the operations' namespace is declared by AjustarLinha.
const TLinhaOperacao kAdm[] = {
    {tmRecepcionar,
     {.Elemento = "nfse:RecepcionarLoteRpsRequest",
      .Caminho = {"RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"}}},
    {tmRecepcionarSincrono,
     {.Elemento = "nfse:RecepcionarLoteRpsSincronoRequest",
      .Caminho = {"RecepcionarLoteRpsSincronoResult", "EnviarLoteRpsSincronoResposta"}}},
    {tmConsultarLote,
     {.Elemento = "nfse:ConsultarLoteRpsRequest",
      .Caminho = {"ConsultarLoteRpsResult", "ConsultarLoteRpsResposta"}}},
    {tmConsultarNFSePorRps,
     {.Elemento = "nfse:ConsultarNfseRpsRequest",
      .Caminho = {"ConsultarNfsePorRpsResult", "ConsultarNfsePorRpsResposta"}}},
    {tmConsultarNFSePorFaixa,
     {.Elemento = "nfse:ConsultarNfsePorFaixaRequest",
      .Caminho = {"ConsultarNfsePorFaixaResult", "ConsultarNfsePorFaixaResposta"}}},
    {tmConsultarNFSeServicoPrestado,
     {.Elemento = "nfse:ConsultarNfseServicoPrestadoRequest",
      .Caminho = {"ConsultarNfseServicoPrestadoResult", "ConsultarNfseServicoPrestadoResposta"}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "nfse:ConsultarNfseServicoTomadoRequest",
      .Caminho = {"ConsultarNfseServicoTomadoResult", "ConsultarNfseServicoTomadoResposta"}}},
    {tmGerar,
     {.Elemento = "nfse:GerarNfseRequest", .Caminho = {"GerarNfseResult", "GerarNfseResposta"}}},
    {tmCancelarNFSe,
     {.Elemento = "nfse:CancelarNfseRequest",
      .Caminho = {"CancelarNfseResult", "CancelarNfseResposta"}}},
    {tmSubstituirNFSe,
     {.Elemento = "nfse:SubstituirNfseRequest",
      .Caminho = {"SubstituirNfseResult", "SubstituirNfseResposta"}}},
};

}  // namespace

// The rows leave the namespace open; AjustarLinha fills in Declaracao for the nfse prefix they
// use.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceAdm201::Tabela() const { return kAdm; }

// The services table's namespace of the environment, else ABRASF 2's.
void TRAZeROVaZWebserviceAdm201::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  // A value of blanks counts as missing, so the prefix is not bound to a blank namespace.
  const std::string& tabela = abrasf2x::InfoAmbiente(*FPDFeOwner).NameSpace;
  AOp.Declaracao =
      abrasf2x::Declaracao("nfse", Trim(tabela).empty() ? std::string(adm::kServico) : tabela);
}

// A result that holds an escaped reply is read one level; one of markup is left as it is.
std::vector<TPassoLimpeza> TRAZeROVaZWebserviceAdm201::PassosLimpeza() const {
  return {TPassoLimpeza::DesfazerEscape};
}

void TRAVeZAZaProviderAdm201::DefinirConfiguracao() {
  // Runs first because the lines below override the mode, versions, namespace and schema in the
  // same configuration.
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
  // Messages are built in this namespace. ValidarEnvioXsd looks for the same constant when it
  // swaps in the ABRASF one, so both uses have to stay alike.
  DefinirNameSpaceUnico(adm::kEsquema);
  // Comes after the versions and the namespace, so the header data is built with them already in
  // place.
  ConfigMsgDados().DadosCabecalho = MontarDadosCabecalho("");
  DefinirSchemaUnico("nfse_v201.xsd");
}

// Its one package, whatever version the city's table gives.
std::string TRAVeZAZaProviderAdm201::GetSchemaPath() {
  // The separator is added only when needed: "schemas" and "schemas/" both give
  // "schemas/Adm/2.01/". An empty path gives the relative "Adm/2.01/" rather than one at the root
  // of the disk.
  std::string raiz = Trim(RAVeZAZa().Configuracoes().Arquivos().PathSchemas());
  if (!raiz.empty() && raiz.back() != '/') raiz += '/';
  return raiz + "Adm/2.01/";
}

// All three values or none: a partial block is never produced. WSUser becomes RequestId,
// WSChaveAcesso becomes Key and WSChaveAutoriz becomes Auth. The values are escaped because they
// are joined in as XML text.
std::string TRAVeZAZaProviderAdm201::Credenciais() {
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  if (e.WSUser.empty() || e.WSChaveAcesso.empty() || e.WSChaveAutoriz.empty()) return "";
  return "<Key>" + EscaparXml(e.WSChaveAcesso) + "</Key><Auth>" + EscaparXml(e.WSChaveAutoriz) +
         "</Auth><RequestId>" + EscaparXml(e.WSUser) + "</RequestId>";
}

// Changes the message in place and is meant to run once per message, since a second call would
// insert the block again.
void TRAVeZAZaProviderAdm201::InserirCredenciais(std::string& AMensagem, TMetodo AMetodo) {
  const std::string k = Credenciais();
  if (k.empty()) return;  // the validation step reports it; nothing is sent
  switch (AMetodo) {
    case TMetodo::tmRecepcionar:
    case TMetodo::tmRecepcionarSincrono:
      // In a batch the credentials stand just before QuantidadeRps and Resposta just before
      // ListaRps, which gives the order Key, Auth, RequestId, QuantidadeRps, Resposta, ListaRps
      // when those two elements are neighbours.
      adm::InserirAntes(AMensagem, "<QuantidadeRps>", k);
      adm::InserirAntes(AMensagem, "<ListaRps>", adm::kResposta);
      break;
    case TMetodo::tmConsultarLote:
    case TMetodo::tmConsultarNFSePorRps:
    case TMetodo::tmConsultarNFSePorFaixa:
    case TMetodo::tmConsultarNFSeServicoPrestado:
    case TMetodo::tmConsultarNFSeServicoTomado:
      // Going before the closing tag makes the block the last children of Prestador, whichever
      // identification the base wrote there.
      adm::InserirAntes(AMensagem, "</Prestador>", k);
      break;
    case TMetodo::tmCancelarNFSe:
      // The first CodigoMunicipio in the message is the one that counts.
      adm::InserirAntes(AMensagem, "<CodigoMunicipio>", k);
      break;
    default:
      break;
  }
}

void TRAVeZAZaProviderAdm201::ValidarEnvioXsd(TNFSeWebserviceResponse& Response, TMetodo aMetodo) {
  // the message as built, in the namespace the package declares
  const std::string enviado = Response.ArquivoEnvio;
  // Work is done on a copy, and enviado keeps the full text for both ways out of the validation.
  std::string copia = enviado;
  // Credenciais gives the same text as at insertion, so the block is found by plain comparison.
  adm::RetirarPrimeira(copia, Credenciais());
  adm::RetirarPrimeira(copia, adm::kResposta);
  // The quotes are part of the search, so only a complete attribute value is replaced and not a
  // longer address that starts the same way.
  Response.ArquivoEnvio = SubstituirTexto(copia, "\"" + std::string(adm::kEsquema) + "\"",
                                          "\"" + std::string(kNameSpaceABRASFv2) + "\"");
  // The base validates Response.ArquivoEnvio itself, which is why the reduced copy is placed there
  // for the time of the call.
  try {
    TRAVeZAZaProviderABRASFv2::ValidarEnvioXsd(Response, aMetodo);
  } catch (...) {
    Response.ArquivoEnvio = enviado;  // a missing schema file raises: the request stays whole
    throw;
  }
  // The message sent has to be the one built and signed, with its credentials and its own
  // namespace; the reduced copy must not leave this method.
  Response.ArquivoEnvio = enviado;
  // Schema errors are reported alone; the credentials are looked at only when there are none.
  if (Response.Erros.Count() > 0) return;
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  // The first missing value is the only one reported: with both WSUser and WSChaveAcesso empty,
  // just X119 is added. These are the three values Credenciais requires, so passing here means
  // that the block was complete.
  if (e.WSUser.empty())
    Response.Erros.Adicionar("X119", "Emitente.WSUser não informado.");
  else if (e.WSChaveAcesso.empty())
    Response.Erros.Adicionar("X124", "Emitente.WSChaveAcesso não informada.");
  else if (e.WSChaveAutoriz.empty())
    Response.Erros.Adicionar("X125", "Emitente.WSChaveAutoriz não informada.");
}

void TRAVeZAZaProviderAdm201::MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) {
  TRAVeZAZaProviderABRASFv2::MontarMensagemEmite(R, P);
  // Both batch modes lead to the same insertion points; the mode only selects the method passed
  // on.
  if (R.ModoEnvio == TmodoEnvio::meLoteAssincrono)
    InserirCredenciais(R.ArquivoEnvio, TMetodo::tmRecepcionar);
  else if (R.ModoEnvio == TmodoEnvio::meLoteSincrono)
    InserirCredenciais(R.ArquivoEnvio, TMetodo::tmRecepcionarSincrono);
}

void TRAVeZAZaProviderAdm201::MontarMensagemConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R,
                                                            TNFSeParamsResponse& P) {
  // The base has to run first, because the insertion searches the text it leaves in
  // R.ArquivoEnvio. The overrides below keep the same order.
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
  // The method passed on only selects the insertion point, which the query methods share.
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
  // Here too the block goes into Prestador and not into the data of the taker.
  InserirCredenciais(R.ArquivoEnvio, TMetodo::tmConsultarNFSeServicoTomado);
}

void TRAVeZAZaProviderAdm201::MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse& R,
                                                        TNFSeParamsResponse& P) {
  TRAVeZAZaProviderABRASFv2::MontarMensagemCancelaNFSe(R, P);
  // A cancellation has its own insertion point, so it needs its own method value here.
  InserirCredenciais(R.ArquivoEnvio, TMetodo::tmCancelarNFSe);
}

// Registered without a version, in keeping with GetSchemaPath, which uses one package for all
// cities.
void RegistrarProvedorAdm() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proAdm, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderAdm201>);
}
