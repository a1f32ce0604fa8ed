/*
 * Reads, edits and writes XML through libxml2, with a tree of C++ wrappers that mirrors the
 * elements, attributes and namespace declarations of an xmlDoc. Loading checks the bytes, parses
 * them into a new xmlDoc and wraps it before the old one is dropped; writing walks the tree
 * directly when it can and otherwise hands over to libxml2. Wrapper and XML must change together:
 * an element's wrapper frees its XML unless FFreeXml is false, which means an owner above frees
 * it. Elements created but not yet attached sit in a list of the document, which detaches them
 * when it is destroyed.
 */
#include "dfe/xml/ZUZaXmlDocument.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "dfe/xml/ZUZaXmlTexto.h"
#include "platform/NomeArquivo.h"
#include "platform/TextFile.h"

namespace {

// The pointer borrows the text of s, so it is valid just as long as that string; libxml2 takes the
// text up to its first NUL.
const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }
std::string S(const xmlChar* s) {
  return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

std::string SLivre(xmlChar* s) {  // takes and frees a libxml2-allocated text
  std::string r = S(s);
  if (s) xmlFree(s);
  return r;
}

void IniciarLibXml() {
  // xmlInitParser sets up global state, so call_once keeps threads that start together from
  // running it twice.
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

std::string UltimoErro(const char* padrao) {
  const xmlError* e = xmlGetLastError();
  if (e && e->message) return Trim(e->message);
  return padrao;
}

// Called when the parser meets a DOCTYPE: the fiscal documents never carry one, and refusing it
// rules out external entities and entity expansion at once.
void RecusarDTD(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  // The mark outlives the stopped parser, so LerDocumentoXmlSeguro can tell a refused DOCTYPE from
  // text that is merely malformed.
  ctxt->_private = reinterpret_cast<void*>(1);
  xmlStopParser(ctxt);
}

bool TemDeclaracaoDeCodificacao(std::string_view t) {
  // The word "encoding" counts only before the first "?>", so the same word further down in the
  // document is not taken for a declaration.
  if (t.substr(0, 5) != "<?xml") return false;
  auto fim = t.find("?>");
  return fim != std::string_view::npos &&
         t.substr(0, fim).find("encoding") != std::string_view::npos;
}

// Removes every use of a namespace declaration below an element before it is freed.
void EsquecerNamespace(xmlNodePtr n, xmlNsPtr ns) {
  // Walks n and its following siblings and recurses into their children, so the caller passes the
  // first child and the whole subtree is covered.
  for (; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    if (n->ns == ns) n->ns = nullptr;
    for (xmlAttrPtr a = n->properties; a; a = a->next)
      if (a->ns == ns) a->ns = nullptr;
    EsquecerNamespace(n->children, ns);
  }
}

void GravarArquivo(const std::string& caminho, const std::string& bytes) {
  namespace fs = std::filesystem;
  // The bytes go to a neighbouring file that is renamed over the target at the end, so a failed
  // write leaves an earlier file of that name as it was.
  const fs::path tmp = caminho + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (f) {
      f << bytes;
      // Closing flushes the buffered bytes, so an error such as a full disk shows in the stream
      // state tested next; a failed opening ends in the same test.
      f.close();
    }
    if (!f) {
      std::error_code ec;
      fs::remove(tmp, ec);
      throw EZUZaXmlException("Não foi possível gravar o arquivo: " + caminho);
    }
  }
  std::error_code ec;
  fs::rename(tmp, caminho, ec);
  if (ec) {
    fs::remove(tmp, ec);
    throw EZUZaXmlException("Não foi possível gravar o arquivo: " + caminho);
  }
}

// The encoding named by the XML declaration at the start of the text; empty without one.
std::string CodificacaoDeclarada(std::string_view t) {
  if (t.substr(0, 3) == "\xEF\xBB\xBF") t.remove_prefix(3);
  if (t.substr(0, 5) != "<?xml") return "";
  auto fim = t.find("?>");
  // When "?>" is missing, fim is npos and the search runs over the whole text.
  std::string_view decl = t.substr(0, fim);
  auto p = decl.find("encoding");
  if (p == std::string_view::npos) return "";
  // Skips the eight letters of "encoding"; blanks around the equals sign and either kind of quote
  // are accepted, as in encoding = 'UTF-8'.
  p += 8;
  while (p < decl.size() &&
         (decl[p] == ' ' || decl[p] == '\t' || decl[p] == '\r' || decl[p] == '\n'))
    ++p;
  if (p >= decl.size() || decl[p] != '=') return "";
  ++p;
  while (p < decl.size() &&
         (decl[p] == ' ' || decl[p] == '\t' || decl[p] == '\r' || decl[p] == '\n'))
    ++p;
  if (p >= decl.size() || (decl[p] != '"' && decl[p] != '\'')) return "";
  auto f = decl.find(decl[p], p + 1);
  // With the closing quote missing, the rest of the declaration is returned as the name, so the
  // caller looks up that text instead of treating the encoding as undeclared.
  if (f == std::string_view::npos) return std::string(decl.substr(p + 1));
  return std::string(decl.substr(p + 1, f - p - 1));
}

}  // namespace

// Checks made on the raw bytes before parsing: a NUL in text without a UTF-16 mark raises with its
// position counted from 1, and so does a declared encoding for which libxml2 has no handler. The
// name is checked even when the bytes are valid UTF-8.
void ConferirBytesXml(std::string_view bytes) {
  // UTF-16 text holds NUL bytes of its own; its declaration and characters are libxml2's to read.
  const bool utf16 = bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF";
  if (!utf16) {
    auto nulo = bytes.find('\0');
    if (nulo != std::string_view::npos)
      throw EZUZaXmlException("Erro ao ler o XML: caractere nulo na posição " +
                              std::to_string(nulo + 1));
  }
  std::string nome = utf16 ? std::string() : CodificacaoDeclarada(bytes);
  if (nome.empty()) return;
  IniciarLibXml();
  xmlCharEncodingHandlerPtr h = xmlFindCharEncodingHandler(nome.c_str());
  if (!h)
    throw EZUZaXmlException("Erro ao ler o XML: codificação não suportada: " +
                            ValorParaMensagem(nome));
  // The lookup may have opened a converter for this name; it served only as a test, so it is
  // closed again.
  xmlCharEncCloseFunc(h);
}

