/*
 * Builds the requests to the national NFS-e service and reads its JSON replies into notes,
 * summaries, events and error lists. A Montar method checks the input and either adds X errors or
 * leaves a request in ArquivoEnvio; queries go through Obter, which makes the path itself the
 * request. For a DPS or an event, ValidarEnvioXsd checks the XML and wraps it in JSON. FpPath,
 * FpMethod and FpChave carry the target between these steps, and InstanciarClienteWebService reads
 * the first two, so it must run last. The Analisar methods do their JSON work inside AnalisarJson,
 * which turns what they raise into errors.
 */
#include "nfse/providers/padraonacional/PadraoNacional.Provider.h"

#include <cctype>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "dfe/core/ZEVaVArException.h"
#include "dfe/xml/TimeZoneConf.h"
#include "dfe/xml/ZUZaXmlDocument.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/padraonacional/PadraoNacional.GravarXml.h"
#include "nfse/providers/padraonacional/PadraoNacional.LerXml.h"
#include "platform/ZUZaCompress.h"
#include "platform/ZUZaUtil.h"

using namespace nfse_erros;
using json = nlohmann::json;

namespace {

// The checks of what goes into a request path.
constexpr const char* X119 = "Chave da NFSe inválida: informe os 50 dígitos.";
constexpr const char* X127 = "Identificador da DPS inválido: informe DPS e 42 dígitos.";
constexpr const char* X130 = "Código do serviço inválido: informe os 9 dígitos.";
constexpr const char* X131 = "Número do benefício inválido: informe os 14 dígitos.";
constexpr const char* X132 = "Código do município inválido: informe os 7 dígitos.";
constexpr const char* X133 = "Competência não informada.";
constexpr const char* X134 = "Número sequencial do evento inválido: de 1 a 999.";
constexpr const char* X135 = "NSU inválido.";

using No = const TZUZaXmlNode*;

// A null node gives null, so lookups can be nested without a test at each level: if infNFSe is
// missing, asking for the DPS and infDPS under it simply ends in null.
No Filho(No n, const std::string& nome) { return n ? n->Childrens().FindAnyNs(nome) : nullptr; }

// A missing element and an empty one both give "", so callers cannot tell them apart here.
std::string Texto(No n, const std::string& nome) {
  No f = Filho(n, nome);
  return f ? Trim(f->Content()) : "";
}

// The length alone would let letters through, so the text must also equal its own digits: "12 4"
// has four characters but reduces to "124" and fails. Signs and inner spaces fail the same way.
bool Digitos(const std::string& s, size_t n) { return s.size() == n && SomenteNumeros(s) == s; }

bool ChaveValida(const std::string& s) { return Digitos(s, 50); }

// A path segment: every byte outside the unreserved set as %XX. What reaches here was checked
// already; the encoding keeps a future caller from changing the path all the same.
std::string Segmento(const std::string& s) {
  static const char* hexa = "0123456789ABCDEF";
  std::string r;
  // The unsigned type matters twice: isalnum is undefined for negative values, and a negative byte
  // shifted right would index outside hexa. A slash, 0x2F, gives index 2 and index 15, that is
  // "%2F".
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      r += static_cast<char>(c);
    } else {
      r += '%';
      r += hexa[c >> 4];
      r += hexa[c & 15];
    }
  }
  return r;
}

// Pads to three digits, 7 giving "007", but does not cut: 1000 stays "1000". Where the width
// matters the range has to be checked before. The buffer holds any int with its sign.
std::string Tres(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", n);
  return buf;
}

// A member as text: strings as they are, numbers and Booleans as JSON writes them, nothing else.
std::string Str(const json& j, const char* nome) {
  // A reply member may be missing, null or of another type than expected; all of these end as ""
  // instead of raising. A numeric NSU of 15 and the text "15" come out the same, so callers need
  // not know which one the service sent.
  if (!j.is_object()) return "";
  auto it = j.find(nome);
  if (it == j.end() || it->is_null()) return "";
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number() || it->is_boolean()) return it->dump();
  return "";
}

// Reads n digits at position i, as 12 from "2026-12-01" with i 5 and n 2. A piece cut short by the
// end of the text fails the length test; a position past the end makes substr raise. Either way
// the caller gets an exception, not a wrong number.
int Numero(const std::string& s, size_t i, size_t n) {
  std::string d = s.substr(i, n);
  if (d.size() != n || SomenteNumeros(d) != d) throw EZEVaVArException("Data inválida: " + s);
  return std::stoi(d);
}

// YYYY-MM-DD[Thh:mm:ss[.fff][zone]]: the wall time as written; zero for an empty text.
TDateTime DataIso(const std::string& s) {
  if (s.empty()) return TDateTime();
  // The separators are skipped by position and not checked.
  int a = Numero(s, 0, 4), m = Numero(s, 5, 2), d = Numero(s, 8, 2);
  // With fewer than 19 characters there is no complete time, and the date alone is used. Beyond
  // 19, fractions and zone are ignored, so no conversion between zones takes place.
  if (s.size() < 19) return TDateTime::EncodeDate(a, m, d);
  return TDateTime::EncodeDateTime(a, m, d, Numero(s, 11, 2), Numero(s, 14, 2), Numero(s, 17, 2));
}

// DD-MM-YYYY.
TDateTime DataDMA(const std::string& s) {
  if (s.empty()) return TDateTime();
  return TDateTime::EncodeDate(Numero(s, 6, 4), Numero(s, 3, 2), Numero(s, 0, 2));
}

// A date of a parameter reply as the operator reads it; the text itself when it is no date.
std::string DataTexto(const std::string& s) {
  // "2026-12-01T10:21:00-03:00" becomes "01/12/2026 10:21:00", and a plain date gets 00:00:00. The
  // exception is caught here so that one odd date does not end the analysis of the whole reply:
  // the operator sees the text as it came.
  try {
    TDateTime d = DataIso(s);
    if (d.IsZero()) return "";
    int h, n, sg, ms;
    d.DecodeTime(h, n, sg, ms);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", d.Day(), d.Month(), d.Year(), h,
                  n, sg);
    return buf;
  } catch (const std::exception&) {
    return s;
  }
}

