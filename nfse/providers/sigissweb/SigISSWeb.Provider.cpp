/*
 * Logs in to the service, sends an RPS and cancels a note, keeping the token of the login for the
 * other two. For each operation a Montar method checks the input, fills ArquivoEnvio and records
 * path, method and content type through Endereco. InstanciarClienteWebService then builds a client
 * from those recorded values, so it depends on the Montar method having run first. The Analisar
 * methods read the reply, which the client has already brought into XML form. Login must come
 * before issuing or cancelling, as both stop without a token.
 */
#include "nfse/providers/sigissweb/SigISSWeb.Provider.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "dfe/core/ZEVaVArException.h"
#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/sigissweb/SigISSWeb.GravarXml.h"
#include "nfse/providers/sigissweb/SigISSWeb.LerXml.h"
#include "nfse/tables/MunicipiosTOM.h"
#include "platform/ZUZaUtil.h"

// --- client ----------------------------------------------------------------------------------

void TRAZeROVaZWebserviceSigISSWeb::IncluirCabecalhosHttp(THeaderList& AHeaders) {
  // The flag is set by each operation just before its call. Login goes without the header, because
  // it is the call that obtains the token.
  if (AjustaSetHeader) AHeaders.Add("Authorization", FToken);
}

// Plain text is wrapped as an error entry, the same shape AnalisarRetornoGerarToken searches. A
// login reply of "Bearer abc" thus ends up in "descricao", although it is no error.
std::string TRAZeROVaZWebserviceSigISSWeb::TratarXmlRetornado(const std::string& ARetorno) {
  if (Trim(ARetorno).empty()) return "";
  // a reply in plain text is one message of the server, its text kept as text
  if (ARetorno.find('<') == std::string::npos || ARetorno.find('>') == std::string::npos)
    return "<a><erros><erro><codigo></codigo><descricao>" + EscaparXml(ARetorno) +
           "</descricao><correcao></correcao></erro></erros></a>";
  // Replies are later searched by bare names such as "numero_nf", hence the removal of namespace
  // prefixes.
  return LimparRetorno(ARetorno, {TPassoLimpeza::SemDeclaracaoXml, TPassoLimpeza::DesfazerEscape,
                                  TPassoLimpeza::EspacosEntreTags, TPassoLimpeza::QuebrasDeLinha,
                                  TPassoLimpeza::PrefixosNamespace});
}

std::string TRAZeROVaZWebserviceSigISSWeb::GerarToken(const std::string&, const std::string& AMSG) {
  AjustaSetHeader = false;
  return Chamar(AMSG);
}

std::string TRAZeROVaZWebserviceSigISSWeb::GerarNFSe(const std::string&, const std::string& AMSG) {
  AjustaSetHeader = true;
  return Chamar(AMSG);
}

std::string TRAZeROVaZWebserviceSigISSWeb::Cancelar(const std::string& ACab,
                                                    const std::string& AMSG) {
  AjustaSetHeader = true;
  // Keeps the message as it was before CorpoExecutar wraps it for sending.
  FPMsgOrig = AMSG;
  // The header arrives with the name used for issuing and is renamed for the cancellation; the
  // rest of its text stays.
  const std::string cab =
      SubstituirTexto(ACab, "cabecalhoNfseLote", "cabecalhoCancelamentoNfseLote");
  return Executar("", sigissweb::CorpoExecutar(cab, AMSG, true),
                  {"return", "retornoCancelamentoNfseLote"}, {});
}

// --- provider --------------------------------------------------------------------------------

void TRAVeZAZaProviderSigISSWeb::DefinirConfiguracao() {
  // The base settings come first, so that the assignments below override them.
  TRAVeZAZaProviderProprio::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {
      Credencial(TCredencialWS::cwUsuario), Credencial(TCredencialWS::cwSenha),
      // written into the cancellation
      Credencial(TCredencialWS::cwChaveAutorizacao, "", {TServicoCredencial::scCancelamento})};
  // the services table has no address for most of its municipalities
  ConfigGeral().EnderecoDoOperador = true;
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  // Notes go one at a time, and the two queries below are switched off.
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.ConsultaLote = false;
  g.ConsultaNFSe = false;
  DefinirNameSpaceUnico("");
  ConfigSchemas().Validar = false;
}