// Returns a parsed document that the caller must free with xmlFreeDoc; every failure raises
// instead of returning null. Load and ImportXml both come through here, so the size limit, the
// byte checks and the DOCTYPE refusal hold for whole documents and for fragments alike.
xmlDocPtr LerDocumentoXmlSeguro(std::string_view bytes) {
  IniciarLibXml();
  // The size is checked before any scan or conversion of the bytes.
  if (bytes.size() > kZUZaXmlTamanhoMaximo)
    throw EZUZaXmlException("Documento XML maior que o tamanho máximo permitido (" +
                            std::to_string(kZUZaXmlTamanhoMaximo >> 20) + " MB)");
  ConferirBytesXml(bytes);
  std::string convertido;
  const char* codificacao = "UTF-8";
  // Valid UTF-8 is parsed as UTF-8 whatever the declaration says. Other bytes follow their
  // declaration if there is one, and are otherwise taken as Windows-1252 and converted.
  if (!UTF8Valido(bytes)) {
    if (TemDeclaracaoDeCodificacao(bytes)) {
      codificacao = nullptr;  // the declaration tells
    } else {
      convertido = Win1252ParaUTF8(bytes);
      // bytes is a view, so convertido is declared outside this block to stay alive until the
      // parse is done.
      bytes = convertido;
    }
  }
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) throw EZUZaXmlException("Erro ao ler o XML: memória insuficiente");
  // Set on this context's own handler table before the parse starts, so that the first DOCTYPE met
  // ends the reading.
  ctxt->sax->internalSubset = RecusarDTD;
  ctxt->_private = nullptr;
  // No network, no DTD loading, no entity substitution, no huge-document relaxation of the
  // parser's depth and size limits.
  const int opcoes = XML_PARSE_NONET | XML_PARSE_NODICT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                    codificacao, opcoes);
  // The mark and the error text belong to the context, so both are copied out before it is freed.
  const bool dtd = ctxt->_private != nullptr;
  std::string erro;
  if (!dtd && (!doc || !ctxt->wellFormed)) {
    const xmlError* e = &ctxt->lastError;
    erro = e->message ? Trim(e->message) : std::string("documento mal formado");
    if (e->line > 0) erro += " (linha " + std::to_string(e->line) + ")";
  }
  xmlFreeParserCtxt(ctxt);
  if (dtd) {
    if (doc) xmlFreeDoc(doc);
    throw EZUZaXmlException("Erro ao ler o XML: declaração DOCTYPE não é permitida");
  }
  if (!erro.empty()) {
    if (doc) xmlFreeDoc(doc);
    throw EZUZaXmlException("Erro ao ler o XML: " + erro);
  }
  return doc;
}

// Empty text, "0" and a year of 0 give the empty TDateTime; other text that cannot be read raises.
// The format sets just the order of year, month and day, not the separator: with DD/MM/YYYY, both
// 04/05/2023 and 04-05-2023 give 4 May 2023.
TDateTime LerDataHoraXml(const std::string& Texto, const std::string& Formato) {
  const std::string t = Trim(Texto);
  if (t.empty() || t == "0") return TDateTime();
  auto invalido = [&]() -> EZUZaXmlException {
    return EZUZaXmlException("\"" + t + "\" não é uma data válida");
  };
  // Order of the date parts as the format gives them.
  std::string f = Maiusculas(Formato.substr(0, Formato.find(' ')));
  // The first Y, M and D give the positions to sort by: DD/MM/YYYY has D at 0, M at 3 and Y at 6,
  // so the text is read as day, month, year. A format lacking one of them falls back to year,
  // month, day.
  auto py = f.find('Y'), pm = f.find('M'), pd = f.find('D');
  if (py == std::string::npos || pm == std::string::npos || pd == std::string::npos)
    py = 0, pm = 1, pd = 2;
  struct Parte {
    std::size_t pos;
    int* alvo;
    int largura;
  };
  int y = 0, m = 0, d = 0;
  std::vector<Parte> ordem = {{py, &y, 4}, {pm, &m, 2}, {pd, &d, 2}};
  std::sort(ordem.begin(), ordem.end(),
            [](const Parte& a, const Parte& b) { return a.pos < b.pos; });

  std::size_t i = 0;
  // Reads up to max digits from position i of t and moves i past them; finding no digit there
  // raises. All parts below share this one position, so the calls must follow the order of the
  // text.
  auto digitos = [&](std::size_t max) {
    std::size_t ini = i;
    int v = 0;
    while (i < t.size() && i - ini < max && t[i] >= '0' && t[i] <= '9') v = v * 10 + (t[i++] - '0');
    if (i == ini) throw invalido();
    return v;
  };
  std::size_t fimData = t.find_first_of("T ");
  const std::string data = t.substr(0, fimData);
  bool horaCompacta = false;
  // Eight or fourteen digits without separators are cut by fixed widths: 20230504101112 gives
  // 2023, 05, 04 and then, read further down, 10, 11, 12.
  if ((data.size() == 8 || data.size() == 14) && EhNumerico(data)) {
    for (auto& p : ordem) *p.alvo = digitos(static_cast<std::size_t>(p.largura));
    horaCompacta = data.size() == 14;  // YYYYMMDDhhnnss
  } else {
    // Here a part may have from one to four digits, so 4/5/2023 reads like 04/05/2023. The first
    // two parts must be followed by a separator.
    for (std::size_t k = 0; k < ordem.size(); ++k) {
      *ordem[k].alvo = digitos(4);
      if (k < 2) {
        if (i >= t.size() || (t[i] != '-' && t[i] != '/' && t[i] != '.')) throw invalido();
        ++i;
      }
    }
  }
  int hc = 0, nc = 0, sc = 0;
  if (horaCompacta) {
    hc = digitos(2);
    nc = digitos(2);
    sc = digitos(2);
  }
  // Catches leftovers in the date part: in 2023-05-04x the reading stops at position 10 while the
  // part has 11 characters.
  if (i != data.size()) throw invalido();
  // Stands before the validity check, so a zero date such as 0000-00-00 counts as empty instead of
  // raising.
  if (y == 0) return TDateTime();
  if (!TDateTime::IsValidDate(y, m, d) || hc > 23 || nc > 59 || sc > 59) throw invalido();
  TDateTime r = TDateTime::EncodeDate(y, m, d).AddSeconds((hc * 60LL + nc) * 60 + sc);
  if (i < t.size()) {
    ++i;  // "T" or blank
    // Minutes and seconds may be missing and then count as 0. Text after the seconds is not looked
    // at, so 10:11:12-03:00 gives 10:11:12 without any shift by the offset.
    int h = digitos(2), n = 0, s = 0;
    if (i < t.size() && t[i] == ':') {
      ++i;
      n = digitos(2);
    }
    if (i < t.size() && t[i] == ':') {
      ++i;
      s = digitos(2);
    }
    if (h > 23 || n > 59 || s > 59) throw invalido();
    r = r.AddSeconds((h * 60LL + n) * 60 + s);
  }
  return r;
}