// A document member: Base64 of the gzip (zlib, zip) of the XML, bounded; empty when missing.
std::string Documento(const json& j, const char* nome) {
  std::string b64 = Str(j, nome);
  if (b64.empty()) return "";
  // The limit bounds the unpacked size, since a small compressed text can expand to a very large
  // one. What fails here is raised to the caller, and as the callers run inside AnalisarJson it
  // becomes an X999.
  return Descompactar(DecodificarBase64(b64), kLimiteDocumentoNacional);
}

// Acts only when the declaration is at the very start; one without its closing mark is left in
// place with the rest of the text.
std::string SemDeclaracao(const std::string& AXml) {
  if (AXml.rfind("<?xml", 0) != 0) return AXml;
  size_t fim = AXml.find("?>");
  return fim == std::string::npos ? AXml : AXml.substr(fim + 2);
}

std::string SemQuebras(const std::string& s) {
  return SubstituirTexto(SubstituirTexto(s, "\r", ""), "\n", "");
}

// Escapes the content but not the name, so the name must be a fixed element name and never text
// from the user. The content must be plain text: markup passed in would be escaped as well.
std::string Tag(const std::string& nome, const std::string& conteudo) {
  return "<" + nome + ">" + EscaparXml(conteudo) + "</" + nome + ">";
}

// The digits of an event type's code ("101101" of "e101101").
std::string CodigoNumerico(TtpEvento t) { return SomenteNumeros(TpEventoNFSeToStr(t)); }

// JSON analysis frame: X201 for an empty reply, X999 for anything that raises.
template <class F>
void AnalisarJson(TNFSeWebserviceResponse& R, F corpo) {
  // Tested before parsing because json::parse raises on an empty text, which would then be
  // reported as X999 instead of X201.
  if (R.ArquivoRetorno.empty()) {
    R.Erros.Adicionar("X201", X201);
    return;
  }
  try {
    // What corpo stored in R before raising stays there; the X999 is added to the errors already
    // read from the reply.
    corpo(json::parse(R.ArquivoRetorno));
  } catch (const std::exception& e) {
    R.Erros.Adicionar("X999", std::string("Erro de Conexão: ") + e.what());
  }
}

}  // namespace

// --- configuration ---------------------------------------------------------------------------

void TRAVeZAZaProviderPadraoNacional::DefinirConfiguracao() {
  // The base sets its defaults first; the assignments after it replace them and would be lost if
  // the call came later.
  TRAVeZAZaProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.ConsultaLote = false;
  // a DPS it turned into a note already: E0014; one it does not hold is answered 404
  g.CodigosJaRecebido = {"E0014"};
  g.CodigosInexistente.clear();
  g.FormaCodigoServico = TFormaCodigoServico::fcsTributacaoNacional;  // cTribNac
  const std::string versao = VersaoNFSeToStr(RAVeZAZa().Configuracoes().Geral().Versao());
  TConfigWebServices& w = ConfigWebServices();
  // The configured version feeds the data version, the version attribute and the schema names
  // below, so the XML and the schema it is checked against change together. A version text of 1.01
  // gives DPS_v1.01.xsd.
  w.VersaoDados = w.VersaoAtrib = versao;
  w.AtribVerLote = "versao";
  DefinirNameSpaceUnico(kNameSpacePadraoNacional);
  TConfigMsgDados& m = ConfigMsgDados();
  m.UsarNumLoteConsLote = false;
  m.DadosCabecalho.clear();
  m.XmlRps.InfElemento = "infDPS";
  m.XmlRps.DocElemento = "DPS";
  m.EnviarEvento.InfElemento = "infPedReg";
  m.EnviarEvento.DocElemento = "pedRegEvento";
  // MontarPedidoEmite looks at this flag when the mode is meUnitario, the mode set above; the Rps
  // flag counts for batches.
  ConfigAssinar().RpsGerarNFSe = true;
  ConfigAssinar().EnviarEvento = true;
  DefinirSchemaUnico("***");
  TConfigSchemas& s = ConfigSchemas();
  // These names are assigned after DefinirSchemaUnico so that they are the ones that remain.
  s.GerarNFSe = s.ConsultarNFSe = s.ConsultarNFSeRps = s.ConsultarEvento =
      "DPS_v" + versao + ".xsd";
  s.EnviarEvento = "pedRegEvento_v" + versao + ".xsd";
}

// Joins the folder with the version: "schemas" and 1.01 give "schemas/nacional_v1.01/". The slash
// is added when it is missing, and an empty setting leaves a relative path.
std::string TRAVeZAZaProviderPadraoNacional::GetSchemaPath() {
  std::string p = Trim(RAVeZAZa().Configuracoes().Arquivos().PathSchemas());
  if (!p.empty() && p.back() != '/') p += '/';
  return p + "nacional_v" + VersaoNFSeToStr(RAVeZAZa().Configuracoes().Geral().Versao()) + "/";
}

namespace {
// One row ties a regime to its code in the XML and to the text shown to the operator.
struct TRegime {
  TnfseRegimeEspecialTributacao Valor;
  const char* Codigo;
  const char* Descricao;
};
using R_ = TnfseRegimeEspecialTributacao;
// The three functions below search this table, so a regime added here is known to all of them at
// once. Codes and values must stay unique, because the first match is the one returned.
constexpr TRegime kRegimes[] = {
    {R_::retNenhum, "0", "0 - Nenhum"},
    {R_::retCooperativa, "1", "1 - Cooperativa"},
    {R_::retEstimativa, "2", "2 - Estimativa"},
    {R_::retMicroempresaMunicipal, "3", "3 - Microempresa Municipal"},
    {R_::retNotarioRegistrador, "4", "4 - Notário ou Registrador"},
    {R_::retISSQNAutonomos, "5", "5 - Profissional Autônomo"},
    {R_::retSociedadeProfissionais, "6", "6 - Sociedade de Profissionais"},
};
}  // namespace

// A regime without a row gives an empty code, not the "0" of retNenhum.
std::string TRAVeZAZaProviderPadraoNacional::RegimeEspecialTributacaoToStr(
    TnfseRegimeEspecialTributacao t) {
  for (const TRegime& r : kRegimes)
    if (r.Valor == t) return r.Codigo;
  return "";
}

