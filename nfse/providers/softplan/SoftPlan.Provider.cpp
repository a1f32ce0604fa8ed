/*
 * Builds, sends and judges the requests of a REST service for service invoices. For each operation
 * a MontarPedido step checks its input and the token, fills ArquivoEnvio and leaves path, HTTP
 * method and content type in three shared fields through Endereco. InstanciarClienteWebService
 * then joins those fields to the base address and gives the client a copy of the token. The
 * AnalisarRetorno step reads the reply into the response object and, for XML notes, into the
 * component's notes. The token grant has to succeed first, since the other requests are refused
 * without a token. A note query also runs a DF-e query from inside its own reply handling.
 */
#include "nfse/providers/softplan/SoftPlan.Provider.h"

#include <nlohmann/json.hpp>

#include "dfe/core/ZEVaVArException.h"
#include "dfe/xml/ZUZaXmlDocument.h"
#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/softplan/SoftPlan.GravarXml.h"
#include "nfse/providers/softplan/SoftPlan.LerXml.h"
#include "platform/ZUZaUtil.h"

namespace softplan {

namespace {

// Used twice and has to agree with itself: BaseSoftPlan cuts this ending off the table's address,
// and MontarPedidoEmite puts it back as the emission path.
const char* const kEmissao = "/processamento/notas/processa";

// Reads one member as text whatever its JSON type: "id":"9001" and "id":9001 both give 9001. A
// missing member, a null or a value that is not an object gives an empty string, so callers test
// for emptiness and never meet an exception for an absent field.
std::string TextoJson(const nlohmann::json& o, const char* nome) {
  if (!o.is_object() || !o.contains(nome) || o.at(nome).is_null()) return "";
  const nlohmann::json& v = o.at(nome);
  return v.is_string() ? v.get<std::string>() : v.dump();
}

// Takes out carriage returns and line feeds before the XML declaration goes, so the document is
// one unbroken line. Emission and substitution both hand this to RpsParaEnvio.
std::string SemFinalDoXml(const std::string& AXml) {
  return abrasf::SemDeclaracao(SubstituirTexto(SubstituirTexto(AXml, "\r", ""), "\n", ""));
}

}  // namespace

// The separator depends on whether anything has been written yet, so the first pair gets no
// leading "&". Only the values are encoded; the names are fixed and need none. A password such as
// "s3nh@ &x=1" becomes s3nh%40+%26x%3D1, which keeps its "&" and "=" from being read as a further
// field.
std::string CorpoToken(const TEmitenteConfNFSe& e) {
  std::string r;
  for (const auto& [nome, valor] : {std::pair<std::string, std::string>{"grant_type", "password"},
                                    {"username", e.WSUser},
                                    {"password", e.WSSenha},
                                    {"client_id", e.WSChaveAcesso},
                                    {"client_secret", e.WSFraseSecr}})
    r += (r.empty() ? "" : "&") + nome + "=" + proprio::CodificarUrl(valor, true);
  return r;
}

// The pair is converted before the Base64 step, so the header and the form body carry the same
// secret in different bytes: "ç" is the single byte E7 here but %C3%A7 in CorpoToken.
std::string CabecalhoBasic(const std::string& AId, const std::string& ASegredo) {
  return "Basic " + CodificarBase64(UTF8ParaWin1252(AId + ":" + ASegredo));
}

// "/api/v1/processamento/notas/processa" gives "/api/v1". An address with another ending is kept
// and loses only its trailing slashes; they must go because each path set by Endereco begins with
// one.
std::string BaseSoftPlan(const std::string& AUrl) {
  std::string b = AUrl;
  const std::string e = kEmissao;
  // The length test comes first because the sizes are unsigned: for an address shorter than the
  // ending, the subtraction would wrap to a huge position and compare would throw.
  if (b.size() >= e.size() && b.compare(b.size() - e.size(), e.size(), e) == 0)
    b.resize(b.size() - e.size());
  while (!b.empty() && b.back() == '/') b.pop_back();
  return b;
}

}  // namespace softplan

// --- client ----------------------------------------------------------------------------------

