/*
 * Connects the component to a SOAP service for issuing, next number, cancellation and token, and
 * to a plain GET address for fetching a note. For each operation a Montar method checks what the
 * request needs and leaves the body, or the verification code, in ArquivoEnvio; after the call an
 * Analisar method reads ArquivoRetorno into the same response object. Chamada writes the SOAP
 * bodies and AnalisarPrescon reads their replies, so those operations differ only in parameters
 * and in the use of the returned text. The token comes first: every other Montar method refuses to
 * build a request without one.
 */
#include "nfse/providers/prescon/Prescon.Provider.h"

#include <cctype>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "dfe/core/ZEVaVArException.h"
#include "dfe/xml/ZUZaXmlDocument.h"
#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "platform/ZUZaUtil.h"

namespace prescon {
namespace {

inline constexpr const char* X120 = "Emitente.WSSenha não informada.";
inline constexpr const char* X125 = "Emitente.WSChaveAutoriz não informada.";
inline constexpr const char* X129 = "Emitente.InscMun não informada.";
inline constexpr const char* X213 = "Não foi retornado nenhum Token.";
inline constexpr const char* kSemNumero =
    "Número da NFSe não informado. Utilize o ConsultarNFSePorFaixa para receber o próximo "
    "número do provedor.";
inline constexpr const char* kSoapEncoding = "http://schemas.xmlsoap.org/soap/encoding/";
inline constexpr const char* kNameSpacePadrao = "urn:Servidor";
inline constexpr const char* kSuporte = "suporte@presconinformatica.com.br";

using No = const TZUZaXmlNode*;

// An XML declaration may stand only at the very start of a document, and AnalisarPrescon puts the
// reply inside another element, so it has to go first. One that never closes leaves the text as it
// came.
std::string SemDeclaracaoPrescon(const std::string& AXml) {
  if (AXml.rfind("<?xml", 0) != 0) return AXml;
  const size_t fim = AXml.find("?>");
  return fim == std::string::npos ? AXml : AXml.substr(fim + 2);
}

No FilhoP(No n, const std::string& nome) {
  if (!n) return nullptr;
  for (int i = 0; i < n->Childrens().Count(); ++i)
    if (n->Childrens()[i].LocalName() == nome) return &n->Childrens()[i];
  return nullptr;
}

std::string TextoP(No n, const std::string& nome) {
  No f = FilhoP(n, nome);
  return f ? Trim(f->Content()) : "";
}

// The comparison with SomenteNumeros refuses whatever is not purely digits, such as a sign; "0"
// and a text that LerNumeroInteiro cannot read are refused too.
bool InteiroPositivo(const std::string& t) {
  const std::optional<int64_t> v = LerNumeroInteiro(t);
  return v && *v > 0 && SomenteNumeros(t) == t;
}

// The text after AMarca up to the next blank (the end of the text too).
std::string Apos(const std::string& ATexto, const std::string& AMarca) {
  // With the mark "Nota:", the text "Nota: 123 cod.Autenticação:AB12" gives "123": the trim drops
  // the blank behind the mark and the cut ends at the next one. A missing mark gives an empty
  // text.
  const size_t p = ATexto.find(AMarca);
  if (p == std::string::npos) return "";
  const std::string r = Trim(ATexto.substr(p + AMarca.size()));
  return r.substr(0, r.find(' '));
}

// Tells a success text from an error, since both arrive in the same element. An empty text is no
// error here; the token and next-number steps report it themselves.
bool NaoErro(const std::string& t, const std::string& lista) {
  if (t.empty() || t.rfind("Sucesso", 0) == 0 || t == "Notas canceladas com sucesso" ||
      t.rfind("[{", 0) == 0 || t.rfind("{\"", 0) == 0)
    return true;
  // The last two tests each hold for one operation: 32 characters without a blank are a token in
  // getTokenResponse but would be reported as an error in another reply, and a bare number is
  // accepted only as the next invoice number.
  if (lista == "getTokenResponse" && t.size() == 32 && t.find(' ') == std::string::npos)
    return true;
  return lista == "getNextInvoiceResponse" && InteiroPositivo(t);
}

struct TErroPrescon {
  const char* Codigo;
  const char* Descricao;
};

std::string Campo(const char* c) {
  return std::string("Campo ") + c + " não encontrado no arquivo JSON";
}

}  // namespace

// The code is what stands before the first "-", or the whole text when there is none. An unknown
// code gives an empty description; ColetarMensagensRetorno still records the server's text.
std::string ObterDescricaoErro(const std::string& ATexto) {
  std::string codigo = ATexto.substr(0, ATexto.find('-'));
  std::string nf;
  // DT and NF codes carry a note number: "NF123-..." splits into the code "NF" and the number 123,
  // which goes into the message. A tail that is not all digits leaves the code whole.
  if (codigo.size() > 2 && (codigo.rfind("DT", 0) == 0 || codigo.rfind("NF", 0) == 0)) {
    const std::string resto = codigo.substr(2);
    if (SomenteNumeros(resto) == resto) {
      nf = resto;
      codigo = codigo.substr(0, 2);
    }
  }
  static const std::vector<std::pair<std::string, std::string>> tabela = [] {
    std::vector<std::pair<std::string, std::string>> t = {
        {"L001",
         "Usuário ou senha inválidos. Verificar com o responsável do uso do sistema se os dados "
         "de usuário e senha estão corretos"},
        {"L002", std::string("Erro interno. Entrar em contato com o suporte da Prescon "
                             "Informaática. (") +
                     kSuporte + ")"},
        {"S000", "Erro na estrutura do JSON"},
        {"S9999",
         "Erro no formato do arquivo enviado. Verificar se o JSON enviado está de acordo, com os "
         "campos definidos na documentação."},
        {"S045",
         "Consta numeração no arquivo enviado que já foi gravada no banco de dados. Verificar o "
         "arquivo enviado, se as numerações contidas no JSON enviado encontram-se gravadas no "
         "sistema"},
        {"ATV",
         "Consta no arquivo enviado notas onde o código de atividade mencionada não pertence a "
         "empresa. Verificar as atividades que podem ser utilizadas no envio, no "
         "menu->Relatórios->Minhas Atividades, do sistema Web."}};
    // Each entry is a four-character code with the field name behind it: "S003DataEmissao" becomes
    // the code S003 and "Campo DataEmissao não encontrado no arquivo JSON". A longer code such as
    // S9999 has to go in the list above, since the cut is fixed at four.
    const char* campos[] = {"S001NumeroNota",
                            "S002NumeroNota",
                            "S003DataEmissao",
                            "S004NomeTomador",
                            "S005tipoDocTomador",
                            "S006documentoTomador",
                            "S007InscricaoEstadualTomador",
                            "S008logradouroTomador",
                            "S009numeroTomador",
                            "S010complementoTomador",
                            "S011bairroTomador",
                            "S012cidadeTomador",
                            "S013ufTomador",
                            "S014PAISTomador",
                            "S015emailTomador",
                            "S016logradouroServico",
                            "S017CEPTomador",
                            "S018numeroServico",
                            "S019complementoServico",
                            "S020bairroServico",
                            "S021cidadeServico",
                            "S022ufServico",
                            "S023issRetido",
                            "S025observação",
                            "S026INSS",
                            "S027IRPJ",
                            "S028CSLL",
                            "S029COFINS",
                            "S030PISPASEP",
                            "S031CEPServico",
                            "S032PAISServico",
                            "S033descrição",
                            "S034atividade",
                            "S035valor",
                            "S037deducaoMaterial"};
    for (const char* c : campos) t.emplace_back(std::string(c, 4), Campo(c + 4));
    return t;
  }();
  if (codigo == "DT" && !nf.empty())
    return "Erro na sequência das Data onde " + nf +
           " é o número da NF. Verificar com o responsável pela geração do arquivo JSON se data "
           "de emissão está de forma sequencial.";
  if (codigo == "NF" && !nf.empty())
    return "Erro na sequência das Notas Fiscais onde " + nf +
           " é o número da NF. Verificar com o responsável pela geração do  arquivo JSON se a "
           "numeração das notas fiscais estão de forma sequencial.";
  for (const auto& [c, d] : tabela)
    if (c == codigo) return d;
  if (Maiusculas(codigo) == "ERRO")
    return "Ocorreu um erro no provedor, sem retorno do motivo. Entre em contato com o provedor.";
  return "";
}

// Encodes byte by byte, so a multi-byte UTF-8 letter becomes several groups, "ç" being %C3%A7, and
// a blank becomes %20. Letters, digits and the four marks tested stay as they are.
std::string CodificarUrlPrescon(const std::string& ATexto) {
  std::string r;
  // Unsigned, because isalnum is undefined for negative values, which bytes above 127 can have in
  // a plain char.
  for (unsigned char c : ATexto) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      r += static_cast<char>(c);
    } else {
      char b[4];
      std::snprintf(b, sizeof b, "%%%02X", c);
      r += b;
    }
  }
  return r;
}

}  // namespace prescon