// An unknown code returns retNenhum too, so ok is the only way to tell it from a real "0". Code
// "9", for example, gives retNenhum with ok false.
TnfseRegimeEspecialTributacao TRAVeZAZaProviderPadraoNacional::StrToRegimeEspecialTributacao(
    bool& ok, const std::string& s) {
  for (const TRegime& r : kRegimes)
    if (s == r.Codigo) {
      ok = true;
      return r.Valor;
    }
  ok = false;
  return R_::retNenhum;
}

std::string TRAVeZAZaProviderPadraoNacional::RegimeEspecialTributacaoDescricao(
    TnfseRegimeEspecialTributacao t) {
  for (const TRegime& r : kRegimes)
    if (r.Valor == t) return r.Descricao;
  return "";
}

// --- factories -------------------------------------------------------------------------------

std::unique_ptr<TNFSeWClass> TRAVeZAZaProviderPadraoNacional::InstanciarEscritorXml(TNFSe& aNFSe) {
  // shared_from_this gives the writer shared ownership of the provider, which requires that the
  // provider itself is held by a shared_ptr. The note is passed by reference and must outlive the
  // writer.
  return std::make_unique<TNFSeW_PadraoNacional>(shared_from_this(), aNFSe);
}

std::unique_ptr<TNFSeRClass> TRAVeZAZaProviderPadraoNacional::InstanciarLeitorXml(TNFSe& aNFSe) {
  // The same ownership rule as for the writer; the reader fills the caller's note in place.
  return std::make_unique<TNFSeR_PadraoNacional>(shared_from_this(), aNFSe);
}

std::unique_ptr<TRAZeROVaZWebservice> TRAVeZAZaProviderPadraoNacional::InstanciarClienteWebService(
    TMetodo AMetodo) {
  // An empty URL stops here with a message for the environment in use, before any client exists.
  // Otherwise the path and verb left by Obter or ValidarEnvioXsd are fixed into the client, so it
  // serves that one request.
  std::string url = ObterUrlServico(AMetodo);
  if (url.empty()) {
    if (ConfigGeral().Ambiente == TZUZaTipoAmbiente::taProducao)
      throw EZEVaVArException(
          "Não informado a URL de Produção, favor entrar em contato com a Prefeitura ou "
          "Provedor.");
    throw EZEVaVArException(
        "Não informado a URL de Homologação, favor entrar em contato com a Prefeitura ou "
        "Provedor.");
  }
  return std::make_unique<TRAZeROVaZWebservicePadraoNacional>(&RAVeZAZa(), AMetodo, url + FpPath,
                                                              FpMethod, "application/json");
}

void TRAVeZAZaProviderPadraoNacional::ValidarEnvioXsd(TNFSeWebserviceResponse& Response,
                                                      TMetodo aMetodo) {
  // The other operations are GETs whose request is a path, with no XML to validate or wrap.
  if (aMetodo != TMetodo::tmGerar && aMetodo != TMetodo::tmEnviarEvento) return;
  // The base must see the plain XML, so this comes before the text is replaced by JSON. With
  // errors the request stays as XML, which keeps it readable next to the messages.
  TRAVeZAZaProviderProprio::ValidarEnvioXsd(Response, aMetodo);
  if (Response.Erros.Count() > 0) return;
  // The order is fixed by the format: the XML is stripped of its declaration and line breaks, then
  // compressed, and the binary result is encoded as Base64 so that it fits in a JSON string.
  std::string dados =
      CodificarBase64(CompactarGZip(SemQuebras(SemDeclaracao(Response.ArquivoEnvio))));
  if (aMetodo == TMetodo::tmGerar) {
    Response.ArquivoEnvio = "{\"dpsXmlGZipB64\":\"" + dados + "\"}";
    FpPath = "/nfse";
  } else {
    Response.ArquivoEnvio = "{\"pedidoRegistroEventoXmlGZipB64\":\"" + dados + "\"}";
    // An event is posted under the note it belongs to. The XML is packed by now, so the key comes
    // from FpChave, which MontarPedidoEnviarEvento set.
    FpPath = "/nfse/" + Segmento(FpChave) + "/eventos";
  }
  FpMethod = "POST";
}

// --- shared pieces ---------------------------------------------------------------------------

void TRAVeZAZaProviderPadraoNacional::ProcessarMensagensErros(const json& AJson,
                                                              TNFSeWebserviceResponse& R,
                                                              const std::string& ALista) {
  // Adds one message. The members may be capitalised or not; the lower-case names are tried as a
  // set when "Codigo" gives nothing. An item without a code under either name is ignored.
  auto item = [&R](const json& o) {
    if (!o.is_object()) return;
    std::string cod = Str(o, "Codigo"), desc = Str(o, "Descricao"), corr = Str(o, "Complemento");
    if (cod.empty()) {
      cod = Str(o, "codigo");
      desc = Str(o, "descricao");
      corr = Str(o, "complemento");
    }
    if (!cod.empty()) R.Erros.Adicionar(cod, desc, corr);
  };
  if (!AJson.is_object()) return;
  // Two places may hold messages: the list named by the caller ("erros" or "Erros", as the lookup
  // is case sensitive) and "erro". Both are read when present, and either may be an array or a
  // single object.
  for (const std::string& nome : {ALista, std::string("erro")}) {
    auto it = AJson.find(nome);
    if (it == AJson.end()) continue;
    if (it->is_array())
      for (const json& o : *it) item(o);
    else
      item(*it);
    // Ends the loop when the caller's own list is "erro", which would otherwise be read twice and
    // give doubled messages.
    if (nome == "erro") break;
  }
}

// A GET has no body, so the path also serves as the request text of the response object. FpPath
// and FpMethod are replaced together; a verb left from an earlier POST would send the query
// wrongly.
void TRAVeZAZaProviderPadraoNacional::Obter(TNFSeWebserviceResponse& R, const std::string& APath) {
  FpPath = APath;
  FpMethod = "GET";
  R.ArquivoEnvio = APath;
}

// Builds the public link from a key. Both environments' addresses go into the parameters, and
// Ambiente, 0 for production and 1 otherwise, picks one. The key comes as an argument because the
// note may be blank, as when AnalisarRetornoEmite has a key before it has read the document.
std::string TRAVeZAZaProviderPadraoNacional::LinkDaChave(const TNFSe& ANFSe,
                                                         const std::string& AChave) {
  if (AChave.empty()) return "";
  TLinkNFSeParam p;
  p.Ambiente = ConfigGeral().Ambiente == TZUZaTipoAmbiente::taProducao ? 0 : 1;
  p.ProLinkURL = ConfigWebServices().Producao.LinkURL;
  p.HomLinkURL = ConfigWebServices().Homologacao.LinkURL;
  p.ChaveAcesso = AChave;
  return ANFSe.LinkNFSe(&p);
}