void TRAZeROVaZWebserviceSoftPlan::IncluirCabecalhosHttp(THeaderList& AHeaders) {
  // The grant is the request that obtains the token, so it identifies the client by id and secret
  // and returns before the bearer header is added. The other methods carry the token this client
  // was built with.
  if (Metodo() == TMetodo::tmGerarToken) {
    const TEmitenteConfNFSe& e = FPConfiguracoes->Geral().Emitente;
    AHeaders.Add("Authorization", softplan::CabecalhoBasic(e.WSChaveAcesso, e.WSFraseSecr));
    return;
  }
  AHeaders.Add("Authorization", "Bearer " + FToken);
  AHeaders.Add("Connection", "keep-alive");
  AHeaders.Add("Accept", "*/*");
}

// This and the methods below differ in name only. Address, HTTP method and content type were fixed
// in the constructor, so Chamar needs just the body, and the header argument is ignored.
std::string TRAZeROVaZWebserviceSoftPlan::GerarToken(const std::string&, const std::string& AMSG) {
  return Chamar(AMSG);
}
std::string TRAZeROVaZWebserviceSoftPlan::GerarNFSe(const std::string&, const std::string& AMSG) {
  return Chamar(AMSG);
}
std::string TRAZeROVaZWebserviceSoftPlan::Cancelar(const std::string&, const std::string& AMSG) {
  return Chamar(AMSG);
}
std::string TRAZeROVaZWebserviceSoftPlan::SubstituirNFSe(const std::string&,
                                                         const std::string& AMSG) {
  return Chamar(AMSG);
}
// The queries are GETs: what they ask is in the path, the body stays empty.
std::string TRAZeROVaZWebserviceSoftPlan::ConsultarNFSe(const std::string&, const std::string&) {
  return Chamar("");
}
std::string TRAZeROVaZWebserviceSoftPlan::ConsultarDFe(const std::string&, const std::string&) {
  return Chamar("");
}

// --- provider --------------------------------------------------------------------------------

void TRAVeZAZaProviderSoftPlan::DefinirConfiguracao() {
  // The inherited settings go in first, so that the assignments below replace them. Called last,
  // the base could overwrite them.
  TRAVeZAZaProviderProprio::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {
      Credencial(TCredencialWS::cwUsuario), Credencial(TCredencialWS::cwSenha),
      Credencial(TCredencialWS::cwChaveAcesso, "Client ID"),
      Credencial(TCredencialWS::cwFraseSecreta, "Client Secret"),
      Credencial(TCredencialWS::cwChaveAutorizacao, "Número da AEDF", ServicosSemToken())};
  ConfigGeral().ModoEnvio = TmodoEnvio::meUnitario;
  ConfigGeral().ConsultaNFSe = false;
  ConfigGeral().Identificador.clear();
  // Emission and cancellation are sent signed. The cancellation flag stays on during a
  // substitution too, which is why AssinarPedidoCancelaNFSe has its own test for that state.
  ConfigAssinar().RpsGerarNFSe = true;
  ConfigAssinar().CancelarNFSe = true;
  TConfigMsgDados& m = ConfigMsgDados();
  // These names are more than defaults: MontarPedidoSubstituiNFSe swaps XmlRps.InfElemento for the
  // substitution's element while it builds, then puts this one back.
  m.XmlRps.DocElemento = m.XmlRps.InfElemento = "xmlProcessamentoNfpse";
  m.CancelarNFSe.DocElemento = m.CancelarNFSe.InfElemento = "xmlCancelamentoNfpse";
  m.SubstituirNFSe.DocElemento = m.SubstituirNFSe.InfElemento = "xmlProcessamentoNfpseSubstituta";
  ConfigSchemas().Validar = false;
}

// shared_from_this() needs a provider already owned by a shared_ptr, so neither a writer nor a
// reader can be made from the provider's constructor.
std::unique_ptr<TNFSeWClass> TRAVeZAZaProviderSoftPlan::InstanciarEscritorXml(TNFSe& aNFSe) {
  return std::make_unique<TNFSeW_SoftPlan>(shared_from_this(), aNFSe);
}

