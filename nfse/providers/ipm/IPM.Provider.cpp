/*
 * Builds the request messages of the IPM services, cleans up what they answer and reads notes and
 * refusals out of the replies. A Montar method checks its inputs and either records an X error and
 * leaves or fills R.ArquivoEnvio; TratarXmlRetornado then brings the raw reply to XML, and the
 * matching Analisar method moves it into the response R and the loaded notes. Versions 1.00 and
 * 1.01 share one proprietary document rooted at nfse, with Versao101 choosing the few tags that
 * differ, while 2.04 speaks ABRASF inside SOAP. Refusals of both families are rewritten into
 * message elements first, so the analysers collect them like ordinary messages. R is the state
 * shared along the way: its Erros and Resumos grow as elements are read, while fields such as
 * NumeroNota keep the last note read.
 */
#include "nfse/providers/ipm/IPM.Provider.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "dfe/core/ZEVaVArException.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "platform/ZUZaUtil.h"

namespace ipm {

namespace {

// Walks the text one sequence at a time, taking the length from the high bits of the lead byte; a
// byte that can't lead gives 0 and fails. The two bytes C3 A7 pass, since C3 shifted by 5 is 6
// (length 2) and A7 shifted by 6 is 2. The single-byte pair E7 E3 fails, because E7 announces
// three bytes. Plain ASCII and the empty text are valid.
bool Utf8Valido(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // The length test comes before the inner loop, so a sequence cut off at the end of the text is
    // refused without reading past it.
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += n;
  }
  return true;
}

// The reply's text as UTF-8 without declaration: a declared or evident single-byte text is
// converted, so dropping the declaration changes no character.
std::string SemDeclaracao(const std::string& AXml) {
  std::string t = AXml;
  std::string declaracao;
  const size_t ini = t.find("<?xml");
  if (ini != std::string::npos) {
    const size_t fim = t.find("?>", ini);
    if (fim != std::string::npos) {
      // Uppercased so that the searches below find the encoding however it was written; the
      // declaration is kept apart because the next line removes it from the text.
      declaracao = Maiusculas(t.substr(ini, fim + 2 - ini));
      t.erase(ini, fim + 2 - ini);
    }
  }
  // Three cases follow from the declaration. Declared UTF-8 is left as it is, another declared
  // encoding is converted, and with no declaration, or one that names no encoding, the bytes
  // decide through Utf8Valido.
  const bool declaradaUtf8 = declaracao.find("UTF-8") != std::string::npos;
  const bool declaradaOutra =
      !declaracao.empty() && declaracao.find("ENCODING") != std::string::npos && !declaradaUtf8;
  if (declaradaOutra || (!declaradaUtf8 && !Utf8Valido(t))) t = Win1252ParaUTF8(t);
  return t;
}

// Escapes in one pass over the source characters, so the ampersand of an entity just written is
// not escaped again. Quotes stay as they are, which suits element text but not attribute values.
std::string Escapar(const std::string& s) {
  std::string r;
  for (char c : s) {
    if (c == '&')
      r += "&amp;";
    else if (c == '<')
      r += "&lt;";
    else if (c == '>')
      r += "&gt;";
    else
      r += c;
  }
  return r;
}

}  // namespace

// Brings a reply of 1.00 or 1.01 to XML the analysers can read. A blank reply, or JSON without a
// "retorno" object, gives an empty string; text that is neither markup nor JSON throws with its
// first 200 bytes; a JSON refusal becomes a small document with one mensagem element.
std::string TratarRetorno(const std::string& ARetorno) {
  const std::string texto = Trim(ARetorno);
  if (texto.empty()) return "";
  // XML starts with markup; a JSON refusal may quote "<" and ">" in its message
  if (texto.front() == '<') {
    std::string t = SemDeclaracao(texto);
    // the HTML page the service appends is display matter (HtmlRetorno), not the reply
    const size_t html = t.find("<codigo_html>");
    // Everything from the page onwards is dropped, including the root's own closing tag, so that
    // tag is put back to keep the document well formed. This relies on the root being retorno.
    if (html != std::string::npos) t = t.substr(0, html) + "</retorno>";
    return Trim(t);
  }
  // The last argument turns off parse exceptions, so bad input comes back as a discarded value and
  // is reported below with the start of the text. The conversion comes first because the JSON
  // parser refuses strings that are not valid UTF-8.
  nlohmann::json j =
      nlohmann::json::parse(Utf8Valido(texto) ? texto : Win1252ParaUTF8(texto), nullptr, false);
  if (j.is_discarded())
    throw EZEVaVArException("Retorno não é XML nem JSON: " + texto.substr(0, 200));
  if (!j.is_object() || !j.contains("retorno") || !j["retorno"].is_object()) return "";
  const nlohmann::json& r = j["retorno"];
  // Reads a member whatever its JSON type: a string without its quotes, null or absent as empty,
  // and a number as its digits, so that 157 and "157" give the same text.
  auto texto_de = [&](const char* nome) -> std::string {
    if (!r.contains(nome)) return "";
    const nlohmann::json& v = r[nome];
    return v.is_string() ? v.get<std::string>() : v.is_null() ? "" : v.dump();
  };
  // Uses the layout ColetarMensagensRetorno cuts by position: a code of 157 gives "00157 - "
  // before the message, five characters of code and three of separator, so the message starts at
  // index 8. Both parts must be escaped, as a message may quote markup.
  return "<a><mensagem><codigo>" + Escapar("00" + texto_de("code") + " - " + texto_de("msg")) +
         "</codigo><Mensagem></Mensagem><Correcao></Correcao></mensagem></a>";
}