// Reads an NFS-e into the component and returns the note, or null when the document is of another
// kind or has no DPS number. The number is needed to find the note that was sent, so that the
// answer completes that note. The returned pointer refers to a note of the component, not to one
// the caller owns.
TNotaFiscal* TRAVeZAZaProviderPadraoNacional::CarregarNFSe(TNFSeWebserviceResponse& R,
                                                           const std::string& AXml) {
  TZUZaXmlDocument doc;
  doc.LoadFromXml(AXml);
  No raiz = doc.Root();
  if (!raiz || raiz->LocalName() != "NFSe") return nullptr;
  // Filho accepts null, so one missing level leaves inf null, and the single test on nDPS covers
  // the whole chain.
  No inf = Filho(Filho(Filho(raiz, "infNFSe"), "DPS"), "infDPS");
  No nDPS = Filho(inf, "nDPS");
  if (!nDPS) return nullptr;
  TNotaFiscal* nota = RAVeZAZa().NotasFiscais().FindByRps(Trim(nDPS->Content()));
  TNotaFiscal& n = CarregarXmlNfse(R, nota, raiz->OuterXml());
  // The access key and the public link of the note.
  const std::string& id = n.NFSe().infNFSe.ID;
  // The Id is "NFS" followed by the key, so the first three characters are dropped. A shorter Id
  // gives an empty key, and LinkDaChave then gives an empty link.
  n.NFSe().ChaveAcesso = id.size() > 3 ? id.substr(3) : "";
  n.NFSe().Link = LinkDaChave(n.NFSe(), n.NFSe().ChaveAcesso);
  GravarXmlNfse(n);
  return &n;
}

// --- emission --------------------------------------------------------------------------------

void TRAVeZAZaProviderPadraoNacional::MontarPedidoEmite(TNFSeEmiteResponse& R) {
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  // No notes and too many notes are separate errors; either one ends the method before any DPS is
  // prepared or signed.
  if (notas.Count() == 0) R.Erros.Adicionar("X002", X002);
  if (R.MaxRps < notas.Count()) R.Erros.Adicionar("X003", X003(R.MaxRps, notas.Count(), "DPS"));
  if (R.Erros.Count() > 0) return;
  // Batches and single sending have separate signing flags. With the settings of
  // DefinirConfiguracao, meUnitario and RpsGerarNFSe, the DPS is signed.
  const bool lote =
      R.ModoEnvio == TmodoEnvio::meLoteAssincrono || R.ModoEnvio == TmodoEnvio::meLoteSincrono;
  const bool assinar = (ConfigAssinar().Rps && lote) ||
                       (ConfigAssinar().RpsGerarNFSe && R.ModoEnvio == TmodoEnvio::meUnitario);
  std::string envio;
  // The declaration is removed from each DPS because XML allows it just at the start of a text;
  // joined as they are, a second one would make the result malformed.
  for (TNotaFiscal& n : notas) envio += SemDeclaracao(PrepararRps(n, assinar, PrefixoTS));
  R.ArquivoEnvio = envio;
}

// Reads the answer to an emission: messages first, then the reply's own data, then the issued
// note. The order lets a refusal keep its messages and its DPS identifier even though no document
// comes with it.
void TRAVeZAZaProviderPadraoNacional::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  AnalisarJson(R, [&](const json& j) {
    ProcessarMensagensErros(j, R, "erros");
    R.Sucesso = R.Erros.Count() == 0;
    R.Data = DataIso(Str(j, "dataHoraProcessamento"));
    R.idNota = Str(j, "idDPS");
    std::string chave = Str(j, "chaveAcesso");
    // Set from the key before the document is opened, so the reply has its link even when
    // CarregarNFSe returns null below.
    R.Link = LinkDaChave(TNFSe(), chave);
    std::string xml = Documento(j, "nfseXmlGZipB64");
    if (xml.empty()) {
      // A refusal already says why there is no note.
      if (R.Erros.Count() == 0) R.Erros.Adicionar("X203", X203);
      return;
    }
    TNotaFiscal* n = CarregarNFSe(R, xml);
    // Without a note there is nothing to summarise; the data taken from the JSON stays in R.
    if (!n) return;
    // The reply's key is the note's access key; its link is the public query page of that key.
    if (!chave.empty()) {
      n->NFSe().ChaveAcesso = chave;
      n->NFSe().Link = R.Link;
    }
    // Matters when the reply had no key: the link then comes from the Id inside the document, set
    // by CarregarNFSe.
    R.Link = n->NFSe().Link;
    R.NumeroNota = n->NFSe().Numero;
    TNFSeResumoCollectionItem& res = R.Resumos.New();
    res.NumeroNota = n->NFSe().Numero;
    res.ChaveDFe = n->NFSe().ChaveAcesso;
    res.Link = n->NFSe().Link;
    res.NumeroRps = n->NFSe().IdentificacaoRps.Numero;
    res.SerieRps = n->NFSe().IdentificacaoRps.Serie;
    res.Data = R.Data;
  });
}

// --- queries of a note -----------------------------------------------------------------------

void TRAVeZAZaProviderPadraoNacional::MontarPedidoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& R) {
  // NumeroRps carries the whole DPS identifier here, not a plain number.
  const std::string id = Trim(R.NumeroRps);
  if (id.empty()) {
    R.Erros.Adicionar("X126", X126);
    return;
  }
  // The prefix is tested first, which guarantees the three characters that substr skips; on a text
  // shorter than that it would raise. A valid identifier has 45 characters, "DPS" and 42 digits.
  if (id.rfind("DPS", 0) != 0 || !Digitos(id.substr(3), 42)) {
    R.Erros.Adicionar("X127", X127);
    return;
  }
  Obter(R, "/dps/" + Segmento(id));
}