// --- attribute and namespace ------------------------------------------------------------------

std::string TZUZaXmlAttribute::Name() const { return S(xmlAttInternal->name); }

void TZUZaXmlAttribute::SetName(const std::string& AName) {
  if (Trim(AName).empty()) throw EZUZaXmlException("O nome do atributo não pode ser vazio.");
  xmlNodeSetName(reinterpret_cast<xmlNodePtr>(xmlAttInternal), X(AName));
}

std::string TZUZaXmlAttribute::Content() const {
  return SLivre(xmlNodeListGetString(xmlAttInternal->doc, xmlAttInternal->children, 1));
}

void TZUZaXmlAttribute::SetContent(const std::string& AContent) {
  // Naming the attribute by its own namespace and name makes libxml2 replace the value inside the
  // existing attribute, so the pointer held by this wrapper stays valid.
  xmlSetNsProp(FParentNode->Internal(), xmlAttInternal->ns, xmlAttInternal->name, X(AContent));
}

std::string TZUZaXmlNamespace::Prefixo() const { return S(xmlNsInternal->prefix); }

void TZUZaXmlNamespace::SetPrefixo(const std::string& APrefixo) {
  // Changed in place, so the declaration keeps its place and every use of it follows.
  if (xmlNsInternal->prefix) xmlFree(const_cast<xmlChar*>(xmlNsInternal->prefix));
  xmlNsInternal->prefix = APrefixo.empty() ? nullptr : xmlStrdup(X(APrefixo));
}

std::string TZUZaXmlNamespace::Content() const { return S(xmlNsInternal->href); }

// As with the prefix, the address is replaced inside the declaration itself, so elements and
// attributes that point at it see the new one without being touched.
void TZUZaXmlNamespace::SetContent(const std::string& AContent) {
  if (Trim(AContent).empty()) throw EZUZaXmlException("Erro Namespace não pode ser vazio ou nulo");
  if (xmlNsInternal->href) xmlFree(const_cast<xmlChar*>(xmlNsInternal->href));
  xmlNsInternal->href = xmlStrdup(X(AContent));
}

// --- lists -------------------------------------------------------------------------------------

void TZUZaXMLNodeList::Remove(const TZUZaXmlNode& Item) {
  // The item is found by its address, not by name or content, so it has to be the very object held
  // in this list. After the deletion the reference passed in is dangling.
  for (int i = 0; i < FItems.Count(); ++i)
    if (&FItems[i] == &Item) {
      FItems.Delete(i);  // the wrapper frees its XML
      return;
    }
  throw EZUZaXmlException("Item não se encontra na lista.");
}

// Returns the first match among the direct children, or null; deeper levels are not searched. The
// pointer belongs to the list and ends with the item.
TZUZaXmlNode* TZUZaXMLNodeList::Find(const std::string& Name) const {
  for (auto& n : FItems)
    if (n.Name() == Name) return const_cast<TZUZaXmlNode*>(&n);
  return nullptr;
}

TZUZaXmlNodeArray TZUZaXMLNodeList::FindAll(const std::string& Name) const {
  TZUZaXmlNodeArray r;
  for (auto& n : FItems)
    if (n.Name() == Name) r.push_back(const_cast<TZUZaXmlNode*>(&n));
  return r;
}

TZUZaXmlNode* TZUZaXMLNodeList::FindAnyNs(const std::string& Name) const {
  // Compares the part of the name after a colon, so an element whose name was kept as "ns2:Numero"
  // is found as "Numero".
  for (auto& n : FItems)
    if (n.LocalName() == Name) return const_cast<TZUZaXmlNode*>(&n);
  return nullptr;
}

TZUZaXmlNodeArray TZUZaXMLNodeList::FindAllAnyNs(const std::string& Name) const {
  TZUZaXmlNodeArray r;
  for (auto& n : FItems)
    if (n.LocalName() == Name) r.push_back(const_cast<TZUZaXmlNode*>(&n));
  return r;
}

TZUZaXmlAttribute* TZUZaXMLAttributeList::Items(const std::string& AName) const {
  for (auto& a : FItems)
    if (a.Name() == AName) return const_cast<TZUZaXmlAttribute*>(&a);
  return nullptr;
}

void TZUZaXMLAttributeList::Remove(const TZUZaXmlAttribute& Item) {
  for (int i = 0; i < FItems.Count(); ++i)
    if (&FItems[i] == &Item) {
      // The XML goes first because Item lives in the entry that the next line destroys.
      xmlRemoveProp(Item.Internal());
      FItems.Delete(i);
      return;
    }
  throw EZUZaXmlException("Item não se encontra na lista.");
}