// --- client ----------------------------------------------------------------------------------

namespace {

using enum TMetodo;

// The provider writes each whole body (Chamada); the query by RPS is a GET, no row.
const TLinhaOperacao kPrescon[] = {
    {tmRecepcionar, {.Forma = TFormaCorpo::SoMensagem}},
    {tmRecepcionarSincrono, {.Forma = TFormaCorpo::SoMensagem}},
    {tmTeste, {.Forma = TFormaCorpo::SoMensagem}},
    {tmGerar, {.Forma = TFormaCorpo::SoMensagem}},
    {tmConsultarNFSePorFaixa, {.Forma = TFormaCorpo::SoMensagem}},
    {tmCancelarNFSe, {.Forma = TFormaCorpo::SoMensagem}},
    {tmGerarToken, {.Forma = TFormaCorpo::SoMensagem}},
};

}  // namespace

std::span<const TLinhaOperacao> TRAZeROVaZWebservicePrescon::Tabela() const { return kPrescon; }

std::vector<TPassoLimpeza> TRAZeROVaZWebservicePrescon::PassosLimpeza() const {
  return {TPassoLimpeza::SemDeclaracaoXml};
}

// AMSG is not a body but the verification code left by MontarPedidoConsultaNFSeporRps. It is
// encoded so that a "&" in it cannot start another parameter, and both the address and the GET
// must be set before Executar runs.
std::string TRAZeROVaZWebservicePrescon::ConsultarNFSePorRps(const std::string&,
                                                             const std::string& AMSG) {
  FPMsgOrig = AMSG;
  FPURL += "?codigo=" + prescon::CodificarUrlPrescon(AMSG) + "&nome=xml";
  FPMethod = "GET";
  return Executar("", AMSG, {}, {});
}