// The user and password are joined and turned into Windows-1252 before the Base64 step, so an
// accented letter counts as one byte: "ã" is encoded from E3, not from C3 A3.
std::string AutorizacaoBasica(const std::string& AUsuario, const std::string& ASenha) {
  return "Basic " + CodificarBase64(UTF8ParaWin1252(AUsuario + ":" + ASenha));
}

void IncluirBasica(THeaderList& AHeaders, const TConfiguracoesNFSe& AConfiguracoes) {
  const TEmitenteConfNFSe& e = AConfiguracoes.Geral().Emitente;
  AHeaders.Add("Authorization", AutorizacaoBasica(e.WSUser, e.WSSenha));
}

}  // namespace ipm

namespace {

using enum TMetodo;

// Every service of both versions is the message as the whole upload.
const TLinhaOperacao kIPM[] = {
    {tmGerar, {.Forma = TFormaCorpo::SoMensagem, .Tratamento = TTratamento::Intacto}},
    {tmConsultarLote, {.Forma = TFormaCorpo::SoMensagem, .Tratamento = TTratamento::Intacto}},
    {tmConsultarNFSePorRps, {.Forma = TFormaCorpo::SoMensagem, .Tratamento = TTratamento::Intacto}},
    {tmConsultarNFSe, {.Forma = TFormaCorpo::SoMensagem, .Tratamento = TTratamento::Intacto}},
    {tmCancelarNFSe, {.Forma = TFormaCorpo::SoMensagem, .Tratamento = TTratamento::Intacto}},
};

// 1.01 has no query by RPS.
const TLinhaOperacao kIPM101[] = {
    {tmGerar, {.Forma = TFormaCorpo::SoMensagem, .Tratamento = TTratamento::Intacto}},
    {tmConsultarLote, {.Forma = TFormaCorpo::SoMensagem, .Tratamento = TTratamento::Intacto}},
    {tmConsultarNFSe, {.Forma = TFormaCorpo::SoMensagem, .Tratamento = TTratamento::Intacto}},
    {tmCancelarNFSe, {.Forma = TFormaCorpo::SoMensagem, .Tratamento = TTratamento::Intacto}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceIPM::Tabela() const { return kIPM; }

// The fault check runs first, because afterwards the text is only judged as a reply. The base
// class then treats the text before TratarRetorno looks at its first character to tell XML from
// JSON.
std::string TRAZeROVaZWebserviceIPM::TratarXmlRetornado(const std::string& ARetorno) {
  LevantarExcecaoHttp();  // a SOAP fault (a gateway before the service) is a failure, not a reply
  return ipm::TratarRetorno(TRAZeROVaZWebserviceMulti1::TratarXmlRetornado(ARetorno));
}

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceIPM101::Tabela() const { return kIPM101; }

std::string TRAZeROVaZWebserviceIPM101::TratarXmlRetornado(const std::string& ARetorno) {
  LevantarExcecaoHttp();  // a SOAP fault (a gateway before the service) is a failure, not a reply
  return ipm::TratarRetorno(TRAZeROVaZWebserviceMulti2::TratarXmlRetornado(ARetorno));
}

void TRAZeROVaZWebserviceIPM101::IncluirCabecalhosHttp(THeaderList& AHeaders) {
  ipm::IncluirBasica(AHeaders, *FPConfiguracoes);
}

// The base class configures first, so what is set here replaces its defaults; moved below, its
// call could undo these choices.
void TRAVeZAZaProviderIPM::DefinirConfiguracao() {
  TRAVeZAZaProviderProprio::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwUsuario),
                               Credencial(TCredencialWS::cwSenha)};
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.ConsultaNFSe = false;
  g.DetalharServico = true;
  // Signing depends on the parameters of the configured service: each document is signed only if
  // "Assinar" holds the matching value. CancelarNFSe also changes the cancellation message, see
  // MontarPedidoCancelaNFSe.
  ConfigAssinar().RpsGerarNFSe = g.Params.ParamTemValor("Assinar", "AssRpsGerarNfse");
  ConfigAssinar().CancelarNFSe = g.Params.ParamTemValor("Assinar", "AssCancelarNfse");
  DefinirNameSpaceUnico("");
  TConfigMsgDados& m = ConfigMsgDados();
  // The document and its information element are the same node here: the issue and the
  // cancellation are both a single nfse element with no inner group to name.
  m.XmlRps.DocElemento = m.XmlRps.InfElemento = "nfse";
  m.CancelarNFSe.DocElemento = m.CancelarNFSe.InfElemento = "nfse";
  ConfigSchemas().Validar = false;
}

// Ties each version of the provider to the factory of its class. It has to run before the manager
// is asked for one of these versions.
void RegistrarProvedoresIPM() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proIPM, TVersaoNFSe::ve100,
                                       CriarProvider<TRAVeZAZaProviderIPM>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proIPM, TVersaoNFSe::ve101,
                                       CriarProvider<TRAVeZAZaProviderIPM101>);
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proIPM, TVersaoNFSe::ve204,
                                       CriarProvider<TRAVeZAZaProviderIPM204>);
}