std::unique_ptr<TNFSeRClass> TRAVeZAZaProviderSoftPlan::InstanciarLeitorXml(TNFSe& aNFSe) {
  return std::make_unique<TNFSeR_SoftPlan>(shared_from_this(), aNFSe);
}

// Relies on the MontarPedido step having called Endereco just before, because path, method and
// content type come from the fields it filled. The reception address serves every method: with
// base "/api/v1", a cancellation goes to "/api/v1/cancelamento/notas/cancela". The token is passed
// by value, so a grant accepted later does not reach a client that already exists.
std::unique_ptr<TRAZeROVaZWebservice> TRAVeZAZaProviderSoftPlan::InstanciarClienteWebService(
    TMetodo AMetodo) {
  // every service under the one base address
  const std::string base = softplan::BaseSoftPlan(ObterUrlServico(TMetodo::tmRecepcionar));
  // Checked before the path is added, so a city without a usable address ends in an exception
  // naming the problem and not in a request to a bare path.
  if (!UrlAbsoluta(base)) throw EZEVaVArException(TextoSemUrl(*this));
  return std::make_unique<TRAZeROVaZWebserviceSoftPlan>(&RAVeZAZa(), AMetodo, base + FpPath,
                                                        FpMethod, FpMimeType, FToken.Valor());
}

void TRAVeZAZaProviderSoftPlan::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                        TNFSeWebserviceResponse& R,
                                                        const std::string&, const std::string&) {
  // The server's text comes without a code, so the error is stored with an empty one. Callers must
  // recognise a refusal by the error count and not by a code.
  if (const TZUZaXmlNode* m = proprio::Filho(ANode, "message"))
    R.Erros.Adicionar("", Trim(m->Content()));
}

void TRAVeZAZaProviderSoftPlan::Endereco(const std::string& APath, const std::string& AMethod,
                                         const std::string& AMime) {
  // One set of fields serves all operations, and each request overwrites the last one's. The DF-e
  // query started inside a note query does so too, which works because the outer request has
  // already been sent by then.
  FpPath = APath;
  FpMethod = AMethod;
  FpMimeType = AMime;
}

// The one request built without ExigirToken, since it is the one that fetches the token.
void TRAVeZAZaProviderSoftPlan::MontarPedidoGerarToken(TNFSeGerarTokenResponse& R) {
  R.ArquivoEnvio = softplan::CorpoToken(RAVeZAZa().Configuracoes().Geral().Emitente);
  Endereco("/autenticacao/oauth/token", "POST", "application/x-www-form-urlencoded");
}

void TRAVeZAZaProviderSoftPlan::AnalisarRetornoGerarToken(TNFSeGerarTokenResponse& R) {
  const std::string& t = R.ArquivoRetorno;
  // A cheap test that sorts plain text from JSON: "Unauthorized" is reported as X212 with the text
  // attached, while "{nada" passes here, fails in parse and ends as X999.
  if (TrimLeft(t).rfind('{', 0) != 0) {
    R.Erros.Adicionar("X212", softplan::X212, t);
  } else {
    try {
      const nlohmann::json j = nlohmann::json::parse(t);
      const std::string token = softplan::TextoJson(j, "access_token");
      const std::string erro = softplan::TextoJson(j, "error");
      // The error is looked at before the token, so a reply holding both, such as access_token "x"
      // with error "invalid_scope", counts as refused. A refusal leaves the token of an earlier
      // grant in place.
      if (!erro.empty())
        R.Erros.Adicionar("X999", erro, softplan::TextoJson(j, "error_description"));
      else if (Trim(token).empty())
        R.Erros.Adicionar("X213", softplan::X213);
      else
        FToken.Definir(token);  // only a grant without error
    } catch (const std::exception& e) {
      R.Erros.Adicionar("X999", std::string("Erro de Conexão: ") + e.what());
    }
  }
  R.Sucesso = R.Erros.Count() == 0;
  // the token in force, also after a refusal: the one later calls carry (and copies mask)
  R.Token = FToken.Valor();
}