// --- provider --------------------------------------------------------------------------------

void TRAVeZAZaProviderPrescon::DefinirConfiguracao() {
  // The inherited settings come first so that those below replace them.
  TRAVeZAZaProviderProprio::DefinirConfiguracao();
  // the issuer's credentials its requests carry, asked on the configuration's NFS-e page
  // (the password only asks for the token; every other service carries the token)
  ConfigGeral().Credenciais = {
      Credencial(TCredencialWS::cwChaveAutorizacao, "Token de acesso", ServicosSemToken()),
      Credencial(TCredencialWS::cwSenha, "", {TServicoCredencial::scToken})};
  ConfigGeral().ModoEnvio = TmodoEnvio::meLoteSincrono;
  // Matches MontarPedidoCancelaNFSe, which refuses a cancellation without a reason.
  ConfigGeral().CancPreencherMotivo = true;
  // no query by number to follow a cancellation with
  ConfigGeral().ConsultaNFSe = false;
  // The invoices are JSON inside a string parameter, which an XML schema could not check.
  ConfigSchemas().Validar = false;
}

// Brings CR LF and a lone CR down to one LF. Each JSON invoice ends in CR LF and Chamada encodes
// only the LF, so a CR left here would travel next to the separator. A text of blanks alone comes
// back unchanged.
std::string TRAVeZAZaProviderPrescon::AjustarQuebraDeLinha(const std::string& AXml,
                                                           const std::string&) {
  if (Trim(AXml).empty()) return AXml;
  std::string r;
  for (size_t i = 0; i < AXml.size(); ++i) {
    if (AXml[i] == '\r') {
      if (i + 1 < AXml.size() && AXml[i + 1] == '\n') ++i;
      r += '\n';
    } else {
      r += AXml[i];
    }
  }
  return r;
}