// shared_from_this needs the provider to be held by a shared_ptr already; otherwise it throws. The
// same goes for the reader below.
std::unique_ptr<TNFSeWClass> TRAVeZAZaProviderSigISSWeb::InstanciarEscritorXml(TNFSe& aNFSe) {
  return std::make_unique<TNFSeW_SigISSWeb>(shared_from_this(), aNFSe);
}

std::unique_ptr<TNFSeRClass> TRAVeZAZaProviderSigISSWeb::InstanciarLeitorXml(TNFSe& aNFSe) {
  return std::make_unique<TNFSeR_SigISSWeb>(shared_from_this(), aNFSe);
}

std::unique_ptr<TRAZeROVaZWebservice> TRAVeZAZaProviderSigISSWeb::InstanciarClienteWebService(
    TMetodo AMetodo) {
  // A complete address in FpUrl wins; otherwise the address for the method is combined with
  // FpPath.
  const std::string url =
      FpUrl.empty() ? sigissweb::Resolver(ObterUrlServico(AMetodo), FpPath) : FpUrl;
  // Stops here with a readable message instead of attempting a call without a usable address.
  if (!UrlAbsoluta(url)) throw EZEVaVArException(TextoSemUrl(*this));
  return std::make_unique<TRAZeROVaZWebserviceSigISSWeb>(&RAVeZAZa(), AMetodo, url, FpMethod,
                                                         FpMimeType, FToken.Valor());
}

void TRAVeZAZaProviderSigISSWeb::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                         TNFSeWebserviceResponse& R,
                                                         const std::string&, const std::string&) {
  sigissweb::ColetarErros(ANode, R);
}

void TRAVeZAZaProviderSigISSWeb::Endereco(const std::string& APath, const std::string& AMethod,
                                          const std::string& AMime) {
  // A cancellation may have left a complete address here, which would win over the new path on the
  // next call.
  FpUrl.clear();
  FpPath = APath;
  FpMethod = AMethod;
  FpMimeType = AMime;
}

void TRAVeZAZaProviderSigISSWeb::MontarPedidoGerarToken(TNFSeGerarTokenResponse& R) {
  const TEmitenteConfNFSe& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  // User and password are checked in turn, so only the first one missing is reported, and
  // ArquivoEnvio is not filled.
  if (e.WSUser.empty()) {
    R.Erros.Adicionar("X119", sigissweb::X119);
    return;
  }
  if (e.WSSenha.empty()) {
    R.Erros.Adicionar("X120", sigissweb::X120);
    return;
  }
  nlohmann::ordered_json j;
  // Punctuation is dropped from the login: "12.345/0001" becomes "123450001".
  j["login"] = SomenteNumeros(e.WSUser);
  j["senha"] = e.WSSenha;
  R.ArquivoEnvio = j.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
  Endereco("rest/login", "POST", "application/json");
}

void TRAVeZAZaProviderSigISSWeb::AnalisarRetornoGerarToken(TNFSeGerarTokenResponse& R) {
  proprio::Analisar(R, {"X213", sigissweb::X213}, [&](proprio::No raiz) {
    // the token is the first description, when it is a bearer credential; any other text is
    // the server's refusal
    proprio::No erros = proprio::Filho(raiz, "erros");
    // Looks for "erros/erro", then for "erro" right under the root, and at last for the
    // description in the root itself.
    proprio::No erro = proprio::Filho(erros ? erros : raiz, "erro");
    const std::string t = proprio::Texto(erro ? erro : raiz, "descricao");
    // The seven characters cut off are "Bearer " with its space, matched in exact case at the
    // start of the text.
    const std::string credencial = t.rfind("Bearer ", 0) == 0 ? Trim(t.substr(7)) : "";
    // A credential is one unbroken word: "Bearer abc123" passes, while "Bearer token expired" is
    // taken as a refusal because of the inner space.
    if (!credencial.empty() && credencial.find_first_of(" \t\r\n") == std::string::npos) {
      // The whole text is stored, prefix included, since the client sends it unchanged as the
      // Authorization header.
      FToken.Definir(t);
      return true;
    }
    sigissweb::ColetarErros(raiz, R);
    return false;
  });
  // the token in force, also after a refusal: the one later calls carry (and copies mask)
  R.Token = FToken.Valor();
}