// Records the messages under ANode as errors. With a group name the items are sought inside that
// child, or directly under ANode when the child is missing. The text is cut by position: "00157 -
// Nota inexistente" gives code 00157 and the message from index 8. An empty code and 00001 are
// skipped, so they never turn a reply into a failure.
void TRAVeZAZaProviderIPM::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                   TNFSeWebserviceResponse& R,
                                                   const std::string& AGrupo,
                                                   const std::string& AItem) {
  if (!ANode) return;
  const TZUZaXmlNode* lista = AGrupo.empty() ? nullptr : proprio::Filho(ANode, AGrupo);
  for (const TZUZaXmlNode* m : proprio::Filhos(lista ? lista : ANode, AItem)) {
    const std::string t = proprio::Texto(m, "codigo");
    const std::string codigo = t.substr(0, 5);
    if (codigo.empty() || codigo == "00001") continue;
    // The size test guards substr, which throws when the start lies beyond the end; a bare code
    // such as "00157" gives an empty message.
    R.Erros.Adicionar(codigo, t.size() > 8 ? Trim(t.substr(8)) : "", "");
  }
}

namespace ipm {
namespace {

// The note's fields of F into R and a Resumos entry. AAlternativos: a reply about the RPS,
// whose names stand in for the note's when those are empty.
void ResumirNota(TNFSeWebserviceResponse& R, const TZUZaXmlNode* F, const std::string& ANumeroRps,
                 bool AAlternativos) {
  auto campo = [&](const char* ANome, const char* AAlternativo) {
    std::string t = proprio::Texto(F, ANome);
    return t.empty() && AAlternativos ? proprio::Texto(F, AAlternativo) : t;
  };
  R.NumeroNota = campo("numero_nfse", "numero_nfe");
  R.SerieNota = campo("serie_nfse", "serie_nfe");
  R.Data = DataHora(proprio::Texto(F, "data_nfse") + " " + proprio::Texto(F, "hora_nfse"));
  // A default date means that no issue date was read. Only a reply about the RPS then falls back
  // to data_hora_conversao; for a note the date stays unset.
  if (AAlternativos && R.Data == TDateTime())
    R.Data = DataHora(proprio::Texto(F, "data_hora_conversao"));
  // Ampersands still written as entities in the text are made plain, so that the parameters of the
  // link stay separate.
  R.Link = SubstituirTexto(proprio::Texto(F, "link_nfse"), "&amp;", "&");
  R.Protocolo = campo("cod_verificador_autenticidade", "codigo_autenticidade");
  R.Situacao = proprio::Texto(F, "situacao_codigo_nfse");
  R.DescSituacao = campo("situacao_descricao_nfse", "situacao");
  TNFSeResumoCollectionItem& s = R.Resumos.New();
  s.NumeroNota = R.NumeroNota;
  s.SerieNota = R.SerieNota;
  s.Data = R.Data;
  s.Link = R.Link;
  s.Protocolo = R.Protocolo;
  // The document has one authenticity code, which serves as protocol and as verification code.
  // That is why callers copy R.Protocolo into their CodigoVerificacao.
  s.CodigoVerificacao = R.Protocolo;
  s.Situacao = R.Situacao;
  s.DescSituacao = R.DescSituacao;
  s.NumeroRps = ANumeroRps;
}

}  // namespace
}  // namespace ipm

// Reads one note element into R, ties it to a loaded note and stores its XML. Callers check first
// that E has an nf group. The loaded note is sought by the RPS number if the reply has one;
// otherwise by the note number, unless ASoRps forbids it. When neither applies, nota goes on as
// null. ACodigo may be null when the caller has no use for the code.
void TRAVeZAZaProviderIPM::LerNota(TNFSeWebserviceResponse& R, const TZUZaXmlNode* E,
                                   std::string* ACodigo, bool ASoRps) {
  const TZUZaXmlNode* rps = proprio::Filho(E, "rps");
  const std::string numeroRps = rps ? proprio::Texto(rps, "nro_recibo_provisorio") : "";
  // Must come before the lookup below, which uses the R.NumeroNota filled here.
  ipm::ResumirNota(R, proprio::Filho(E, "nf"), numeroRps, false);
  if (ACodigo) *ACodigo = R.Protocolo;
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  TNotaFiscal* nota = nullptr;
  if (!numeroRps.empty())
    nota = notas.FindByRps(numeroRps);
  else if (!ASoRps && !R.NumeroNota.empty())
    nota = notas.FindByNFSe(R.NumeroNota);
  GravarXmlNfse(CarregarXmlNfse(R, nota, E->OuterXml()));
}