TZUZaXmlNamespace& TZUZaXMLNamespaceList::Add(const std::string& ANamespace,
                                              const std::string& APrefix) {
  // SetNamespace only declares the namespace and appends its wrapper, which is why Last is the new
  // one. The xmlSetNs call then puts the element itself into that namespace.
  FParent->SetNamespace(ANamespace, APrefix);
  TZUZaXmlNamespace& ns = FItems.Last();
  xmlSetNs(FParent->Internal(), ns.Internal());
  return ns;
}

void TZUZaXMLNamespaceList::Remove(const TZUZaXmlNamespace& Item) {
  for (int i = 0; i < FItems.Count(); ++i)
    if (&FItems[i] == &Item) {
      xmlNodePtr el = FParent->Internal();
      xmlNsPtr ns = Item.Internal();
      // p points at the link leading to the declaration, so the first one and a later one are cut
      // out of the list in the same way.
      xmlNsPtr* p = &el->nsDef;
      while (*p && *p != ns) p = &(*p)->next;
      if (*p) *p = ns->next;
      ns->next = nullptr;
      // Nothing may point at a freed declaration.
      if (el->ns == ns) el->ns = nullptr;
      for (xmlAttrPtr a = el->properties; a; a = a->next)
        if (a->ns == ns) a->ns = nullptr;
      EsquecerNamespace(el->children, ns);
      xmlFreeNs(ns);
      FItems.Delete(i);
      return;
    }
  throw EZUZaXmlException("Item não se encontra na lista.");
}

// --- node --------------------------------------------------------------------------------------

TZUZaXmlNode::TZUZaXmlNode(TZUZaXmlDocument* xmlDoc, xmlNodePtr xmlNode)
    : FXmlNode(xmlNode), FXmlDoc(xmlDoc) {
  if (!xmlDoc) throw EZUZaXmlException("XmlDocument não pode ser nulo.");
  if (!xmlNode) throw EZUZaXmlException("XmlNode não pode ser nulo.");
  // Building one wrapper builds those of the whole subtree, since each child element is wrapped by
  // this same constructor. Texts, comments and CDATA sections get none and stay reachable through
  // the content only.
  for (xmlNsPtr ns = xmlNode->nsDef; ns; ns = ns->next)
    FNamespaceList.FItems.Add(std::make_unique<TZUZaXmlNamespace>(this, ns));
  for (xmlNodePtr c = xmlNode->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE)
      FNodeList.FItems.Add(std::make_unique<TZUZaXmlNode>(xmlDoc, c));
  for (xmlAttrPtr a = xmlNode->properties; a; a = a->next)
    FAttributeList.FItems.Add(std::make_unique<TZUZaXmlAttribute>(this, a));
}

TZUZaXmlNode::~TZUZaXmlNode() {
  // Leaving the document's list comes first, so that the list never keeps the address of a
  // destroyed wrapper. The child wrappers go before the XML, because xmlFreeNode frees the whole
  // subtree and they must not free their part again.
  if (FXmlDoc) FXmlDoc->Prender(*this);
  DropChildWrappers();
  FAttributeList.FItems.Clear();
  FNamespaceList.FItems.Clear();
  if (FFreeXml && FXmlNode) {
    xmlUnlinkNode(FXmlNode);
    xmlFreeNode(FXmlNode);
  }
}

void TZUZaXmlNode::DropChildWrappers() {
  for (auto& c : FNodeList.FItems) c.FFreeXml = false;  // freed with this element's XML
  FNodeList.FItems.Clear();
  // The position of GetNextChild referred to the list just emptied.
  FChildIndex = -1;
}

TZUZaXmlDocument& TZUZaXmlNode::Document() const {
  if (!FXmlDoc) throw EZUZaXmlException("XmlDocument não pode ser nulo.");
  return *FXmlDoc;
}

void TZUZaXmlNode::SetDocument(TZUZaXmlDocument* ADoc) {
  // a subtree shares one document: nothing below changes when this one does not
  if (FXmlDoc == ADoc) return;
  FXmlDoc = ADoc;
  for (auto& c : FNodeList.FItems) c.SetDocument(ADoc);
}

std::string TZUZaXmlNode::Name() const { return S(FXmlNode->name); }

void TZUZaXmlNode::SetName(const std::string& AName) {
  if (Trim(AName).empty()) throw EZUZaXmlException("O nome do nó não pode ser vazio.");
  xmlNodeSetName(FXmlNode, X(AName));
}

std::string TZUZaXmlNode::LocalName() const {
  std::string n = Name();
  auto p = n.find(':');
  return p == std::string::npos ? n : n.substr(p + 1);
}

// For an element with child elements, libxml2 joins the texts of all its descendants, so the
// result is not limited to its own text.
std::string TZUZaXmlNode::Content() const { return SLivre(xmlNodeGetContent(FXmlNode)); }