void TRAVeZAZaProviderSigISSWeb::MontarPedidoEmite(TNFSeEmiteResponse& R) {
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  if (notas.Count() == 0) R.Erros.Adicionar("X002", nfse_erros::X002);
  // With MaxRps 1 and three notes loaded, X003 is added. This check runs even if the one above
  // failed.
  if (R.MaxRps < notas.Count())
    R.Erros.Adicionar("X003", nfse_erros::X003(R.MaxRps, notas.Count()));
  // ExigirToken is reached only when the list passed, so a missing token is not reported on top of
  // those errors.
  if (R.Erros.Count() > 0 || !FToken.ExigirToken(R)) return;
  std::string rps;
  for (TNotaFiscal& n : notas) rps += abrasf::SemDeclaracao(PrepararRps(n, false, ""));
  // XML allows one declaration, at the very start, which is why each RPS had its own removed.
  R.ArquivoEnvio = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + rps;
  Endereco("rest/nfes", "POST", "text/xml");
}

void TRAVeZAZaProviderSigISSWeb::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](proprio::No raiz) {
    // These three are filled before errors are looked at, so the caller has them even when the
    // result is false.
    R.CodigoVerificacao = proprio::Texto(raiz, "codigo");
    R.NumeroNota = proprio::Texto(raiz, "numero_nf");
    R.NumeroRps = proprio::Texto(raiz, "rps");
    // ColetarErros runs first and so records the messages in either case; a reply without messages
    // still fails if it has no note number.
    if (sigissweb::ColetarErros(raiz, R) > 0 || R.NumeroNota.empty()) return false;
    TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
    // without the RPS number the note is the one RPS sent
    TNotaFiscal* nota =
        R.NumeroRps.empty() && notas.Count() == 1 ? &notas[0] : notas.FindByRps(R.NumeroRps);
    if (!nota) {
      // the note of another RPS than the one sent
      R.Erros.Adicionar("X203", nfse_erros::X203);
      // Still true, although an error was added: the reply did bring a note number, but no loaded
      // RPS matches it.
      return true;
    }
    // The XML passed on holds "numero_nf", the element by which TNFSeR_SigISSWeb recognises a
    // note.
    GravarXmlNfse(CarregarXmlNfse(R, nota, raiz->OuterXml()));
    return true;
  });
}

void TRAVeZAZaProviderSigISSWeb::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  if (!sigissweb::MontarCancelamento(*this, R, sigissweb::kNameSpaceCancelamento)) return;
  if (!FToken.ExigirToken(R)) {
    // The message was already built by MontarCancelamento; it is emptied so that nothing is left
    // to send without a token.
    R.ArquivoEnvio.clear();
    return;
  }
  // its own endpoint: never the path, method or content type the previous call left. The
  // services table may give its address, with the note's number, series and reason in it.
  Endereco("rest/nfes/cancela", "POST", "text/xml");
  const std::string modelo = ObterUrlServico(TMetodo::tmCancelarNFSe);
  // An address equal to the one for issuing is just the common base, so the path set above is used
  // with it.
  if (UrlAbsoluta(modelo) && modelo != ObterUrlServico(TMetodo::tmRecepcionar)) {
    const TInfCancelamento& c = R.InfCancelamento;
    // Must follow Endereco, which empties FpUrl.
    FpUrl = modelo;
    // With note 123, "{numeronf}" becomes "123". Values are encoded before they go in, because a
    // reason is free text and may hold spaces or "&".
    for (const auto& [marca, valor] :
         {std::pair<std::string, std::string>{"{numeronf}", c.NumeroNFSe},
          {"{serie}", c.SerieNFSe},
          {"{motivo}", c.MotCancelamento}})
      FpUrl = SubstituirTexto(FpUrl, marca, proprio::CodificarUrl(valor));
  }
}

void TRAVeZAZaProviderSigISSWeb::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  sigissweb::AnalisarCancelamento(R);
}

// Has to run before the manager is asked for this provider, as it hands over the function that
// creates it.
void RegistrarProvedorSigISSWeb() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSigISSWeb, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderSigISSWeb>);
}