// Three ways through: text without "<" is an error whatever it says, an empty reply goes on to
// proprio::Analisar, and XML is searched for the server's message before ACampos may read it.
template <class F>
void TRAVeZAZaProviderSoftPlan::AnalisarSoftPlan(TNFSeWebserviceResponse& R,
                                                 const proprio::TFalta& AFalta, F ACampos) {
  const std::string& t = R.ArquivoRetorno;
  if (!Trim(t).empty() && t.find('<') == std::string::npos) {
    // an OAuth2 error object, or a text that is no reply at all
    try {
      const nlohmann::json j = nlohmann::json::parse(t);
      // Valid JSON can still be an array or a bare number, from which no error could be read.
      // Throwing sends it to the same catch as unparsable text, so both become X999.
      if (!j.is_object()) throw std::runtime_error("a resposta não é um objeto JSON");
      // Added even when both members are missing: "{}" gives one error with empty code and text,
      // so a JSON reply can never pass for an accepted document.
      R.Erros.Adicionar(softplan::TextoJson(j, "error"),
                        softplan::TextoJson(j, "error_description"));
    } catch (const std::exception& e) {
      R.Erros.Adicionar("X999", std::string("Erro de Conexão: ") + e.what());
    }
    R.Sucesso = false;
    return;
  }
  // Errors short-circuit the test, so ACampos never loads a note from a reply that carries a
  // message. True is returned in that case as well, because the reply has been explained already.
  proprio::Analisar(R, AFalta, [&](proprio::No raiz) {
    ColetarMensagensRetorno(raiz, R, "", "");
    return R.Erros.Count() > 0 || ACampos(raiz);
  });
}

// Returns whether the reply held a note, not whether it could be stored. R is filled before the
// note is looked up, so its number and dates are there even when X203 follows.
bool TRAVeZAZaProviderSoftPlan::CarregarNota(TNFSeWebserviceResponse& R, proprio::No raiz,
                                             std::string& ACodigoVerificacao, bool ANova) {
  ACodigoVerificacao = proprio::Texto(raiz, "codigoVerificacao");
  R.Data = proprio::Data(raiz, "dataEmissao", TZUZaTipoCampo::tcDat);
  R.DataCanc = proprio::Data(raiz, "dataCancelamento", TZUZaTipoCampo::tcDat);
  R.DescSituacao = proprio::Texto(raiz, "motivoCancelamento");
  R.NumeroNota = proprio::Texto(raiz, "numeroSerie");
  // The number decides whether there is a note at all. False lets the caller report its own "no
  // note" error.
  if (R.NumeroNota.empty()) return false;
  // the note of the RPS sent: the reply names it by the RPS's identification
  TNotaFiscal* nota = RAVeZAZa().NotasFiscais().FindByRps(proprio::Texto(raiz, "identificacao"));
  // Second attempt, for a note the component already holds under the number in the reply.
  if (!nota) nota = RAVeZAZa().NotasFiscais().FindByNFSe(R.NumeroNota);
  if (!nota && !ANova) {
    // True goes back with the error: the reply did contain a note, and false would report it as
    // missing.
    R.Erros.Adicionar("X203", nfse_erros::X203);
    return true;
  }
  // nota can be null here only when ANova was given, which is how a queried note gets in without
  // an RPS sent from this component.
  GravarXmlNfse(CarregarXmlNfse(R, nota, raiz->OuterXml()));
  return true;
}

void TRAVeZAZaProviderSoftPlan::MontarPedidoEmite(TNFSeEmiteResponse& R) {
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  if (notas.Count() == 0) R.Erros.Adicionar("X002", nfse_erros::X002);
  if (R.MaxRps < notas.Count())
    R.Erros.Adicionar("X003", nfse_erros::X003(R.MaxRps, notas.Count(), "DPS"));
  // The token is asked for last, and only when nothing else is wrong, so a missing token is never
  // reported on top of a bad note count. Returning here also leaves the request without an
  // address.
  if (R.Erros.Count() > 0 || !FToken.ExigirToken(R)) return;
  // The loop below appends, so text left from an earlier request would otherwise be sent in front
  // of the new document.
  R.ArquivoEnvio.clear();
  for (TNotaFiscal& n : notas)
    R.ArquivoEnvio +=
        RpsParaEnvio(n, true, ConfigMsgDados().XmlRps.DocElemento,
                     [](const std::string& xml) { return softplan::SemFinalDoXml(xml); });
  Endereco(softplan::kEmissao, "POST", "application/xml");
}