void TRAVeZAZaProviderPadraoNacional::AnalisarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& R) {
  // This reply gives the access key and no document, so nothing is loaded into the component. The
  // key left in idNota is what a query by key needs.
  AnalisarJson(R, [&](const json& j) {
    ProcessarMensagensErros(j, R, "erros");
    R.Sucesso = R.Erros.Count() == 0;
    R.Data = DataIso(Str(j, "dataHoraProcessamento"));
    R.idNota = Str(j, "chaveAcesso");
  });
}

void TRAVeZAZaProviderPadraoNacional::MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  const std::string chave = Trim(R.InfConsultaNFSe.NumeroIniNFSe);
  if (chave.empty()) {
    R.Erros.Adicionar("X118", X118);
    return;
  }
  if (!ChaveValida(chave)) {
    R.Erros.Adicionar("X119", X119);
    return;
  }
  R.Metodo = TMetodo::tmConsultarNFSe;
  // The same key leads to two resources: the PDF under danfse or the JSON with the XML under nfse.
  // AnalisarRetornoConsultaNFSe tests the same tpRetorno, so it must not change between request
  // and reply.
  Obter(R, (R.InfConsultaNFSe.tpRetorno == TtpRetorno::trPDF ? "/danfse/" : "/nfse/") +
               Segmento(chave));
}

void TRAVeZAZaProviderPadraoNacional::AnalisarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& R) {
  if (R.ArquivoRetorno.empty()) {
    R.Erros.Adicionar("X201", X201);
    return;
  }
  if (R.InfConsultaNFSe.tpRetorno == TtpRetorno::trPDF) {
    // The PDF comes as raw bytes, not inside JSON, so it is recognised by its first four
    // characters and must not reach the JSON parser.
    if (R.ArquivoRetorno.rfind("%PDF", 0) == 0) {
      GravarPdfNfse(Trim(R.InfConsultaNFSe.NumeroIniNFSe), R.ArquivoRetorno);
      R.Sucesso = true;
      return;
    }
    // Not a PDF: the server's error list, or nothing usable.
    AnalisarJson(R, [&](const json& j) { ProcessarMensagensErros(j, R, "erros"); });
    // Covers a reply such as an empty object, which parses and lists no error; without this line
    // the query would fail with no message.
    if (R.Erros.Count() == 0) R.Erros.Adicionar("X203", X203);
    return;
  }
  AnalisarJson(R, [&](const json& j) {
    ProcessarMensagensErros(j, R, "erros");
    R.Sucesso = R.Erros.Count() == 0;
    R.Data = DataIso(Str(j, "dataHoraProcessamento"));
    std::string xml = Documento(j, "nfseXmlGZipB64");
    if (xml.empty()) {
      // A refusal already says why there is no note.
      if (R.Erros.Count() == 0) R.Erros.Adicionar("X203", X203);
      return;
    }
    CarregarNFSe(R, xml);
  });
}

// --- events ----------------------------------------------------------------------------------

void TRAVeZAZaProviderPadraoNacional::MontarPedidoEnviarEvento(TNFSeEnviarEventoResponse& R) {
  // A reference to the caller's record: the trimmed key and the composed ID are written back into
  // it.
  TpedRegEvento& e = R.InfEvento.pedRegEvento;
  e.chNFSe = Trim(e.chNFSe);
  if (e.chNFSe.empty())
    R.Erros.Adicionar("X004", X004);
  else if (!ChaveValida(e.chNFSe))
    R.Erros.Adicionar("X119", X119);
  if (R.Erros.Count() > 0) return;

  const TConfiguracoesNFSe& c = RAVeZAZa().Configuracoes();
  // The author's document as digits, whatever mask the settings hold.
  std::string autor = SomenteNumeros(c.Geral().Emitente.CNPJ);
  // A CNPJ has 14 digits and a CPF 11, so anything above 11 is written as a CNPJ. Removing the
  // mask first is what makes the count valid.
  std::string tagAutor = autor.size() > 11 ? "CNPJAutor" : "CPFAutor";
  std::string codigo = TpEventoNFSeToStr(e.tpEvento);
  std::string numerico = SomenteNumeros(codigo);
  // The identifier is the key of 50 digits, the digits of the event type and the sequence number
  // in three digits: for e101101 and number 1 it ends in 101101001, 59 digits in all.
  // AnalisarEvento relies on the same positions to find the type.
  e.ID = e.chNFSe + numerico + Tres(e.nPedRegEvento);

  std::string detalhe;
  switch (e.tpEvento) {
    case TtpEvento::teCancelamento:
    case TtpEvento::teAnaliseParaCancelamento:
      detalhe = Tag("cMotivo", std::to_string(e.cMotivo)) + Tag("xMotivo", e.xMotivo);
      break;
    case TtpEvento::teCancelamentoSubstituicao: {
      // The substitution's reason codes have two digits ("01").
      char buf[16];
      // Reason 1 becomes "01". The free text is optional for this type and its element is left out
      // when empty, unlike in the cancellation above, which writes it always.
      std::snprintf(buf, sizeof buf, "%02d", e.cMotivo);
      detalhe = Tag("cMotivo", buf) + (e.xMotivo.empty() ? "" : Tag("xMotivo", e.xMotivo)) +
                Tag("chSubstituta", e.chSubstituta);
      break;
    }
    case TtpEvento::teRejeicaoPrestador:
    case TtpEvento::teRejeicaoTomador:
    case TtpEvento::teRejeicaoIntermediario:
      // Rejections carry the same two elements as a cancellation, but inside a group of their own.
      detalhe = "<infRej>" + Tag("cMotivo", std::to_string(e.cMotivo)) + Tag("xMotivo", e.xMotivo) +
                "</infRej>";
      break;
    // Other types have no detail: their element holds just the description.
    default:
      break;
  }
  // Without an environment in the record, the component's.
  int tpAmb = e.tpAmb != 0 ? e.tpAmb : c.WebServices().AmbienteCodigo();
  // The time is written with the offset of the issuer's state, as the schema's date type asks for
  // a zone.
  std::string dh = DataHoraComFusoDaSiglaUF(c.Geral().xUF(), e.dhEvento);
  // The elements stand in the order of the layout, which the schema check enforces, so a new one
  // cannot go just anywhere. Values pass through Tag or EscaparXml; detalhe is already markup and
  // is joined as it is.
  std::string xml = "<pedRegEvento xmlns=\"" + EscaparXml(ConfigMsgDados().EnviarEvento.xmlns) +
                    "\" versao=\"" + EscaparXml(ConfigWebServices().VersaoAtrib) +
                    "\"><infPedReg Id=\"PRE" + EscaparXml(e.ID) + "\">" +
                    Tag("tpAmb", std::to_string(tpAmb)) + Tag("verAplic", e.verAplic) +
                    Tag("dhEvento", dh) + Tag(tagAutor, autor) + Tag("chNFSe", e.chNFSe) +
                    Tag("nPedRegEvento", Tres(e.nPedRegEvento)) + "<" + codigo + ">" +
                    Tag("xDesc", TpEventoNFSeDescricao(e.tpEvento)) + detalhe + "</" + codigo +
                    "></infPedReg></pedRegEvento>";
  R.ArquivoEnvio = AjustarQuebraDeLinha(ConverterXmlParaUtf8(xml), "");
  // ValidarEnvioXsd runs later and receives only the response base class, so the key it needs for
  // the path is kept in the provider.
  FpChave = e.chNFSe;
  // Saved here, the file holds the event as XML; after ValidarEnvioXsd ArquivoEnvio is the JSON
  // with the packed text.
  GravarXmlEvento(e.ID + "-pedRegEvento", R.ArquivoEnvio);
}