// Builds the element of one operation with its parameters in the order given, each typed as a
// string. The soapenv prefix is used but not declared here, so the envelope around it must declare
// it. Operation and parameter names go in as they are; the values and the namespace are escaped.
std::string TRAVeZAZaProviderPrescon::Chamada(
    const std::string& AOperacao,
    const std::vector<std::pair<std::string, std::string>>& AParametros) {
  std::string ns = Trim(ConfigWebServices().Producao.NameSpace);
  if (ns.empty()) ns = prescon::kNameSpacePadrao;
  std::string r = "<ws:" + AOperacao + " xmlns:ws=\"" + EscaparXml(ns) +
                  "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                  "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" soapenv:encodingStyle=\"" +
                  prescon::kSoapEncoding + "\">";
  for (const auto& [nome, valor] : AParametros) {
    // the separators of the invoices go as character references, as the server expects them
    std::string v;
    // Escaping comes before the replacement: the other way round, the "&" of "&#10;" would itself
    // be escaped and arrive as text.
    for (char c : EscaparXml(valor)) v += c == '\n' ? std::string("&#10;") : std::string(1, c);
    r += "<" + nome + " xsi:type=\"xsd:string\">" + v + "</" + nome + ">";
  }
  return r + "</ws:" + AOperacao + ">";
}

// Looks among the root's direct children for elements named ALista and judges the "retorno" text
// of each with NaoErro. An error is recorded with the whole server text as its code and the
// table's explanation, possibly empty, as its description.
void TRAVeZAZaProviderPrescon::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                       TNFSeWebserviceResponse& R,
                                                       const std::string& ALista,
                                                       const std::string&) {
  if (!ANode) return;
  for (int i = 0; i < ANode->Childrens().Count(); ++i) {
    const TZUZaXmlNode& c = ANode->Childrens()[i];
    if (c.LocalName() != ALista) continue;
    const std::string t = prescon::TextoP(&c, "retorno");
    if (!prescon::NaoErro(t, ALista)) R.Erros.Adicionar(t, prescon::ObterDescricaoErro(t));
  }
}

// Common reading of a SOAP reply. The caller gives the response element's name, the error for its
// absence and the step that stores the text. APasso runs only when the element is there and R
// holds no error, so it need not look for a failure text.
template <class F>
void TRAVeZAZaProviderPrescon::AnalisarPrescon(TNFSeWebserviceResponse& R,
                                               const std::string& AResposta,
                                               const proprio::TFalta& AFalta, F APasso) {
  if (R.ArquivoRetorno.empty()) {
    R.Erros.Adicionar("X201", nfse_erros::X201);
    R.Sucesso = false;
    return;
  }
  try {
    TZUZaXmlDocument d;
    // The wrapper gives the parser a single root and makes the response element its child, which
    // is where both lookups below search.
    d.LoadFromXml("<grupo>" + prescon::SemDeclaracaoPrescon(R.ArquivoRetorno) + "</grupo>");
    ColetarMensagensRetorno(d.Root(), R, AResposta, "retorno");
    const bool sucesso = R.Erros.Count() == 0;
    prescon::No resposta = prescon::FilhoP(d.Root(), AResposta);
    if (!resposta) {
      R.Erros.Adicionar(AFalta.Codigo, AFalta.Descricao);
    } else if (sucesso) {
      APasso(prescon::TextoP(resposta, "retorno"));
    }
  } catch (const std::exception& e) {
    R.Erros.Adicionar("X999", std::string("Erro de Conexão: ") + e.what());
  }
  // Counted again because the step may add an error of its own, as the token one does for an empty
  // text.
  R.Sucesso = R.Erros.Count() == 0;
}

// --- emission --------------------------------------------------------------------------------

void TRAVeZAZaProviderPrescon::MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) {
  R.Clear();
  for (TNotaFiscal& n : RAVeZAZa().NotasFiscais()) {
    const std::string& num = Trim(n.NFSe().Numero);
    // One note without a positive number refuses the whole batch. Numbers are not given out on
    // emission: the caller asks ConsultarNFSePorFaixa for the next one beforehand.
    if (!prescon::InteiroPositivo(num)) {
      R.Erros.Adicionar("X999", prescon::kSemNumero);
      return;
    }
  }
  const std::string& token = RAVeZAZa().Configuracoes().Geral().Emitente.WSChaveAutoriz;
  if (Trim(token).empty()) {
    R.Erros.Adicionar("X125", prescon::X125);
    return;
  }
  // The invoices stand one per line. The last line gets its break too, so that each one ends in a
  // separator; an empty list gets none.
  std::string lista = P.Xml;
  if (!lista.empty() && lista.back() != '\n') lista += '\n';
  R.ArquivoEnvio = Chamada("setInvoice", {{"strJsonInvoice", lista}, {"strToken", token}});
}