// Text wholly enclosed in CDATA marks becomes a CDATA section; anything else replaces the entire
// content. Entity references in such ordinary text are decoded: "a &amp; b" is stored as "a & b"
// and escaped again on writing.
void TZUZaXmlNode::SetContent(const std::string& AContent) {
  static const std::string kIni = "<![CDATA[", kFim = "]]>";
  // The minimum of 9 + 3 characters keeps the opening and closing marks from overlapping; at
  // exactly 12 the section is empty.
  const bool cdata = AContent.size() >= kIni.size() + kFim.size() &&
                     AContent.compare(0, kIni.size(), kIni) == 0 &&
                     AContent.compare(AContent.size() - kFim.size(), kFim.size(), kFim) == 0;
  if (cdata) {
    const std::string dentro =
        AContent.substr(kIni.size(), AContent.size() - kIni.size() - kFim.size());
    // Only the section set by an earlier call is replaced; other children of the element stay,
    // with the new section added after them.
    if (FXmlCdataNode) {
      xmlUnlinkNode(FXmlCdataNode);
      xmlFreeNode(FXmlCdataNode);
      FXmlCdataNode = nullptr;
    }
    xmlNodePtr c = xmlNewCDataBlock(FXmlNode->doc, X(dentro), static_cast<int>(dentro.size()));
    if (!c) throw EZUZaXmlException("Erro ao definir o conteúdo do nó");
    xmlAddChild(FXmlNode, c);
    FXmlCdataNode = c;
    return;
  }
  // Replacing the content frees every child, the wrapped elements among them.
  DropChildWrappers();
  // That section is among the children about to be freed, so a later call must not unlink it
  // again.
  FXmlCdataNode = nullptr;
  // libxml2 takes the text up to its first NUL
  const std::string_view texto(AContent.c_str());
  if (texto.find('&') != std::string_view::npos) {
    xmlNodeSetContent(FXmlNode, X(AContent));
    return;
  }
  // nothing to decode (nearly every field): the one text node libxml2 would make of it, made
  // without its decoding buffer
  xmlNodePtr t = nullptr;
  if (!texto.empty()) {
    t = xmlNewDocTextLen(FXmlNode->doc, reinterpret_cast<const xmlChar*>(texto.data()),
                         static_cast<int>(texto.size()));
    if (!t) throw EZUZaXmlException("Erro ao definir o conteúdo do nó");
  }
  // Frees the child XML directly, which is why the wrappers had to be dropped above. For empty
  // text t is null and the element ends up with no children.
  if (FXmlNode->children) xmlFreeNodeList(FXmlNode->children);
  FXmlNode->children = FXmlNode->last = t;
  if (t) t->parent = FXmlNode;
}

std::string TZUZaXmlNode::OuterXml() const {
  // The document's own options (empty elements as the writers want them), on one line.
  xmlBufferPtr buf = xmlBufferCreate();
  if (!buf) throw EZUZaXmlException("Erro ao serializar o nó: memória insuficiente");
  const int opcoes = ((FXmlDoc ? FXmlDoc->SaveOptions : 0) & ~XML_SAVE_FORMAT) | XML_SAVE_NO_DECL;
  xmlSaveCtxtPtr ctx = xmlSaveToBuffer(buf, "UTF-8", opcoes);
  long n = ctx ? xmlSaveTree(ctx, FXmlNode) : -1;
  // Closing flushes the output into buf, so the buffer is read after it. The error is raised last,
  // once everything has been freed.
  if (ctx) xmlSaveClose(ctx);
  std::string r = n >= 0 ? S(xmlBufferContent(buf)) : std::string();
  xmlBufferFree(buf);
  if (n < 0) throw EZUZaXmlException(UltimoErro("Erro ao serializar o nó"));
  return r;
}

TZUZaXmlNode& TZUZaXmlNode::AddChild(const std::string& AName, const std::string& ANamespace,
                                     const std::string& APrefix) {
  // CreateElement puts the new element on the document's list of loose nodes and AppendChild takes
  // it off again.
  return AppendChild(Document().CreateElement(AName, ANamespace, APrefix));
}

TZUZaXmlNode& TZUZaXmlNode::AppendChild(std::unique_ptr<TZUZaXmlNode> ANode) {
  if (!ANode) throw EZUZaXmlException("XmlNode não pode ser nulo.");
  if (ANode.get() == this) throw EZUZaXmlException("Um nó não pode ser filho de si mesmo.");
  // Once attached, the node is owned by its parent. Left on the list, it would be detached by the
  // document's destructor although it is still part of the tree.
  if (ANode->FXmlDoc) ANode->FXmlDoc->Prender(*ANode);
  xmlUnlinkNode(ANode->FXmlNode);
  xmlAddChild(FXmlNode, ANode->FXmlNode);
  // The wrappers of the moved subtree must name the document of their new parent, which may differ
  // from the one that created them.
  ANode->SetDocument(FXmlDoc);
  return FNodeList.FItems.Add(std::move(ANode));
}

// Adds copies of the top-level elements of a fragment as children. Parsing comes before any
// change, so malformed text raises and leaves this node untouched.
void TZUZaXmlNode::ImportXml(const std::string& AXmlString) {
  if (AXmlString.empty()) return;
  TZUZaXmlDocument& doc = Document();
  // The enclosing element gives the parser a single root, so a fragment may hold several elements
  // side by side. It also means the fragment cannot begin with an XML declaration, which is
  // allowed only at the start of a document.
  xmlDocPtr tmp = LerDocumentoXmlSeguro("<a>" + AXmlString + "</a>");
  xmlNodePtr a = xmlDocGetRootElement(tmp);
  for (xmlNodePtr c = a ? a->children : nullptr; c; c = c->next) {
    // Text and comments between the top-level elements are not copied; those inside a copied
    // element come along with it.
    if (c->type != XML_ELEMENT_NODE) continue;
    // The temporary document is freed at the end, so each element is copied, with all below it,
    // into the document of this node.
    xmlNodePtr copia = xmlDocCopyNode(c, FXmlNode->doc, 1);
    if (!copia) {
      xmlFreeDoc(tmp);
      throw EZUZaXmlException("Erro ao importar o XML: memória insuficiente");
    }
    xmlAddChild(FXmlNode, copia);
    FNodeList.FItems.Add(std::make_unique<TZUZaXmlNode>(&doc, copia));
  }
  xmlFreeDoc(tmp);
}

void TZUZaXmlNode::SetAttribute(const std::string& AName, const std::string& AContent) {
  // The value is taken as plain text, unlike in SetContent: "&amp;" stays five characters and is
  // escaped on writing.
  xmlAttrPtr a = Trim(AName).empty() ? nullptr : xmlSetProp(FXmlNode, X(AName), X(AContent));
  if (!a) throw EZUZaXmlException("Erro ao adicionar atributo");
  // For a name already present libxml2 changes the existing attribute and returns it; a second
  // wrapper for the same attribute would make the list longer than the XML.
  for (auto& w : FAttributeList.FItems)
    if (w.Internal() == a) return;
  FAttributeList.FItems.Add(std::make_unique<TZUZaXmlAttribute>(this, a));
}