// Reads the event inside a reply. Sending and querying an event return the same members, so both
// Analisar methods end here.
void TRAVeZAZaProviderPadraoNacional::AnalisarEvento(TNFSeWebserviceResponse& R) {
  AnalisarJson(R, [&](const json& j) {
    ProcessarMensagensErros(j, R, "erros");
    R.Sucesso = R.Erros.Count() == 0;
    R.Data = DataIso(Str(j, "dataHoraProcessamento"));
    // No such member means there is no event to read, and the messages already say what there is
    // to say. A member that is present but empty is an error of its own, X211.
    if (!j.contains("eventoXmlGZipB64")) return;
    std::string xml = Documento(j, "eventoXmlGZipB64");
    if (xml.empty()) {
      R.Erros.Adicionar("X211", X211);
      return;
    }
    TZUZaXmlDocument doc;
    doc.LoadFromXml(xml);
    No inf = Filho(doc.Root(), "infEvento");
    if (!inf) {
      R.Erros.Adicionar("X211", X211);
      return;
    }
    const TZUZaXmlAttribute* a = inf->Attributes().Items("Id");
    // The letters of the Id are dropped, leaving key, type code and sequence number as one run of
    // digits.
    R.idEvento = SomenteNumeros(a ? a->Content() : "");
    R.nSeqEvento = static_cast<int>(LerNumeroInteiro(Texto(inf, "nSeqEvento"), false).value_or(0));
    // The moment recorded in the event replaces the time of the reply stored above.
    R.Data = ConteudoNodePorTipo(Filho(inf, "dhProc"), TZUZaTipoCampo::tcDatHor).AsDateTime();
    // The type code is the six digits after the 50 of the key. The length test keeps substr inside
    // the text; a shorter Id gives an empty code.
    std::string cod = R.idEvento.size() >= 56 ? R.idEvento.substr(50, 6) : "";
    R.tpEvento = TtpEvento::teCancelamento;
    // Goes through the enumeration by value, which requires the types to be consecutive from 0
    // with teNenhum after them. A type declared after teNenhum would not be found.
    for (int i = 0; i < static_cast<int>(TtpEvento::teNenhum); ++i) {
      TtpEvento t = static_cast<TtpEvento>(i);
      if (CodigoNumerico(t) == cod) R.tpEvento = t;
    }
    // The key comes from the request kept inside the event, so it is known even when the caller
    // did not supply one.
    R.idNota = Texto(Filho(Filho(inf, "pedRegEvento"), "infPedReg"), "chNFSe");
    GravarXmlEvento(R.idEvento + "-procEveNFSe", xml);
  });
}

void TRAVeZAZaProviderPadraoNacional::AnalisarRetornoEnviarEvento(TNFSeEnviarEventoResponse& R) {
  AnalisarEvento(R);
}

void TRAVeZAZaProviderPadraoNacional::AnalisarRetornoConsultarEvento(
    TNFSeConsultarEventoResponse& R) {
  AnalisarEvento(R);
}

void TRAVeZAZaProviderPadraoNacional::MontarPedidoConsultarEvento(TNFSeConsultarEventoResponse& R) {
  // The checks form one chain, so at most one of these errors is reported. A sequence number of 0
  // is accepted and means that none was given.
  const std::string chave = Trim(R.ChaveNFSe);
  if (chave.empty())
    R.Erros.Adicionar("X118", X118);
  else if (!ChaveValida(chave))
    R.Erros.Adicionar("X119", X119);
  else if (R.nSeqEvento < 0 || R.nSeqEvento > 999)
    R.Erros.Adicionar("X134", X134);
  if (R.Erros.Count() > 0) return;
  // The path grows with what is known: the key alone asks for the events of the note, a type
  // narrows it, and a number narrows it to one event, as in eventos/101101/001.
  std::string p = "/nfse/" + Segmento(chave) + "/eventos";
  if (R.nSeqEvento != 0)
    p += "/" + CodigoNumerico(R.tpEvento) + "/" + Tres(R.nSeqEvento);
  else if (R.tpEvento != TtpEvento::teNenhum)
    p += "/" + CodigoNumerico(R.tpEvento);
  Obter(R, p);
}

// --- DF-e ------------------------------------------------------------------------------------

void TRAVeZAZaProviderPadraoNacional::MontarPedidoConsultarDFe(TNFSeConsultarDFeResponse& R) {
  const std::string chave = Trim(R.ChaveNFSe);
  // A key takes precedence: when there is one, NSU is not looked at. Without it the query goes by
  // NSU, where 0 is a valid value.
  if (!chave.empty()) {
    if (!ChaveValida(chave)) {
      R.Erros.Adicionar("X119", X119);
      return;
    }
    Obter(R, "/NFSe/" + Segmento(chave) + "/Eventos");
    return;
  }
  if (R.NSU < 0) {
    R.Erros.Adicionar("X135", X135);
    return;
  }
  Obter(R, "/DFe/" + std::to_string(R.NSU));
}