void TRAVeZAZaProviderSoftPlan::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  AnalisarSoftPlan(R, proprio::kSemNota,
                   [&](proprio::No raiz) { return CarregarNota(R, raiz, R.CodigoVerificacao); });
}

// Reads the component's status each time and keeps no flag of its own, so building and signing of
// a cancellation agree as long as the status does not change between them.
bool TRAVeZAZaProviderSoftPlan::EmSubstituicao() {
  return RAVeZAZa().Status() == TStatusRAVeZAZa::stNFSeSubstituicao;
}

void TRAVeZAZaProviderSoftPlan::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  // the substitution document itself names the note it replaces: no cancellation goes with it
  if (EmSubstituicao()) return;
  const TInfCancelamento& c = R.InfCancelamento;
  const std::string& aedf = RAVeZAZa().Configuracoes().Geral().Emitente.WSChaveAutoriz;
  // The tests are chained, so only the first gap is told: a completely empty request gives X110
  // alone, and the other codes appear one by one as fields are filled.
  if (c.MotCancelamento.empty())
    R.Erros.Adicionar("X110", nfse_erros::X110);
  else if (aedf.empty())
    R.Erros.Adicionar("X125", softplan::X125);
  else if (c.NumeroNFSe.empty())
    R.Erros.Adicionar("X108", nfse_erros::X108);
  else if (c.CodVerificacao.empty())
    R.Erros.Adicionar("X117", nfse_erros::X117);
  if (R.Erros.Count() > 0 || !FToken.ExigirToken(R)) return;
  R.ArquivoEnvio = "<xmlCancelamentoNfpse>" +
                   proprio::Tag("motivoCancelamento", c.MotCancelamento) +
                   proprio::Tag("nuAedf", aedf) + proprio::Tag("nuNotaFiscal", c.NumeroNFSe) +
                   proprio::Tag("codigoVerificacao", c.CodVerificacao) + "</xmlCancelamentoNfpse>";
  Endereco("/cancelamento/notas/cancela", "POST", "application/xml");
}

void TRAVeZAZaProviderSoftPlan::AssinarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  // During a substitution the step above built no document, so there is nothing to sign and the
  // inherited signing must not run.
  if (!EmSubstituicao()) TRAVeZAZaProviderProprio::AssinarPedidoCancelaNFSe(R);
}

void TRAVeZAZaProviderSoftPlan::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  AnalisarSoftPlan(R, proprio::kSemCancelamento, [&](proprio::No raiz) {
    R.CodigoVerificacao = proprio::Texto(raiz, "codigoVerificacao");
    R.Data = proprio::Data(raiz, "dataEmissao", TZUZaTipoCampo::tcDat);
    R.DataCanc = proprio::Data(raiz, "dataCancelamento", TZUZaTipoCampo::tcDat);
    R.DescSituacao = proprio::Texto(raiz, "motivoCancelamento");
    R.NumeroNota = proprio::Texto(raiz, "identificacao");
    // An identification or a cancellation date is enough to accept the reply. One with neither
    // counts as no cancellation, and the stored notes stay as they are.
    if (R.NumeroNota.empty() && R.DataCanc.IsZero()) return false;
    TNotaFiscal* nota = RAVeZAZa().NotasFiscais().FindByNFSe(proprio::Texto(raiz, "numeroSerie"));
    GravarXmlNfse(CarregarXmlNfse(R, nota, raiz->OuterXml()));
    return true;
  });
}

// --- substitution ----------------------------------------------------------------------------