void TZUZaXmlNode::SetNamespace(const std::string& AHref, const std::string& APrefix) {
  if (Trim(AHref).empty()) throw EZUZaXmlException("Erro Namespace não pode ser vazio ou nulo");
  // A blank prefix declares the default namespace. libxml2 gives null when this element already
  // declares the same prefix, and that raises below.
  xmlNsPtr ns = xmlNewNs(FXmlNode, X(AHref), Trim(APrefix).empty() ? nullptr : X(APrefix));
  if (!ns) throw EZUZaXmlException("Erro ao adicionar namespace");
  FNamespaceList.FItems.Add(std::make_unique<TZUZaXmlNamespace>(this, ns));
}

namespace {
template <typename L, typename T>
bool Proximo(L& lista, int& indice, T*& saida) {
  // The position starts at -1 and lives in the node: with two items the calls give 0, 1 and then
  // false, which rewinds it. A loop left early is therefore resumed by the next one. An empty list
  // gives false at once, and on false saida keeps its value.
  if (indice < lista.Count() - 1) {
    saida = &lista.Items(++indice);
    return true;
  }
  indice = -1;
  return false;
}
}  // namespace

bool TZUZaXmlNode::GetNextChild(TZUZaXmlNode*& ANode) {
  return Proximo(FNodeList, FChildIndex, ANode);
}
bool TZUZaXmlNode::GetNextAttribute(TZUZaXmlAttribute*& AAttribute) {
  return Proximo(FAttributeList, FAttributeIndex, AAttribute);
}
bool TZUZaXmlNode::GetNextNamespace(TZUZaXmlNamespace*& ANamespace) {
  return Proximo(FNamespaceList, FNamespaceIndex, ANamespace);
}

int TZUZaXmlNode::AsInteger() const {
  const std::string c = Content();
  std::optional<int64_t> v = LerNumeroInteiro(Trim(c), false);
  if (!v) throw EZUZaXmlException("\"" + Trim(c) + "\" não é um número inteiro válido");
  return static_cast<int>(*v);
}

double TZUZaXmlNode::AsDouble() const {
  const std::string c = Content();
  auto v = LerFloat(c);
  if (!v) throw EZUZaXmlException("\"" + Trim(c) + "\" não é um número válido");
  return *v;
}

TDateTime TZUZaXmlNode::AsDateTime(const std::string& Format) const {
  return LerDataHoraXml(Content(), Format);
}

TDateTime TZUZaXmlNode::AsDate(const std::string& Format) const {
  return LerDataHoraXml(Content(), Format).DateOnly();
}

TDateTime TZUZaXmlNode::AsTime(const std::string& /*Format*/) const {
  const std::string c = Trim(Content());
  if (c.empty() || c == "0") return TDateTime();
  // A time alone is read by giving it a fixed date and removing that date again, so "10:11" is
  // parsed as 1899-12-30T10:11. The format argument has no effect.
  return LerDataHoraXml("1899-12-30T" + c, "YYYY/MM/DD").TimeOnly();
}

// --- document ----------------------------------------------------------------------------------

TZUZaXmlDocument::TZUZaXmlDocument(const std::string& AName, const std::string& ANamespace,
                                   const std::string& APrefix) {
  IniciarLibXml();
  xmlDocInternal = xmlNewDoc(X("1.0"));
  if (!xmlDocInternal) throw EZUZaXmlException("Erro ao criar o documento XML");
  if (!AName.empty()) SetRoot(CreateElement(AName, ANamespace, APrefix));
}

TZUZaXmlDocument::~TZUZaXmlDocument() {
  // Elements still held by callers lose their document instead of pointing into a freed one.
  for (TZUZaXmlNode* n = FPrimeiroSolto; n != nullptr;) {
    // The link is read before it is cleared, since n leaves the list in this same round.
    TZUZaXmlNode* proximo = n->FSoltoProximo;
    n->FSolto = false;
    n->FSoltoAnterior = n->FSoltoProximo = nullptr;
    // The XML must forget the document too, because its holder may free it after xmlFreeDoc has
    // run.
    xmlSetTreeDoc(n->FXmlNode, nullptr);
    n->SetDocument(nullptr);
    n = proximo;
  }
  FPrimeiroSolto = nullptr;
  // The root wrapper unlinks and frees its own elements first, and xmlFreeDoc then frees what
  // remains; in the other order the wrapper would free them a second time.
  xmlRootElement.reset();
  xmlFreeDoc(xmlDocInternal);
}

std::string TZUZaXmlDocument::Name() const {
  return xmlDocInternal->name ? xmlDocInternal->name : "";
}

TZUZaXmlNode& TZUZaXmlDocument::SetRoot(std::unique_ptr<TZUZaXmlNode> ANode) {
  if (!ANode) throw EZUZaXmlException("XmlNode não pode ser nulo.");
  if (ANode->FXmlDoc) ANode->FXmlDoc->Prender(*ANode);
  // The old root and its XML go before the new one comes in. References to wrappers of the old
  // tree end here.
  xmlRootElement.reset();
  xmlUnlinkNode(ANode->FXmlNode);
  xmlDocSetRootElement(xmlDocInternal, ANode->FXmlNode);
  ANode->SetDocument(this);
  xmlRootElement = std::move(ANode);
  return *xmlRootElement;
}

namespace {

// A writer's document as libxml2 writes it with the writers' options (no declaration, no
// empty-element tags, on one line), without its save machinery: elements with their namespaces
// and attributes, texts and CDATA sections. Anything else (a comment, a reference, a byte above
// ASCII in an attribute, a quote in a namespace's address, a declared encoding) is left to
// libxml2: false.
class TEscritaDaArvore {
 public:
  explicit TEscritaDaArvore(std::string& r) : r_(r) {}