// Common reading of issue and cancellation replies. The callback answers whether the reply held
// something usable, either a note or at least one recorded error, so messages are collected before
// any shape is tested.
void TRAVeZAZaProviderIPM::AnalisarNotas(TNFSeWebserviceResponse& R, const proprio::TFalta& AFalta,
                                         std::string& ACodigo) {
  proprio::Analisar(R, AFalta, [&](const TZUZaXmlNode* raiz) {
    ColetarMensagensRetorno(raiz, R, "", "mensagem");
    // The root may be the note itself or a wrapper around several. A JSON refusal rewritten by
    // TratarRetorno has neither nf nor nfse, so it falls through to LerNotasFilhas and counts
    // through its recorded error.
    if (raiz->LocalName() == "nfse" || proprio::Filho(raiz, "nf")) {
      // a reply that is the note itself
      if (!proprio::Filho(raiz, "nf")) return R.Erros.Count() > 0;
      LerNota(R, raiz, &ACodigo, false);
      return true;
    }
    return LerNotasFilhas(R, raiz, &ACodigo);
  });
}

// Reads each nfse child that has an nf group. With several notes, R and ACodigo end up with the
// last one, while Resumos gains an entry for each.
bool TRAVeZAZaProviderIPM::LerNotasFilhas(TNFSeWebserviceResponse& R, const TZUZaXmlNode* ARaiz,
                                          std::string* ACodigo) {
  std::vector<const TZUZaXmlNode*> notas = proprio::Filhos(ARaiz, "nfse");
  for (const TZUZaXmlNode* e : notas)
    if (proprio::Filho(e, "nf")) LerNota(R, e, ACodigo, false);
  return !notas.empty() || R.Erros.Count() > 0;
}

// The generated document is the whole upload, with no envelope or batch around it, in line with
// the SoMensagem form of the operation tables.
void TRAVeZAZaProviderIPM::MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) {
  R.ArquivoEnvio = P.Xml;
}

void TRAVeZAZaProviderIPM::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  AnalisarNotas(R, proprio::kSemNota, R.CodigoVerificacao);
}

// These versions have no batch number to ask for: the protocol is the authenticity code that
// ResumirNota stored at issue, so the query is a search by that code.
void TRAVeZAZaProviderIPM::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  if (R.Protocolo.empty()) {
    R.Erros.Adicionar("X101", nfse_erros::X101);
    return;
  }
  R.ArquivoEnvio =
      "<nfse><pesquisa>" + proprio::Tag("codigo_autenticidade", R.Protocolo) + "</pesquisa></nfse>";
}

void TRAVeZAZaProviderIPM::AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](const TZUZaXmlNode* raiz) {
    ColetarMensagensRetorno(raiz, R, "", "mensagem");
    // A second message layout is accepted as well. The item names differ between the two calls, so
    // a message is not recorded twice.
    ColetarMensagensRetorno(raiz, R, "ListaMensagemRetorno", "MensagemRetorno");
    if (!proprio::Filho(raiz, "nf")) return R.Erros.Count() > 0;
    LerNota(R, raiz, &R.CodigoVerificacao, false);
    return true;
  });
}

// Number and series are both required, and only the first one missing is reported. The city goes
// out as ipm::Siafi translates it from the configured municipality code, not as that code itself.
void TRAVeZAZaProviderIPM::MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) {
  if (R.NumeroRps.empty()) {
    R.Erros.Adicionar("X102", nfse_erros::X102);
    return;
  }
  if (R.SerieRps.empty()) {
    R.Erros.Adicionar("X103", "Série do Rps não informada.");
    return;
  }
  const std::string cidade =
      ipm::Siafi(std::to_string(RAVeZAZa().Configuracoes().Geral().CodigoMunicipio()));
  R.ArquivoEnvio = "<consulta_rps>" + proprio::Tag("cidade", cidade) +
                   proprio::Tag("serie_rps", SomenteNumeros(R.SerieRps)) +
                   proprio::Tag("numero_rps", SomenteNumeros(R.NumeroRps)) + "</consulta_rps>";
}

// Tells three shapes apart: a full note with nf and rps, which is read and stored; a reply
// containing an nfse tag but lacking one of those groups, where only the messages count; and a
// plain answer about the RPS, which fills R without storing any XML.
void TRAVeZAZaProviderIPM::AnalisarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](const TZUZaXmlNode* raiz) {
    ColetarMensagensRetorno(raiz, R, "", "mensagem");
    if (proprio::Filho(raiz, "nf") && proprio::Filho(raiz, "rps")) {
      LerNota(R, raiz, &R.CodigoVerificacao, true);
      // LerNota has just added an entry to Resumos, so the last index exists and holds the RPS
      // number of this reply, ready to be compared with the one asked for.
      abrasf::ConferirRpsRetornado(R, R.NumeroRps, R.Resumos[R.Resumos.Count() - 1].NumeroRps);
      return true;
    }
    if (R.ArquivoRetorno.find("<nfse>") != std::string::npos) return R.Erros.Count() > 0;
    // a reply about the RPS rather than a note: its fields only
    const TZUZaXmlNode* rps = proprio::Filho(raiz, "rps");
    // The fields may sit in an rps group or directly under the root. Without a note number under
    // either of its two names the RPS has no note yet, and the outcome rests on the messages
    // alone.
    const TZUZaXmlNode* campos = rps ? rps : raiz;
    const std::string numeroRps = proprio::Texto(campos, "nro_recibo_provisorio");
    if (proprio::Texto(campos, "numero_nfse").empty() &&
        proprio::Texto(campos, "numero_nfe").empty())
      return R.Erros.Count() > 0;
    ipm::ResumirNota(R, campos, numeroRps, true);
    // ResumirNota fills only Protocolo; on the other path LerNota makes this copy through its
    // pointer.
    R.CodigoVerificacao = R.Protocolo;
    abrasf::ConferirRpsRetornado(R, R.NumeroRps, numeroRps);
    return true;
  });
}