void TRAVeZAZaProviderPrescon::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  AnalisarPrescon(R, "setInvoiceResponse", {"X202", nfse_erros::X202}, [&](const std::string& t) {
    // From "Nota:123 cod.Autenticação:AB12" come the number 123 and the code AB12. A number that
    // is no positive integer is not stored, and the link needs both values.
    const std::string numero = prescon::Apos(t, "Nota:");
    if (prescon::InteiroPositivo(numero)) R.NumeroNota = numero;
    R.CodigoVerificacao = prescon::Apos(t, "cod.Autenticação:");
    // The cast writes the base class's member as well, for code that reads the response through
    // TNFSeWebserviceResponse.
    static_cast<TNFSeWebserviceResponse&>(R).CodigoVerificacao = R.CodigoVerificacao;
    if (!R.NumeroNota.empty() && !R.CodigoVerificacao.empty())
      R.Link = RAVeZAZa().LinkNFSe(R.NumeroNota, R.CodigoVerificacao);
  });
}

// --- next number -----------------------------------------------------------------------------

void TRAVeZAZaProviderPrescon::MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R) {
  R.Clear();
  const std::string& token = RAVeZAZa().Configuracoes().Geral().Emitente.WSChaveAutoriz;
  if (Trim(token).empty()) {
    R.Erros.Adicionar("X125", prescon::X125);
    return;
  }
  R.Metodo = TMetodo::tmConsultarNFSePorFaixa;
  R.ArquivoEnvio = Chamada("getNextInvoice", {{"strToken", token}});
}

void TRAVeZAZaProviderPrescon::AnalisarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& R) {
  AnalisarPrescon(R, "getNextInvoiceResponse", {"X213", prescon::X213}, [&](const std::string& t) {
    R.NumeroNota = t;
    // NaoErro lets an empty text through, so it is caught here.
    if (t.empty()) R.Erros.Adicionar("X213", prescon::X213);
  });
}

// --- note by verification code ---------------------------------------------------------------

void TRAVeZAZaProviderPrescon::MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& R) {
  // R is not cleared here, since it brings the verification code to search for.
  if (Trim(RAVeZAZa().Configuracoes().Geral().Emitente.WSChaveAutoriz).empty()) {
    R.Erros.Adicionar("X125", prescon::X125);
    return;
  }
  if (R.CodigoVerificacao.empty()) {
    R.Erros.Adicionar("X117", nfse_erros::X117);
    return;
  }
  // the client puts it in the address
  R.ArquivoEnvio = R.CodigoVerificacao;
}

// The reply is the note's own document, without a SOAP response element, so AnalisarPrescon does
// not fit. The document is recognised by its header group, checked against the code asked for and
// then loaded into the component.
void TRAVeZAZaProviderPrescon::AnalisarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& R) {
  if (R.ArquivoRetorno.empty()) {
    R.Erros.Adicionar("X201", nfse_erros::X201);
    R.Sucesso = false;
    return;
  }
  try {
    TZUZaXmlDocument d;
    d.LoadFromXml(R.ArquivoRetorno);
    prescon::No raiz = d.Root();
    // a page without the note's header is no note (an error page, a login form)
    if (!raiz ||
        (!prescon::FilhoP(raiz, "NfeCabecario") && !prescon::FilhoP(raiz, "NfeCabecalho"))) {
      R.Erros.Adicionar("X999", "Erro de Conexão: Webservice não retornou informações");
    } else {
      // the note of the component that bears this number (given to it before its emission)
      prescon::No cab = prescon::FilhoP(raiz, "NfeCabecario");
      if (!cab) cab = prescon::FilhoP(raiz, "NfeCabecalho");
      const std::string numero = prescon::TextoP(cab, "numeroNota");
      // the query names the note by its verification code: the note of another is not taken
      const std::string codigo = Trim(prescon::TextoP(cab, "codigoAutenticacao"));
      // Case is ignored, so "ab12" and "AB12" are one code. A document without a code is accepted,
      // there being nothing to compare.
      if (!codigo.empty() && !TextoIgualSemCaixa(codigo, Trim(R.CodigoVerificacao))) {
        R.RecusarNota("A NFS-e devolvida tem o código de verificação " + codigo + ", não " +
                      Trim(R.CodigoVerificacao) + ".");
      } else {
        TNotaFiscal* nota = numero.empty() ? nullptr : RAVeZAZa().NotasFiscais().FindByNFSe(numero);
        TNotaFiscal& carregada = CarregarXmlNfse(R, nota, raiz->OuterXml());
        GravarXmlNfse(carregada);
        R.NumeroNota = carregada.NFSe().Numero;
      }
    }
  } catch (const std::exception& e) {
    R.Erros.Adicionar("X999", std::string("Erro de Conexão: ") + e.what());
  }
  R.Sucesso = R.Erros.Count() == 0;
}