void TRAVeZAZaProviderPadraoNacional::AnalisarRetornoConsultarDFe(TNFSeConsultarDFeResponse& R) {
  AnalisarJson(R, [&](const json& j) {
    // This service capitalises its member names, and the lookups are case sensitive, so "Erros"
    // and "erros" are not interchangeable between the methods.
    ProcessarMensagensErros(j, R, "Erros");
    R.Sucesso = R.Erros.Count() == 0;
    R.Data = DataIso(Str(j, "DataHoraProcessamento"));
    R.Situacao = Str(j, "StatusProcessamento");
    // Any other status means there are no documents to read; the caller finds it in Situacao, with
    // no error added here.
    if (R.Situacao != "DOCUMENTOS_LOCALIZADOS") return;
    auto lote = j.find("LoteDFe");
    if (lote == j.end() || !lote->is_array()) return;
    for (const json& d : *lote) {
      // The summary is added before the document is unpacked, so each item reached is listed,
      // whatever its type.
      TNFSeResumoCollectionItem& res = R.Resumos.New();
      // Str accepts the NSU as number or text; one that cannot be read as an integer becomes 0.
      res.NSU = static_cast<int>(LerNumeroInteiro(Str(d, "NSU"), false).value_or(0));
      res.ChaveDFe = Str(d, "ChaveAcesso");
      res.TipoDoc = Str(d, "TipoDocumento");
      std::string xml = Documento(d, "ArquivoXml");
      if (xml.empty()) {
        R.Erros.Adicionar("X203", X203);
        return;
      }
      // Other documents, such as events, stay as summaries; only notes are loaded into the
      // component.
      if (res.TipoDoc != "NFSE") continue;
      // A try of its own, so that one note that cannot be read adds an error and the loop goes on.
      // Left to AnalisarJson, the exception would end the reading of the batch.
      try {
        CarregarNFSe(R, xml);
      } catch (const std::exception& e) {
        R.Erros.Adicionar("X999", std::string("Erro de Conexão: ") + e.what());
      }
    }
  });
}

// --- municipal parameters --------------------------------------------------------------------

void TRAVeZAZaProviderPadraoNacional::MontarPedidoConsultarParam(TNFSeConsultarParamResponse& R) {
  const std::string cidade = std::to_string(R.CodigoMunicipio);
  // A negative or short code fails here: the minus sign is not a digit, and the length has to be
  // exactly 7.
  if (!Digitos(cidade, 7)) {
    R.Erros.Adicionar("X132", X132);
    return;
  }
  const TParamMunic t = R.tpParamMunic;
  // These two flags say which parts the path of each query needs, and so which inputs are checked.
  // A missing service code is no error for pmConvenio, for example, since its path does not
  // contain one.
  const bool usaServico = t == TParamMunic::pmAliquota || t == TParamMunic::pmHistoricoAliquota ||
                          t == TParamMunic::pmRegimesEspeciais;
  const bool usaCompetencia = t == TParamMunic::pmAliquota ||
                              t == TParamMunic::pmRegimesEspeciais ||
                              t == TParamMunic::pmRetencoes || t == TParamMunic::pmBeneficios;
  std::string d = SomenteNumeros(R.CodigoServico);
  // From here on the errors add up, so the operator sees the missing service, benefit and period
  // at once.
  if (usaServico && d.size() != 9) R.Erros.Adicionar("X130", X130);
  const std::string b = Trim(R.NumeroBeneficio);
  if (t == TParamMunic::pmBeneficios && !Digitos(b, 14)) R.Erros.Adicionar("X131", X131);
  if (usaCompetencia && R.Competencia.IsZero()) R.Erros.Adicionar("X133", X133);
  if (R.Erros.Count() > 0) return;

  // The service code goes into the path with dots: 010101001 becomes 01.01.01.001. The nine digits
  // checked above are what keeps the substr calls within the text.
  std::string S = usaServico ? d.substr(0, 2) + "." + d.substr(2, 2) + "." + d.substr(4, 2) + "." +
                                   d.substr(6, 3)
                             : "";
  std::string C;
  if (usaCompetencia) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", R.Competencia.Month(), R.Competencia.Day(),
                  R.Competencia.Year());
    C = buf;
  }
  std::string cauda;
  switch (t) {
    case TParamMunic::pmAliquota:
      cauda = "/" + S + "/" + C + "/aliquota";
      break;
    case TParamMunic::pmHistoricoAliquota:
      cauda = "/" + S + "/historicoaliquotas";
      break;
    case TParamMunic::pmConvenio:
      cauda = "/convenio";
      break;
    case TParamMunic::pmRegimesEspeciais:
      cauda = "/" + S + "/" + C + "/regimes_especiais";
      break;
    case TParamMunic::pmRetencoes:
      cauda = "/" + C + "/retencoes";
      break;
    case TParamMunic::pmBeneficios:
      // The benefit number was checked to be 14 digits, so the encoding leaves it unchanged.
      cauda = "/" + Segmento(b) + "/" + C + "/beneficio";
      break;
  }
  Obter(R, "/parametros_municipais/" + cidade + cauda);
}