// Handles two kinds of query itself, by verification code and by number, and hands any other to
// the base class. The query by number also needs the series and the economic registration, checked
// in that order.
void TRAVeZAZaProviderIPM::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  const TInfConsultaNFSe& c = R.InfConsultaNFSe;
  if (c.tpConsulta == TtpConsulta::tcPorCodigoVerificacao) {
    if (c.CodVerificacao.empty()) {
      R.Erros.Adicionar("X117", nfse_erros::X117);
      return;
    }
    R.ArquivoEnvio = "<nfse><pesquisa>" + proprio::Tag("codigo_autenticidade", c.CodVerificacao) +
                     "</pesquisa></nfse>";
    return;
  }
  if (c.tpConsulta != TtpConsulta::tcPorNumero) {
    TRAVeZAZaProviderProprio::MontarPedidoConsultaNFSe(R);
    return;
  }
  if (c.NumeroIniNFSe.empty()) {
    R.Erros.Adicionar("X108", nfse_erros::X108);
    return;
  }
  if (c.SerieNFSe.empty()) {
    R.Erros.Adicionar("X112", nfse_erros::X112);
    return;
  }
  if (c.CadEconomico.empty()) {
    R.Erros.Adicionar("X121", "Cadastro Econômico não informado.");
    return;
  }
  // Only the name of the series tag depends on the version. Number 123, series 1 and registration
  // 4567 give numero 123, then serie_nfse 1 in 1.01 or serie 1 in 1.00, then cadastro 4567.
  R.ArquivoEnvio = "<nfse><pesquisa>" + proprio::Tag("numero", SomenteNumeros(c.NumeroIniNFSe)) +
                   proprio::Tag(Versao101() ? "serie_nfse" : "serie", SomenteNumeros(c.SerieNFSe)) +
                   proprio::Tag("cadastro", SomenteNumeros(c.CadEconomico)) + "</pesquisa></nfse>";
}

void TRAVeZAZaProviderIPM::AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  proprio::Analisar(R, proprio::kSemNota, [&](const TZUZaXmlNode* raiz) {
    ColetarMensagensRetorno(raiz, R, "", "mensagem");
    if (!proprio::Filho(raiz, "nf")) return R.Erros.Count() > 0;
    // No verification code is handed back, hence the null. With the last argument true, a note
    // without an RPS number is not matched to a loaded note by its own number.
    LerNota(R, raiz, nullptr, true);
    return true;
  });
}

// Number, series and reason are required before either message is built. Depending on a parameter
// of the service, the result is a request for cancellation or a direct one, which sends the note
// again with situacao "C". Both carry the same prestador group.
void TRAVeZAZaProviderIPM::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  const TInfCancelamento& c = R.InfCancelamento;
  if (c.NumeroNFSe.empty()) {
    R.Erros.Adicionar("X108", nfse_erros::X108);
    return;
  }
  if (c.SerieNFSe.empty()) {
    R.Erros.Adicionar("X112", nfse_erros::X112);
    return;
  }
  if (c.MotCancelamento.empty()) {
    R.Erros.Adicionar("X110", nfse_erros::X110);
    return;
  }
  const std::string prestador =
      "<prestador>" + proprio::Tag("cpfcnpj", proprio::CnpjEmitente(*this)) +
      proprio::Tag(
          "cidade",
          ipm::Siafi(std::to_string(RAVeZAZa().Configuracoes().Geral().CodigoMunicipio()))) +
      "</prestador>";
  if (ConfigGeral().Params.TemParametro("SolicitarCancelamento")) {
    std::string nota = proprio::Tag("numero", c.NumeroNFSe) + proprio::Tag("serie", c.SerieNFSe) +
                       proprio::Tag("observacao", c.MotCancelamento);
    // The substitute is optional, and its group is written only when it has a number; its series
    // is not checked.
    if (!c.NumeroNFSeSubst.empty())
      nota += "<substituta>" + proprio::Tag("numero", c.NumeroNFSeSubst) +
              proprio::Tag("serie", c.SerieNFSeSubst) + "</substituta>";
    R.ArquivoEnvio = "<solicitacao_cancelamento>" + prestador + "<documentos><nfse>" + nota +
                     "</nfse></documentos></solicitacao_cancelamento>";
    return;
  }
  std::string nf = proprio::Tag("numero", c.NumeroNFSe);
  if (Versao101()) nf += proprio::Tag("serie_nfse", c.SerieNFSe);
  nf += proprio::Tag("situacao", "C") + proprio::Tag("observacao", c.MotCancelamento);
  // The Id attribute is written only when the cancellation is to be signed, as an XML signature
  // points at the element it covers by its Id.
  R.ArquivoEnvio = std::string(ConfigAssinar().CancelarNFSe ? "<nfse Id=\"nota\">" : "<nfse>") +
                   "<nf>" + nf + "</nf>" + prestador + "</nfse>";
}