void TRAVeZAZaProviderSoftPlan::MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& R) {
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  if (notas.Count() == 0) R.Erros.Adicionar("X002", nfse_erros::X002);
  if (notas.Count() > 1) R.Erros.Adicionar("X003", nfse_erros::X003(1, notas.Count(), "DPS"));
  if (R.Erros.Count() > 0 || !FToken.ExigirToken(R)) return;
  // Exactly one note is left after the two count checks, so index 0 is valid. A replaced number
  // the note already carries wins over the one in the request.
  TNotaFiscal& n = notas[0];
  // the note it replaces makes the writer write the substitution document
  if (Trim(n.NFSe().NfseSubstituida).empty())
    n.NFSe().NfseSubstituida = R.InfCancelamento.NumeroNFSe;
  TConfigMsgDados& m = ConfigMsgDados();
  // The signed element's name is shared configuration, so it is kept here for the time of the
  // swap. The catch below turns a failure into X999 and lets control reach the line that restores
  // it; otherwise the next ordinary emission would use the substitution's element.
  const std::string assinado = m.XmlRps.InfElemento;
  m.XmlRps.InfElemento = m.SubstituirNFSe.InfElemento;
  try {
    R.ArquivoEnvio =
        RpsParaEnvio(n, true, m.SubstituirNFSe.DocElemento,
                     [](const std::string& xml) { return softplan::SemFinalDoXml(xml); });
  } catch (const std::exception& e) {
    R.Erros.Adicionar("X999", std::string("Erro de Conexão: ") + e.what());
  }
  m.XmlRps.InfElemento = assinado;
  Endereco("/processamento/notas/processa-substituta", "POST", "application/xml");
}

void TRAVeZAZaProviderSoftPlan::AnalisarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& R) {
  AnalisarSoftPlan(R, proprio::kSemNota,
                   [&](proprio::No raiz) { return CarregarNota(R, raiz, R.CodigoVerificacao); });
}

// --- note query and DF-e query -----------------------------------------------------------------

void TRAVeZAZaProviderSoftPlan::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  const TInfConsultaNFSe& i = R.InfConsultaNFSe;
  std::string caminho;
  switch (i.tpConsulta) {
    case TtpConsulta::tcPorNumero:
      // An empty value is noted and the path built all the same; the error test after the switch
      // keeps that path from being used.
      if (Trim(i.NumeroIniNFSe).empty()) R.Erros.Adicionar("X108", nfse_erros::X108);
      caminho = "/consultas/notas/numero/" + proprio::CodificarUrl(Trim(i.NumeroIniNFSe), false);
      break;
    case TtpConsulta::tcPorCodigoVerificacao:
      if (Trim(i.CodVerificacao).empty()) R.Erros.Adicionar("X117", nfse_erros::X117);
      // The verification code is followed by the digits of the municipal registration: ABCD1234
      // with "12.345-6" gives "/consultas/notas/codigo/ABCD1234/123456".
      caminho = "/consultas/notas/codigo/" + proprio::CodificarUrl(Trim(i.CodVerificacao), false) +
                "/" + SomenteNumeros(RAVeZAZa().Configuracoes().Geral().Emitente.InscMun);
      break;
    default:
      R.Erros.Adicionar("X001", std::string(nfse_erros::X001) + "\r" + "Consulta por " +
                                    TpConsultaToStr(i.tpConsulta));
  }
  if (R.Erros.Count() > 0 || !FToken.ExigirToken(R)) return;
  // Both kinds of query leave under this one method; only the path tells them apart.
  R.Metodo = TMetodo::tmConsultarNFSe;
  R.ArquivoEnvio = caminho;  // what the saved request shows: the GET has no body
  Endereco(caminho, "GET", "application/json");
}