// Turns the reply into lines of "label: value" for the operator. The groups aliquotas,
// parametrosConvenio and retencoes are each optional and are listed when present, so the method
// does not look at which query was made.
void TRAVeZAZaProviderPadraoNacional::AnalisarRetornoConsultarParam(
    TNFSeConsultarParamResponse& R) {
  AnalisarJson(R, [&](const json& j) {
    ProcessarMensagensErros(j, R, "Erros");
    R.Sucesso = R.Erros.Count() == 0;
    // This reply is read day first, unlike the ISO dates of the others. A text of another shape
    // raises, and AnalisarJson reports it before any parameter is listed.
    R.Data = DataDMA(Str(j, "dataHoraProcessamento"));
    std::vector<std::string>& p = R.Parametros;
    // A response object used for a second query would otherwise keep the lines of the first.
    p.clear();
    p.push_back("Mensagem: " + Str(j, "mensagem"));
    // Returns a pointer into the parsed reply, or null when the member is missing or is no object.
    // It is valid while that JSON lives, that is, within this analysis.
    auto objeto = [](const json& o, const char* nome) -> const json* {
      if (!o.is_object()) return nullptr;
      auto it = o.find(nome);
      return it != o.end() && it->is_object() ? &*it : nullptr;
    };
    // Returns copies of the elements, and an empty list when the member is missing or is no array,
    // so the loops below need no test of their own.
    auto lista = [](const json& o, const std::string& nome) -> std::vector<json> {
      if (!o.is_object()) return {};
      auto it = o.find(nome);
      if (it == o.end() || !it->is_array()) return {};
      return std::vector<json>(it->begin(), it->end());
    };
    // Lists the validity periods of an item. An item without "hist" adds no line.
    auto historico = [&](const json& o) {
      for (const json& h : lista(o, "hist")) {
        p.push_back("Data Inicial: " + DataTexto(Str(h, "dtIni")));
        p.push_back("Data Final: " + DataTexto(Str(h, "dtFim")));
      }
    };
    if (const json* a = objeto(j, "aliquotas")) {
      std::string d = SomenteNumeros(R.CodigoServico);
      // The rates are keyed by the service code with dots, the form MontarPedidoConsultarParam
      // puts in the path. A code without nine digits is looked up as the caller gave it.
      std::string s = d.size() == 9 ? d.substr(0, 2) + "." + d.substr(2, 2) + "." + d.substr(4, 2) +
                                          "." + d.substr(6, 3)
                                    : R.CodigoServico;
      for (const json& i : lista(*a, s)) {
        p.push_back("Alíquota: " + Str(i, "aliq"));
        p.push_back("Data Inicial: " + DataTexto(Str(i, "dtIni")));
      }
    }
    if (const json* c = objeto(j, "parametrosConvenio")) {
      p.push_back("Aderente ao Ambiente Nacional: " + Str(*c, "aderenteAmbienteNacional"));
      p.push_back("Aderente ao Emissor Nacional: " + Str(*c, "aderenteEmissorNacional"));
      p.push_back("Aderente ao MAN: " + Str(*c, "aderenteMAN"));
      p.push_back("orig Cad: " + Str(*c, "origCad"));
      p.push_back("Permite Aproveitameto de Créditos: " +
                  Str(*c, "permiteAproveitametoDeCreditos"));
    }
    if (const json* r = objeto(j, "retencoes")) {
      if (const json* a6 = objeto(*r, "art6")) {
        p.push_back("Habilitado: " + Str(*a6, "habilitado"));
        historico(*a6);
      }
      if (const json* m = objeto(*r, "retMun")) {
        p.push_back("Descrição: " + Str(*m, "desc"));
        p.push_back("Data Inicial: " + DataTexto(Str(*m, "dtIni")));
        p.push_back("Data Final: " + DataTexto(Str(*m, "dtFim")));
        for (const json& s : lista(*m, "serv")) {
          p.push_back("Código: " + Str(s, "codigo"));
          historico(s);
        }
        for (const json& s : lista(*m, "respTrib")) {
          p.push_back("Tipo Inscrição: " + Str(s, "tpInsc"));
          p.push_back("Inscrição: " + Str(s, "insc"));
          historico(s);
        }
      }
    }
  });
}

// --- the client ------------------------------------------------------------------------------

std::string TRAZeROVaZWebservicePadraoNacional::Chamar(const std::string& AMSG) {
  // The message is kept as sent before the call. URL, path and verb were fixed when the client was
  // made, so nothing here depends on the operation.
  FPMsgOrig = AMSG;
  return Executar("", AMSG, {}, {});
}

// Defines one operation of the client. The operations differ in name alone: the first argument is
// not used and the message goes to Chamar.
#define NACIONAL_OPERACAO(Nome)                                                                    \
  std::string TRAZeROVaZWebservicePadraoNacional::Nome(const std::string&, const std::string& M) { \
    return Chamar(M);                                                                              \
  }
// An operation declared in the class also needs a line here, or the program does not link.
NACIONAL_OPERACAO(GerarNFSe)
NACIONAL_OPERACAO(ConsultarNFSe)
NACIONAL_OPERACAO(ConsultarNFSePorRps)
NACIONAL_OPERACAO(EnviarEvento)
NACIONAL_OPERACAO(ConsultarEvento)
NACIONAL_OPERACAO(ConsultarDFe)
NACIONAL_OPERACAO(ConsultarParam)
#undef NACIONAL_OPERACAO

std::string TRAZeROVaZWebservicePadraoNacional::ObterConteudoRetorno(
    const std::string& ARetorno, const std::vector<std::string>&) {
  // The reply is handed on whole because there is no envelope to open: the provider reads the JSON
  // or the PDF directly.
  return ARetorno;
}

void TRAZeROVaZWebservicePadraoNacional::RealizarRequisicaoHttp(int& AHttpResultCode,
                                                                int& AInternalErrorCode) {
  try {
    TRAZeROVaZWebserviceRest::RealizarRequisicaoHttp(AHttpResultCode, AInternalErrorCode);
  } catch (const EZEVaVArException&) {
    // A refusal of the service comes as a JSON error list with a 4xx or 5xx status: the
    // provider reads it into the reply's errors. Anything else stays a transport failure.
    int status = HttpClient->HTTPResultCode();
    std::string corpo = Trim(FPRetorno);
    // The exception is swallowed only for a status of 400 or more with a body that starts as a
    // JSON object. A 404 with an error list goes on to the analysis; a 502 with an HTML page, an
    // empty body or a failed connection is raised again unchanged.
    if (status < 400 || corpo.empty() || corpo[0] != '{') throw;
  }
}

void TRAZeROVaZWebservicePadraoNacional::GravarEnvelopeRetorno(const std::string& ARetorno) {
  // Matches the test in AnalisarRetornoConsultaNFSe, which saves the file under the note's key;
  // without it the same bytes would also be saved as a text reply.
  if (ARetorno.rfind("%PDF", 0) == 0) return;  // the provider writes the PDF itself
  TRAZeROVaZWebserviceRest::GravarEnvelopeRetorno(ARetorno);
}

void TRAZeROVaZWebservicePadraoNacional::GravarArquivoRetorno(const std::string& AResultado) {
  if (AResultado.rfind("%PDF", 0) == 0) return;
  TRAZeROVaZWebserviceRest::GravarArquivoRetorno(AResultado);
}

// Hands the manager the function that creates this provider, so that proPadraoNacional can be
// resolved to it. It has to run before that provider is asked for.
void RegistrarProvedorPadraoNacional() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proPadraoNacional, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderPadraoNacional>);
}