void TRAVeZAZaProviderIPM::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  AnalisarNotas(R, proprio::kSemNota, R.CodigoVerificacao);
}

// --- 2.04 ----------------------------------------------------------------------------------

std::string ipm::EnvolverNet(const std::string& AMensagem) {
  // Wraps the message in the net-prefixed element the 2.04 service expects. Text without a root
  // goes back unchanged. For most operations the prefixed element takes the place of the root:
  // ConsultarLoteRpsEnvio becomes net:ConsultarLoteRpsEnvio around the same children, and
  // attributes of the old root are not carried over.
  TZUZaXmlDocument d;
  d.LoadFromXml(AMensagem);
  const TZUZaXmlNode* raiz = d.Root();
  if (!raiz) return AMensagem;
  // The prefix is not declared here. It comes from the NameSpaces of the kIPM204 row or from
  // AjustarLinha, so all three must use the same one.
  const std::string nome = "net:" + raiz->LocalName();
  // the single issue carries its whole GerarNfseEnvio, never a bare Rps
  if (raiz->LocalName() == "GerarNfseEnvio")
    return "<" + nome + ">" + raiz->OuterXml() + "</" + nome + ">";
  std::string conteudo;
  for (int i = 0; i < raiz->Childrens().Count(); ++i) conteudo += raiz->Childrens()[i].OuterXml();
  return "<" + nome + ">" + conteudo + "</" + nome + ">";
}

// Replaces the service's own refusal block with an ABRASF message list, so the common collector
// finds it. Text around the block is kept. The result is returned untouched when there is no such
// block, when it isn't closed or when it can't be parsed.
std::string ipm::MensagemRetorno204(const std::string& AResultado) {
  const size_t ini = AResultado.find("<retorno><msg>");
  if (ini == std::string::npos) return AResultado;
  const size_t fim = AResultado.find("</retorno>", ini);
  if (fim == std::string::npos) return AResultado;
  // The 10 is the length of the closing retorno tag; the return at the end uses it again to resume
  // right after the block.
  const std::string bloco = AResultado.substr(ini, fim + 10 - ini);
  TZUZaXmlDocument d;
  try {
    d.LoadFromXml(bloco);
  } catch (const std::exception&) {
    return AResultado;
  }
  const TZUZaXmlNode* r = d.Root();
  // the texts are read by the parser and written escaped again: one level, never more
  const std::string lista = "<ListaMensagemRetorno><MensagemRetorno>" +
                            proprio::Tag("Codigo", proprio::Texto(r, "code")) +
                            proprio::Tag("Mensagem", proprio::Texto(r, "msg")) +
                            "<Correcao></Correcao></MensagemRetorno></ListaMensagemRetorno>";
  return AResultado.substr(0, ini) + lista + AResultado.substr(fim + 10);
}