  // On false the text may already hold part of the output, so the caller has to discard it.
  bool Documento(xmlDocPtr doc) {
    if (doc == nullptr || doc->type != XML_DOCUMENT_NODE || doc->intSubset != nullptr ||
        doc->extSubset != nullptr || doc->encoding != nullptr || doc->children == nullptr)
      return false;
    for (xmlNodePtr n = doc->children; n; n = n->next) {
      if (n->type != XML_ELEMENT_NODE || !Arvore(n)) return false;
      // libxml2 ends each top-level node of a document with a line feed.
      r_ += '\n';
    }
    return true;
  }

 private:
  // In document order without recursion, as libxml2 walks it.
  bool Arvore(xmlNodePtr raiz) {
    xmlNodePtr n = raiz;
    while (true) {
      switch (n->type) {
        case XML_ELEMENT_NODE:
          if (!Abrir(n)) return false;
          if (n->children != nullptr) {
            n = n->children;
            continue;
          }
          // An element without children still gets both tags, as the option against empty-element
          // tags asks.
          Fechar(n);
          break;
        case XML_TEXT_NODE:
          if (n->content != nullptr) {
            // libxml2 marks text to be written without escaping by this very name pointer, so the
            // address is compared and not the characters.
            if (n->name == xmlStringTextNoenc)
              r_ += C(n->content);
            else
              EscaparComoLibXml2(C(n->content), r_, false);
          }
          break;
        case XML_CDATA_SECTION_NODE:
          Cdata(n->content);
          break;
        default:
          return false;
      }
      // Climbs after a finished node: its next sibling continues the outer loop, otherwise the
      // parent is closed and looked at in turn. For a holding b holding a text, this closes b,
      // then a, and ends because a is the root of the walk.
      while (true) {
        if (n == raiz) return true;
        if (n->next != nullptr) {
          n = n->next;
          break;
        }
        n = n->parent;
        Fechar(n);
      }
    }
  }

  static std::string_view C(const xmlChar* s) {
    return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
  }

  void Nome(xmlNodePtr n) {
    if (n->ns != nullptr && n->ns->prefix != nullptr) {
      r_ += C(n->ns->prefix);
      r_ += ':';
    }
    r_ += C(n->name);
  }

  bool Abrir(xmlNodePtr n) {
    r_ += '<';
    Nome(n);
    for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next) {
      if (ns->type != XML_NAMESPACE_DECL) return false;
      // The prefix xml is bound by the standard itself and is left out of the output.
      if (ns->href == nullptr || C(ns->prefix) == "xml") continue;
      const std::string_view href = C(ns->href);
      if (href.find('"') != std::string_view::npos) return false;
      r_ += " xmlns";
      if (ns->prefix != nullptr) {
        r_ += ':';
        r_ += C(ns->prefix);
      }
      r_ += "=\"";
      r_ += href;
      r_ += '"';
    }
    for (xmlAttrPtr a = n->properties; a; a = a->next) {
      if (a->type != XML_ATTRIBUTE_NODE) return false;
      r_ += ' ';
      if (a->ns != nullptr && a->ns->prefix != nullptr) {
        r_ += C(a->ns->prefix);
        r_ += ':';
      }
      r_ += C(a->name);
      r_ += "=\"";
      for (xmlNodePtr t = a->children; t; t = t->next) {
        // The value of an attribute may be split over several nodes; a reference among them sends
        // the whole document to libxml2.
        if (t->type != XML_TEXT_NODE) return false;
        const std::string_view v = C(t->content);
        // libxml2 writes those as character references here
        for (const char c : v)
          if (static_cast<unsigned char>(c) >= 0x80) return false;
        EscaparComoLibXml2(v, r_, true);
      }
      r_ += '"';
    }
    r_ += '>';
    return true;
  }

  void Fechar(xmlNodePtr n) {
    r_ += "</";
    Nome(n);
    r_ += '>';
  }

  // one section more after each "]]" that comes before a ">"
  void Cdata(const xmlChar* conteudo) {
    const std::string_view t = C(conteudo);
    if (t.empty()) {
      r_ += "<![CDATA[]]>";
      return;
    }
    size_t de = 0;
    // For "a]]>b" the mark is at 1: the first section holds "a]]", de becomes 3, and the last
    // section holds ">b". A reader joins them back into the same text.
    for (size_t p = t.find("]]>"); p != std::string_view::npos; p = t.find("]]>", p + 2)) {
      r_ += "<![CDATA[";
      r_.append(t, de, p + 2 - de);
      r_ += "]]>";
      de = p + 2;
    }
    if (de < t.size()) {
      r_ += "<![CDATA[";
      r_.append(t, de, std::string_view::npos);
      r_ += "]]>";
    }
  }

  std::string& r_;
};

}  // namespace

std::string TZUZaXmlDocument::Xml() const {
  // The direct writer covers this one combination of options. When it gives up halfway, r is
  // dropped and libxml2 writes the document from the start.
  if (SaveOptions == (XML_SAVE_NO_DECL | XML_SAVE_NO_EMPTY)) {
    std::string r;
    r.reserve(4096);
    if (TEscritaDaArvore(r).Documento(xmlDocInternal)) return r;
  }
  return XmlPelaLibXml2();
}

std::string TZUZaXmlDocument::XmlPelaLibXml2() const {
  xmlBufferPtr buf = xmlBufferCreate();
  if (!buf) throw EZUZaXmlException("Erro ao serializar o XML: memória insuficiente");
  xmlSaveCtxtPtr ctx = xmlSaveToBuffer(buf, "UTF-8", SaveOptions);
  long n = ctx ? xmlSaveDoc(ctx, xmlDocInternal) : -1;
  if (ctx) xmlSaveClose(ctx);
  std::string r = n >= 0 ? S(xmlBufferContent(buf)) : std::string();
  xmlBufferFree(buf);
  if (n < 0) throw EZUZaXmlException(UltimoErro("Erro ao serializar o XML"));
  return r;
}