// --- cancellation ----------------------------------------------------------------------------

void TRAVeZAZaProviderPrescon::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  // The checks stop at the first one that fails, before ArquivoEnvio is set, so one error is
  // reported at a time. R is not cleared, since InfCancelamento is the input.
  const TInfCancelamento& c = R.InfCancelamento;
  const auto& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  if (c.NumeroNFSe.empty()) {
    R.Erros.Adicionar("X108", nfse_erros::X108);
    return;
  }
  if (c.MotCancelamento.empty()) {
    R.Erros.Adicionar("X110", nfse_erros::X110);
    return;
  }
  if (Trim(e.WSChaveAutoriz).empty()) {
    R.Erros.Adicionar("X125", prescon::X125);
    return;
  }
  if (e.InscMun.empty()) {
    R.Erros.Adicionar("X129", prescon::X129);
    return;
  }
  nlohmann::ordered_json o;
  o["im"] = e.InscMun;
  o["numeroNota"] = c.NumeroNFSe;
  o["motivoCancelamento"] = c.MotCancelamento;
  // array() makes a one-element array, [{...}], even though one note is cancelled at a time. The
  // replace handler keeps dump from throwing on invalid UTF-8.
  const std::string json = nlohmann::ordered_json::array({o}).dump(
      -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  R.ArquivoEnvio =
      Chamada("setCancelNfeOnly", {{"strJsonCancelInvoice", json}, {"strToken", e.WSChaveAutoriz}});
}

// The server's text becomes the cancellation message only after NaoErro has accepted it.
void TRAVeZAZaProviderPrescon::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  AnalisarPrescon(R, "setCancelNfeOnlyResponse", proprio::kSemCancelamento,
                  [&](const std::string& t) { R.RetCancelamento.MsgCanc = t; });
}

// --- token -----------------------------------------------------------------------------------

void TRAVeZAZaProviderPrescon::MontarPedidoGerarToken(TNFSeGerarTokenResponse& R) {
  // Of the requests built here, this one alone sends the password and asks for no token.
  R.Clear();
  const auto& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  if (e.InscMun.empty()) {
    R.Erros.Adicionar("X129", prescon::X129);
    return;
  }
  if (e.WSSenha.empty()) {
    R.Erros.Adicionar("X120", prescon::X120);
    return;
  }
  R.ArquivoEnvio =
      Chamada("getToken", {{"strInscricaoMunicipal", e.InscMun}, {"strSenha", e.WSSenha}});
}

void TRAVeZAZaProviderPrescon::AnalisarRetornoGerarToken(TNFSeGerarTokenResponse& R) {
  AnalisarPrescon(R, "getTokenResponse", {"X213", prescon::X213}, [&](const std::string& t) {
    // The token goes into the response alone; the WSChaveAutoriz setting, which the other requests
    // read, is not written here.
    R.Token = t;
    if (t.empty()) R.Erros.Adicionar("X213", prescon::X213);
  });
}

void RegistrarProvedorPrescon() {
  // CriarProvider is passed, not called, so registering creates no provider; nullopt registers it
  // without a version.
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proPrescon, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderPrescon>);
}