namespace {

// IPM's own namespace; a municipality's in the services table replaces it (AjustarLinha).
const TLinhaOperacao kIPM204[] = {
    {tmRecepcionar,
     {.Forma = TFormaCorpo::SoMensagem,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://ws.ipm.com.br/nfse#EnviarLoteRpsEnvio",
      .Caminho = {"return", "EnviarLoteRpsResposta"},
      .NameSpaces = {"xmlns:net=\"http://ws.ipm.com.br/nfse\""}}},
    {tmRecepcionarSincrono,
     {.Forma = TFormaCorpo::SoMensagem,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://ws.ipm.com.br/nfse#EnviarLoteRpsSincronoEnvio",
      .Caminho = {"return", "EnviarLoteRpsSincronoResposta"},
      .NameSpaces = {"xmlns:net=\"http://ws.ipm.com.br/nfse\""}}},
    {tmGerar,
     {.Forma = TFormaCorpo::SoMensagem,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://ws.ipm.com.br/nfse#GerarNfseEnvio",
      .Caminho = {"return", "GerarNfseResposta"},
      .NameSpaces = {"xmlns:net=\"http://ws.ipm.com.br/nfse\""}}},
    {tmConsultarLote,
     {.Forma = TFormaCorpo::SoMensagem,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://ws.ipm.com.br/nfse#ConsultarLoteRpsEnvio",
      .Caminho = {"return", "ConsultarLoteRpsResposta"},
      .NameSpaces = {"xmlns:net=\"http://ws.ipm.com.br/nfse\""}}},
    {tmConsultarNFSePorRps,
     {.Forma = TFormaCorpo::SoMensagem,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://ws.ipm.com.br/nfse#ConsultarNfseRpsEnvio",
      .Caminho = {"return", "ConsultarNFSePorRpsResposta"},
      .NameSpaces = {"xmlns:net=\"http://ws.ipm.com.br/nfse\""}}},
    {tmConsultarNFSePorFaixa,
     {.Forma = TFormaCorpo::SoMensagem,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://ws.ipm.com.br/nfse#ConsultarNfseFaixaEnvio",
      .Caminho = {"return", "ConsultarNfseFaixaResposta"},
      .NameSpaces = {"xmlns:net=\"http://ws.ipm.com.br/nfse\""}}},
    {tmConsultarNFSeServicoPrestado,
     {.Forma = TFormaCorpo::SoMensagem,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://ws.ipm.com.br/nfse#ConsultarNfseServicoPrestadoEnvio",
      .Caminho = {"return", "ConsultarNfseServicoPrestadoResposta"},
      .NameSpaces = {"xmlns:net=\"http://ws.ipm.com.br/nfse\""}}},
    {tmCancelarNFSe,
     {.Forma = TFormaCorpo::SoMensagem,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://ws.ipm.com.br/nfse#CancelarNfseEnvio",
      .Caminho = {"return", "CancelarNfseResposta"},
      .NameSpaces = {"xmlns:net=\"http://ws.ipm.com.br/nfse\""}}},
    {tmSubstituirNFSe,
     {.Forma = TFormaCorpo::SoMensagem,
      .Tratamento = TTratamento::Intacto,
      .SoapAction = "http://ws.ipm.com.br/nfse#SubstituirNfseEnvio",
      .Caminho = {"return", "SubstituirNfseResposta"},
      .NameSpaces = {"xmlns:net=\"http://ws.ipm.com.br/nfse\""}}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebserviceIPM204::Tabela() const { return kIPM204; }

// Lets the municipality's namespace from the services table replace the default one. Without an
// owner or a configured namespace the row stays as it is.
void TRAZeROVaZWebserviceIPM204::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  const std::string ns = FPDFeOwner ? abrasf2x::InfoAmbiente(*FPDFeOwner).NameSpace : "";
  if (ns.empty()) return;
  // Keeps the operation name from the hash sign on: a namespace "urn:cidade" turns the issue
  // action into "urn:cidade#GerarNfseEnvio". Each row of kIPM204 must therefore contain a hash,
  // since substr throws when find has no match.
  AOp.SoapAction = ns + AOp.SoapAction.substr(AOp.SoapAction.find('#'));
  AOp.NameSpaces = {"xmlns:net=\"" + EscaparXml(ns) + "\""};
}

// The wrapping happens before the base class builds the request body, so it covers the message
// alone and not the envelope.
std::string TRAZeROVaZWebserviceIPM204::MontarCorpoRequisicao(
    const std::string& AMensagem, const std::string& ASoapAction,
    const std::vector<std::string>& ANameSpaces, const std::string& ACabecalho) {
  return TRAZeROVaZWebserviceTabela::MontarCorpoRequisicao(ipm::EnvolverNet(AMensagem), ASoapAction,
                                                           ANameSpaces, ACabecalho);
}

// The order matters: the refusal block is looked for in what the base class returns, not in the
// raw reply.
std::string TRAZeROVaZWebserviceIPM204::TratarXmlRetornado(const std::string& ARetorno) {
  return ipm::MensagemRetorno204(TRAZeROVaZWebserviceTabela::TratarXmlRetornado(ARetorno));
}

void TRAZeROVaZWebserviceIPM204::IncluirCabecalhosHttp(THeaderList& AHeaders) {
  ipm::IncluirBasica(AHeaders, *FPConfiguracoes);
}

// As in the older versions, the base class goes first and the values below replace its own.
void TRAVeZAZaProviderIPM204::DefinirConfiguracao() {
  TRAVeZAZaProviderABRASFv2::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  ConfigGeral().Credenciais = {Credencial(TCredencialWS::cwUsuario),
                               Credencial(TCredencialWS::cwSenha)};
  ConfigGeral().QuebradeLinha = "\r\n";
  ConfigGeral().Identificador = "";
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  ConfigWebServices().AtribVerLote = "";
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  // no package of IPM's own: its messages are ABRASF 2.04's, but its batch carries no version
  // attribute, which that package requires, so they are not checked against it
  DefinirSchemaUnico(abrasf2x::EsquemaABRASF("2.04"));
  ConfigSchemas().Validar = false;
}

// The version must be the one given to EsquemaABRASF in DefinirConfiguracao, so that folder and
// schema belong to the same package.
std::string TRAVeZAZaProviderIPM204::GetSchemaPath() {
  return abrasf2x::PastaPacoteABRASF(*this, "2.04");
}

namespace ipm {
namespace {

// The Nfse of a returned CompNfse: inside its "item" when it has one.
const TZUZaXmlNode* NfseDe(const TZUZaXmlNode* ACompNfse) {
  // The wrapper is optional, so a CompNfse holding its Nfse directly is read the same way. The
  // result may be null if there is no Nfse at all.
  const TZUZaXmlNode* item = abrasf::Filho(ACompNfse, "item");
  return abrasf::Filho(item ? item : ACompNfse, "Nfse");
}

// The CompNfse of a reply's ListaNfse; none, with X202 or X203 added, without list or notes.
std::vector<const TZUZaXmlNode*> NotasDaLista(const TZUZaXmlNode* ALista,
                                              TNFSeWebserviceResponse& R) {
  if (!ALista) {
    R.Erros.Adicionar("X202", nfse_erros::X202);
    return {};
  }
  std::vector<const TZUZaXmlNode*> r;
  // Matches CompNfse under any namespace prefix. The pointers refer to nodes of the parsed reply,
  // so the vector must not outlive the callback that uses it.
  for (const TZUZaXmlNode* c : ALista->Childrens().FindAllAnyNs("CompNfse")) r.push_back(c);
  if (r.empty()) R.Erros.Adicionar("X203", nfse_erros::X203);
  return r;
}

}  // namespace
}  // namespace ipm

// Reads receipt data first and notes only for the modes that return them at once. Each note is
// tied to a loaded one by the RPS number inside its declaration, and the whole CompNfse is stored,
// not just its Nfse.
void TRAVeZAZaProviderIPM204::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  abrasf::Analisar(R, [&](const TZUZaXmlNode* raiz) {
    ColetarMensagensRetorno(raiz, R);
    R.Data = abrasf::Data(raiz, "DataRecebimento", FpFormatoDataRecebimento);
    R.Protocolo = abrasf::Texto(raiz, "Protocolo");
    // In the other modes the reply brings only a receipt. Going on would add X202 for a note list
    // that isn't due yet.
    if (R.ModoEnvio != TmodoEnvio::meLoteSincrono && R.ModoEnvio != TmodoEnvio::meUnitario) return;
    const TZUZaXmlNode* lista = abrasf::Filho(raiz, "ListaNfse");
    if (lista) ColetarMensagensRetorno(lista, R);
    for (const TZUZaXmlNode* comp : ipm::NotasDaLista(lista, R)) {
      const TZUZaXmlNode* inf = abrasf::Filho(ipm::NfseDe(comp), "InfNfse");
      if (!inf) return;
      R.NumeroNota = abrasf::Texto(inf, "Numero");
      R.CodigoVerificacao = abrasf::Texto(inf, "CodigoVerificacao");
      const TZUZaXmlNode* dec = abrasf::Filho(inf, "DeclaracaoPrestacaoServico");
      // The declaration may also come under the name Rps; either way the inner
      // InfDeclaracaoPrestacaoServico is what gets read.
      if (!dec) dec = abrasf::Filho(inf, "Rps");
      const TZUZaXmlNode* infDec = abrasf::Filho(dec, "InfDeclaracaoPrestacaoServico");
      if (!infDec) return;
      const TZUZaXmlNode* rps = abrasf::Filho(infDec, "Rps");
      if (!rps) continue;  // a note without its RPS is no note of this emission
      const TZUZaXmlNode* id = abrasf::Filho(rps, "IdentificacaoRps");
      if (!id) return;
      TNotaFiscal* nota = RAVeZAZa().NotasFiscais().FindByRps(abrasf::Texto(id, "Numero"));
      GravarXmlNfse(CarregarXmlNfse(R, nota, comp->OuterXml()));
    }
  });
}

// Takes the batch situation from either of two tag names and then reads the notes. The first note
// that can't be read adds X203 and ends the loop, but those before it stay loaded.
void TRAVeZAZaProviderIPM204::AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  abrasf::Analisar(R, [&](const TZUZaXmlNode* raiz) {
    ColetarMensagensRetorno(raiz, R);
    R.Situacao = abrasf::Texto(raiz, "Situacao");
    if (R.Situacao.empty()) R.Situacao = abrasf::Texto(raiz, "SituacaoLoteRps");
    const TZUZaXmlNode* lista = abrasf::Filho(raiz, "ListaNfse");
    if (lista) ColetarMensagensRetorno(lista, R);
    for (const TZUZaXmlNode* comp : ipm::NotasDaLista(lista, R)) {
      if (!LerNfseRetorno(ipm::NfseDe(comp), comp, R, R.CodigoVerificacao)) {
        R.Erros.Adicionar("X203", nfse_erros::X203);
        return;
      }
      // Set after a note has been read successfully, so it overrides whatever situation the reply
      // itself stated.
      R.Situacao = "4";
    }
  });
}