std::unique_ptr<TZUZaXmlNode> TZUZaXmlDocument::CreateElement(const std::string& AName,
                                                              const std::string& ANamespace,
                                                              const std::string& APrefix) {
  if (Trim(AName).empty()) throw EZUZaXmlException("O nome do nó não pode ser vazio.");
  xmlNodePtr n = xmlNewDocNode(xmlDocInternal, nullptr, X(AName), nullptr);
  if (!n) throw EZUZaXmlException("Erro ao criar o elemento " + AName);
  std::unique_ptr<TZUZaXmlNode> no;
  // Until the wrapper exists nothing owns n, so a failure here must free it. From then on the
  // wrapper does, also when SetNamespace raises.
  try {
    no = std::make_unique<TZUZaXmlNode>(this, n);
  } catch (...) {
    xmlFreeNode(n);
    throw;
  }
  if (!ANamespace.empty()) no->SetNamespace(ANamespace, APrefix);
  // The caller holds the element now, so the document has to be able to reach it if it is
  // destroyed first.
  Soltar(*no);
  return no;
}

// Adds the node at the head of a list linked through the nodes themselves, so nothing is
// allocated. A node already on the list is left where it is.
void TZUZaXmlDocument::Soltar(TZUZaXmlNode& ANode) {
  if (ANode.FSolto) return;
  ANode.FSolto = true;
  ANode.FSoltoAnterior = nullptr;
  ANode.FSoltoProximo = FPrimeiroSolto;
  if (FPrimeiroSolto != nullptr) FPrimeiroSolto->FSoltoAnterior = &ANode;
  FPrimeiroSolto = &ANode;
}

void TZUZaXmlDocument::Prender(TZUZaXmlNode& ANode) {
  if (!ANode.FSolto) return;
  // A node without a predecessor is the head, so the head moves on instead. Nodes not on the list
  // return above, which lets attaching and destroying call this without asking first.
  if (ANode.FSoltoAnterior != nullptr)
    ANode.FSoltoAnterior->FSoltoProximo = ANode.FSoltoProximo;
  else
    FPrimeiroSolto = ANode.FSoltoProximo;
  if (ANode.FSoltoProximo != nullptr) ANode.FSoltoProximo->FSoltoAnterior = ANode.FSoltoAnterior;
  ANode.FSolto = false;
  ANode.FSoltoAnterior = ANode.FSoltoProximo = nullptr;
}

// Only the root tree goes; the xmlDoc and the loose elements stay, so SetRoot can fill the
// document again.
void TZUZaXmlDocument::Clear() { xmlRootElement.reset(); }

void TZUZaXmlDocument::SaveToFile(const std::string& AFilename) const {
  // The text is complete before any file is opened, so an error while serializing leaves the
  // target alone.
  GravarArquivo(AFilename, Xml());
}

void TZUZaXmlDocument::SaveToStream(std::ostream& AStream) const { AStream << Xml(); }

void TZUZaXmlDocument::Load(std::string_view bytes) {
  // Everything that can fail is done on the new document first, so bad input leaves the current
  // content in place.
  xmlDocPtr novo = LerDocumentoXmlSeguro(bytes);
  xmlNodePtr raiz = xmlDocGetRootElement(novo);
  if (!raiz) {
    xmlFreeDoc(novo);
    throw EZUZaXmlException("Erro ao ler o XML: documento sem elemento raiz");
  }
  std::unique_ptr<TZUZaXmlNode> wrapper;
  try {
    wrapper = std::make_unique<TZUZaXmlNode>(this, raiz);
  } catch (...) {
    xmlFreeDoc(novo);
    throw;
  }
  wrapper->FFreeXml = false;  // freed with its document below
  // The old wrapper tree is destroyed while its xmlDoc still exists, because it unlinks and frees
  // its own elements.
  xmlRootElement.reset();
  xmlFreeDoc(xmlDocInternal);
  xmlDocInternal = novo;
  wrapper->FFreeXml = true;
  xmlRootElement = std::move(wrapper);
}

void TZUZaXmlDocument::LoadFromXml(const std::string& AXmlDocument) { Load(AXmlDocument); }

void TZUZaXmlDocument::LoadFromFile(const std::string& AFilename) {
  std::ifstream f(AFilename, std::ios::binary);
  if (!f)
    throw EZUZaXmlException("Arquivo não encontrado ou sem permissão de leitura: " + AFilename);
  std::string bytes;
  f.seekg(0, std::ios::end);
  // Refuses an oversized file before reading it. If the size cannot be told, tellg gives -1 and
  // the check on the bytes in LerDocumentoXmlSeguro remains.
  auto tamanho = f.tellg();
  if (tamanho > 0 && static_cast<std::size_t>(tamanho) > kZUZaXmlTamanhoMaximo)
    throw EZUZaXmlException("Documento XML maior que o tamanho máximo permitido (" +
                            std::to_string(kZUZaXmlTamanhoMaximo >> 20) + " MB)");
  f.seekg(0, std::ios::beg);
  bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  if (f.bad()) throw EZUZaXmlException("Falha ao ler o arquivo: " + AFilename);
  // UTF-16 (by its byte-order mark) is brought to UTF-8; UTF-8's mark is dropped.
  if (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0 ||
      bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
    bytes = DecodificarBytesTexto(bytes);
  // Text converted from UTF-16 may still declare that encoding; being valid UTF-8 by now, it is
  // parsed as UTF-8 all the same.
  Load(bytes);
}

void TZUZaXmlDocument::LoadFromStream(std::istream& AStream) {
  // Takes everything from the stream's current position to its end; the size limit applies once
  // the bytes are in memory.
  std::string bytes((std::istreambuf_iterator<char>(AStream)), std::istreambuf_iterator<char>());
  Load(bytes);
}