void TRAVeZAZaProviderSoftPlan::AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  const std::string t = Trim(R.ArquivoRetorno);
  if (t.empty()) {
    R.Erros.Adicionar("X201", nfse_erros::X201);
    return;
  }
  if (t[0] != '{') {
    R.Erros.Adicionar("X212", softplan::X212, t);
    return;
  }
  // Stays -1 when the summary has no "id" or one that is not a number. The summary is then still a
  // success, but no DF-e query follows.
  int nsu = -1;
  try {
    const nlohmann::json j = nlohmann::json::parse(t);
    if (!softplan::TextoJson(j, "error").empty()) {
      R.Erros.Adicionar(softplan::TextoJson(j, "error"),
                        softplan::TextoJson(j, "error_description"));
      R.Sucesso = false;
      return;
    }
    // the first of the notes found, or the summary itself
    const nlohmann::json& n =
        j.contains("notas") && j.at("notas").is_array() && !j.at("notas").empty()
            ? j.at("notas").at(0)
            : j;
    const std::string id = softplan::TextoJson(n, "id");
    if (!id.empty()) nsu = static_cast<int>(LerNumeroInteiro(id, false).value_or(-1));
    R.CodigoVerificacao = softplan::TextoJson(n, "cdVerificacao");
    // A null or missing date arrives here as an empty string, so an uncancelled note ends with an
    // empty cancellation date and no error.
    R.Data = LerDataHoraXml(softplan::TextoJson(n, "dataEmissao"));
    R.DataCanc = LerDataHoraXml(softplan::TextoJson(n, "dataCancelamento"));
    R.DescSituacao = softplan::TextoJson(n, "motivoCancelamento");
    R.NumeroNota = softplan::TextoJson(n, "numero");
  } catch (const std::exception& e) {
    R.Erros.Adicionar("X999", std::string("Erro de Conexão: ") + e.what());
  }
  R.Sucesso = R.Erros.Count() == 0;
  // A refused or unreadable summary stops here, so it never causes a second request.
  if (!R.Sucesso || nsu < 0) return;
  // the note's XML comes from the DF-e query by its NSU; what it could not fetch is told
  RAVeZAZa().ConsultarDFe(nsu);
  // Taken after the inner query has run, because its outcome is left in this response object. On
  // success the note's XML takes the place of the JSON summary. On failure the errors become
  // alerts here, so the caller keeps a successful summary and learns why the XML is missing.
  const TNFSeConsultarDFeResponse& d = RAVeZAZa().WebService().ConsultarDFe;
  if (d.Sucesso && d.Erros.Count() == 0)
    R.ArquivoRetorno = d.ArquivoRetorno;
  else
    for (const TNFSeEventoCollectionItem& e : d.Erros)
      R.Alertas.Adicionar(e.Codigo, e.Descricao, e.Correcao);
}

void TRAVeZAZaProviderSoftPlan::MontarPedidoConsultarDFe(TNFSeConsultarDFeResponse& R) {
  // Only negative numbers are refused, matching the -1 that stands for "none" in the note query;
  // zero is sent.
  if (R.NSU < 0) {
    R.Erros.Adicionar("X128", softplan::X128);
    return;
  }
  if (!FToken.ExigirToken(R)) return;
  // NSU 9001 with registration "12.345-6" gives "/consultas/notas/xml/9001/123456".
  const std::string caminho = "/consultas/notas/xml/" + std::to_string(R.NSU) + "/" +
                              SomenteNumeros(RAVeZAZa().Configuracoes().Geral().Emitente.InscMun);
  R.ArquivoEnvio = caminho;
  Endereco(caminho, "GET", "application/xml");
}

void TRAVeZAZaProviderSoftPlan::AnalisarRetornoConsultarDFe(TNFSeConsultarDFeResponse& R) {
  const std::string& t = R.ArquivoRetorno;
  if (Trim(t).empty()) {
    R.Erros.Adicionar("X201", nfse_erros::X201);
    return;
  }
  // Text without tags, such as "Not Found", is told as X203 before AnalisarSoftPlan could take it
  // for broken JSON and answer X999.
  if (t.find('<') == std::string::npos || t.find('>') == std::string::npos) {
    R.Erros.Adicionar("X203", nfse_erros::X203);
    R.Sucesso = false;
    return;
  }
  AnalisarSoftPlan(R, proprio::kSemNota, [&](proprio::No raiz) {
    return CarregarNota(R, raiz, R.CodigoVerificacao, true);
  });
}

void RegistrarProvedorSoftPlan() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proSoftPlan, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderSoftPlan>);
}