// Shared by the queries by range and by service provided. The loaded notes are cleared before the
// reply is even parsed, so they are gone if it turns out to be a refusal.
void TRAVeZAZaProviderIPM204::LerListaPorNumero(TNFSeConsultaNFSeResponse& R) {
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  notas.Clear();
  abrasf::Analisar(R, [&](const TZUZaXmlNode* raiz) {
    ColetarMensagensRetorno(raiz, R);
    const TZUZaXmlNode* lista = abrasf::Filho(raiz, "ListaNfse");
    if (lista) ColetarMensagensRetorno(lista, R);
    for (const TZUZaXmlNode* comp : ipm::NotasDaLista(lista, R)) {
      const TZUZaXmlNode* inf = abrasf::Filho(ipm::NfseDe(comp), "InfNfse");
      const std::string numero = abrasf::Texto(inf, "Numero");
      // A note without a number ends the reading of the list; notes handled before it are kept.
      if (numero.empty()) return;
      // The list was emptied above, so this lookup can match only a note added since then, such as
      // one with the same number earlier in this reply.
      GravarXmlNfse(CarregarXmlNfse(R, notas.FindByNFSe(numero), comp->OuterXml()));
    }
  });
}

void TRAVeZAZaProviderIPM204::AnalisarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R) {
  LerListaPorNumero(R);
}

void TRAVeZAZaProviderIPM204::AnalisarRetornoConsultaNFSeServicoPrestado(
    TNFSeConsultaNFSeResponse& R) {
  LerListaPorNumero(R);
}
