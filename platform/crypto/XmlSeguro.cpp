/*
 * Parses, writes, validates and canonicalises XML over libxml2. LerXmlSeguro and SchemaEmCache set
 * the library up on first use and install a scoped error capture, whose last error becomes the
 * TErroXml handed back. Validation and canonicalisation both have two tiers: a quick path that
 * answers only when it is sure, and libxml2 behind it for the rest. Parsed schemas are shared
 * through a cache guarded by a mutex, and callers hold them by shared_ptr, so emptying the cache
 * does not free one in use.
 */
#include "platform/crypto/XmlSeguro.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/schemasInternals.h>
#include <libxml/uri.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/crypto/SchemaCompilado.h"

namespace {

// Each error overwrites the one before, so Ultimo ends as the last error raised while the capture
// was installed. Warnings are left out, because LerXmlSeguro refuses a document whenever an error
// was kept.
void GuardarErro(void* ctx, xmlErrorPtr e) {
  if (ctx == nullptr || e == nullptr) return;
  auto* cap = static_cast<TCapturaErrosXml*>(ctx);
  if (e->level == XML_ERR_WARNING) return;
  cap->Ultimo.Codigo = e->code;
  cap->Ultimo.Mensagem = e->message != nullptr ? e->message : "";
  // libxml2 ends its messages with a line break, which is cut here so that callers can embed the
  // text.
  while (!cap->Ultimo.Mensagem.empty() &&
         (cap->Ultimo.Mensagem.back() == '\n' || cap->Ultimo.Mensagem.back() == '\r'))
    cap->Ultimo.Mensagem.pop_back();
  cap->Ultimo.Linha = e->line;
  // The parser puts the column in int2; the structured error has no field named for it.
  cap->Ultimo.Coluna = e->int2;
}

// Set once by IniciarLibXml2 before CarregadorSemRede is installed; the loader calls through it
// without testing for null.
xmlExternalEntityLoader g_loader_padrao = nullptr;

// Schemas include and import local files only; any network address is refused.
xmlParserInputPtr CarregadorSemRede(const char* url, const char* id, xmlParserCtxtPtr ctxt) {
  // The scheme is compared without regard to case, so "HTTP:" is refused like "http:". Returning
  // null makes libxml2 treat the resource as one it could not load.
  if (url != nullptr && (strncasecmp(url, "http:", 5) == 0 || strncasecmp(url, "https:", 6) == 0 ||
                         strncasecmp(url, "ftp:", 4) == 0)) {
    return nullptr;
  }
  return g_loader_padrao(url, id, ctxt);
}

}  // namespace

// The handler in force is read before it is replaced, so captures can nest: an inner one takes the
// errors during its life and the outer one resumes afterwards. They must end in the reverse order
// of their creation, as local variables do.
TCapturaErrosXml::TCapturaErrosXml()
    : anterior_ctx_(xmlStructuredErrorContext), anterior_(xmlStructuredError) {
  xmlSetStructuredErrorFunc(this, GuardarErro);
}

TCapturaErrosXml::~TCapturaErrosXml() { xmlSetStructuredErrorFunc(anterior_ctx_, anterior_); }

// The default loader must be saved before the new one is installed; the other way round,
// CarregadorSemRede would be saved as its own fallback and call itself without end. call_once
// makes concurrent first callers wait until both steps are done.
void IniciarLibXml2() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    g_loader_padrao = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(CarregadorSemRede);
  });
}

// Returns an empty pointer on failure, with the reason in erro when the caller passed one. With
// manterEspacos false the parser drops blank text nodes, which changes the canonical octets, so a
// document whose signature is to be checked needs its spaces kept.
TXmlDocPtr LerXmlSeguro(std::string_view bytes, TErroXml* erro, bool manterEspacos) {
  IniciarLibXml2();
  TCapturaErrosXml cap;
  // No XML_PARSE_NOENT, XML_PARSE_DTDLOAD or XML_PARSE_DTDATTR: entities stay unexpanded and no
  // external DTD is read.
  TXmlDocPtr doc(xmlReadMemory(
      bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
      XML_PARSE_NONET | XML_PARSE_COMPACT | (manterEspacos ? 0 : XML_PARSE_NOBLANKS)));
  if (doc && xmlDocGetRootElement(doc.get()) == nullptr) doc.reset();
  // Some errors (a huge text node) end the parse but leave the tree read so far: any error
  // fails the parse, or what came after it would be silently missing.
  if (doc && cap.Ultimo.Existe()) doc.reset();
  // Copied before the DOCTYPE check, which raises no libxml2 error and so writes its own message
  // over this one.
  if (erro != nullptr) *erro = cap.Ultimo;
  // Fiscal documents carry no DTD; one that declares a DOCTYPE (entities, external subsets) is
  // refused rather than half-processed.
  if (doc && (doc->intSubset != nullptr || doc->extSubset != nullptr)) {
    doc.reset();
    if (erro != nullptr) *erro = TErroXml{0, "DOCTYPE não é permitido no documento", 1, 1};
  }
  return doc;
}

namespace {
// A null node writes the whole document with its XML declaration; otherwise only that subtree is
// written, without one. XML_SAVE_NO_EMPTY writes an empty element as <a></a> rather than <a/>.
std::string Salvar(xmlDocPtr doc, xmlNodePtr node) {
  xmlBufferPtr buf = xmlBufferCreate();
  int opts = XML_SAVE_NO_EMPTY | (node != nullptr ? XML_SAVE_NO_DECL : 0);
  xmlSaveCtxtPtr s = xmlSaveToBuffer(buf, "UTF-8", opts);
  if (node != nullptr)
    xmlSaveTree(s, node);
  else
    xmlSaveDoc(s, doc);
  // Closing the save context flushes what it still holds into the buffer, so it has to come before
  // the content is read.
  xmlSaveClose(s);
  std::string out(reinterpret_cast<const char*>(xmlBufferContent(buf)),
                  static_cast<size_t>(xmlBufferLength(buf)));
  xmlBufferFree(buf);
  return out;
}
}  // namespace

std::string GravarXml(xmlDocPtr doc) { return Salvar(doc, nullptr); }
std::string GravarNo(xmlDocPtr doc, xmlNodePtr node) { return Salvar(doc, node); }

// Owns the libxml2 schema and frees it when the last shared_ptr goes. Copying is disabled because
// two owners would free the same schema twice.
class TSchemaXml {
 public:
  TSchemaXml(xmlSchemaPtr s, std::shared_ptr<const TSchemaCompilado> r)
      : schema(s), rapido(std::move(r)) {}
  ~TSchemaXml() { xmlSchemaFree(schema); }
  TSchemaXml(const TSchemaXml&) = delete;
  TSchemaXml& operator=(const TSchemaXml&) = delete;
  xmlSchemaPtr schema;
  // the quick acceptance test of the same files; null when they use what it does not handle
  std::shared_ptr<const TSchemaCompilado> rapido;
};

namespace {
// A cached schema with the modification time and size its file had when it was read. Both stay 0
// when stat fails, and are compared like any other values.
struct TEntradaCache {
  std::shared_ptr<const TSchemaXml> schema;
  long long mtime = 0;
  long long tamanho = 0;
};
std::mutex g_cache_mutex;
std::map<std::string, TEntradaCache> g_cache;
// Atomic because ContagemParseSchemas reads it without taking the cache mutex.
std::atomic<int> g_parses{0};
}  // namespace

// Returns the cached schema while the file's time and size are unchanged, otherwise parses it
// again and replaces the entry. On failure it returns null with status and erro set, and caches
// nothing, so the next call tries again.
std::shared_ptr<const TSchemaXml> SchemaEmCache(const std::string& arquivo, TStatusSchema& status,
                                                TErroXml& erro) {
  IniciarLibXml2();
  erro = TErroXml{};
  struct stat st {};
  long long mtime = 0, tamanho = 0;
  if (stat(arquivo.c_str(), &st) == 0) {
    // Seconds and nanoseconds are joined in one number, so two writes within the same second still
    // differ: 5 s and 20 ns give 5000000020.
    mtime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    tamanho = static_cast<long long>(st.st_size);
  }
  // The lock is held through the parse as well, so threads asking for the same new schema parse it
  // once and the others find it in the cache.
  std::lock_guard<std::mutex> lock(g_cache_mutex);
  auto it = g_cache.find(arquivo);
  if (it != g_cache.end() && it->second.mtime == mtime && it->second.tamanho == tamanho) {
    status = TStatusSchema::Ok;
    return it->second.schema;
  }
  TCapturaErrosXml cap;
  xmlSchemaParserCtxtPtr pctx = xmlSchemaNewParserCtxt(arquivo.c_str());
  if (pctx == nullptr) {
    status = TStatusSchema::SemContexto;
    erro = cap.Ultimo;
    return nullptr;
  }
  // With no handler of its own, the parser context reports to the global structured handler, which
  // is the capture above.
  xmlSchemaSetParserStructuredErrors(pctx, nullptr, nullptr);
  xmlSchemaPtr s = xmlSchemaParse(pctx);
  xmlSchemaFreeParserCtxt(pctx);
  ++g_parses;
  if (s == nullptr) {
    status = TStatusSchema::SchemaInvalido;
    erro = cap.Ultimo;
    return nullptr;
  }
  // From here the TSchemaXml owns s, and no other code may free it.
  auto shared = std::make_shared<const TSchemaXml>(s, CompilarSchema(arquivo));
  g_cache[arquivo] = TEntradaCache{shared, mtime, tamanho};
  status = TStatusSchema::Ok;
  return shared;
}

// Returns 0 for a valid document, a positive libxml2 error code for an invalid one and -1 when
// validation could not run. The status tells only whether a validation context could be made: it
// is Ok for an invalid document too, so callers must look at the result.
int ValidarDocumento(const TSchemaXml& schema, xmlDocPtr doc, TStatusSchema& status,
                     TErroXml& erro) {
  // A document the quick test accepts is one libxml2 accepts too; any other goes to libxml2,
  // for its verdict and its message.
  if (schema.rapido && DocumentoCertamenteValido(*schema.rapido, doc)) {
    status = TStatusSchema::Ok;
    erro = TErroXml{};
    return 0;
  }
  TCapturaErrosXml cap;
  xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(schema.schema);
  if (v == nullptr) {
    status = TStatusSchema::SemContextoValidacao;
    erro = cap.Ultimo;
    return -1;
  }
  status = TStatusSchema::Ok;
  int r = xmlSchemaValidateDoc(v, doc);
  xmlSchemaFreeValidCtxt(v);
  erro = cap.Ultimo;
  return r;
}

// False means only that the quick test is not sure, or that the schema has none; it does not mean
// the document is invalid.
bool CertamenteValido(const TSchemaXml& schema, const TXmlLeve& doc) {
  return schema.rapido && DocumentoCertamenteValido(*schema.rapido, doc);
}

// Gives "" for a schema without a target namespace.
std::string NamespaceDoSchema(const TSchemaXml& schema) {
  const xmlChar* ns = schema.schema->targetNamespace;
  return ns != nullptr ? reinterpret_cast<const char*>(ns) : "";
}

// Forces the next request for each schema to parse its file again. Schemas already handed out stay
// usable until their holders release them.
void EsvaziarCacheSchemas() {
  std::lock_guard<std::mutex> lock(g_cache_mutex);
  g_cache.clear();
}

int ContagemParseSchemas() { return g_parses.load(); }

namespace {
// What the visibility callback needs: a null apice stands for the whole document, a null excluir
// for nothing left out.
struct TSubconjunto {
  xmlNodePtr apice;
  xmlNodePtr excluir;
};

// A node counts as inside itself, so the apex is visible and the excluded element goes along with
// its content.
bool Dentro(xmlNodePtr n, xmlNodePtr raiz) {
  for (; n != nullptr; n = n->parent)
    if (n == raiz) return true;
  return false;
}

// Tells libxml2's canonicaliser whether a node belongs to the output. Exclusion is tested before
// the apex, so an excluded signature inside the signed element stays out.
int Visivel(void* data, xmlNodePtr node, xmlNodePtr parent) {
  auto* s = static_cast<TSubconjunto*>(data);
  if (node == nullptr) return 0;
  xmlNodePtr e = node;
  // Namespace and attribute nodes are judged by the element they belong to. A namespace
  // declaration is not a full tree node and has no parent pointer to climb, so the parent passed
  // in is used.
  if (node->type == XML_NAMESPACE_DECL || node->type == XML_ATTRIBUTE_NODE) e = parent;
  if (e == nullptr) return s->apice == nullptr ? 1 : 0;
  if (s->excluir != nullptr && Dentro(e, s->excluir)) return 0;
  if (s->apice != nullptr && !Dentro(e, s->apice)) return 0;
  return 1;
}
}  // namespace

namespace {

// Inclusive C14N 1.0 of the subtree at an element, written directly: the same octets libxml2's
// canonicaliser gives (a test compares them), without its per-element namespace lists, which
// made it the largest cost of signing. Returns false for what it does not handle (entity
// references), and the caller falls back to libxml2.
struct TC14NRapido {
  xmlNodePtr excluir;
  std::string& out;
  using TNs = std::vector<std::pair<std::string, std::string>>;  // prefix, uri ("" = none)

  static const char* Txt(const xmlChar* c) {
    return c != nullptr ? reinterpret_cast<const char*>(c) : "";
  }

  // Keeps one entry per prefix: a nearer declaration replaces the outer one's value.
  static void Definir(TNs& v, const std::string& p, const std::string& u) {
    for (auto& e : v)
      if (e.first == p) {
        e.second = u;
        return;
      }
    v.emplace_back(p, u);
  }
  static const std::string* Buscar(const TNs& v, const std::string& p) {
    for (const auto& e : v)
      if (e.first == p) return &e.second;
    return nullptr;
  }

  // Escapes text content, copying each run without special characters in one go. Tabs and line
  // feeds stay as they are here, while Atributo writes them as references; in turn Atributo leaves
  // ">" alone, so a>b becomes a&gt;b only in text.
  void Texto(const char* t) {
    while (*t != '\0') {
      size_t n = std::strcspn(t, "&<>\r");
      out.append(t, n);
      t += n;
      if (*t == '\0') break;
      switch (*t) {
        case '&':
          out += "&amp;";
          break;
        case '<':
          out += "&lt;";
          break;
        case '>':
          out += "&gt;";
          break;
        default:
          out += "&#xD;";
          break;
      }
      ++t;
    }
  }
  void Atributo(const char* t) {
    for (; *t != '\0'; ++t) {
      switch (*t) {
        case '&':
          out += "&amp;";
          break;
        case '<':
          out += "&lt;";
          break;
        case '"':
          out += "&quot;";
          break;
        case '\t':
          out += "&#x9;";
          break;
        case '\n':
          out += "&#xA;";
          break;
        case '\r':
          out += "&#xD;";
          break;
        default:
          out += *t;
      }
    }
  }
  // A namespace name as libxml2's canonicaliser writes it: as the parser kept it (references
  // other than to "&" already replaced, that one as "&#38;"), unescaped, in double quotes, or
  // in single quotes when it holds a double one, or with "&quot;" when it holds both.
  void ValorNamespace(const std::string& u) {
    if (u.find('"') == std::string::npos) {
      out += '"';
      out += u;
      out += '"';
    } else if (u.find('\'') == std::string::npos) {
      out += '\'';
      out += u;
      out += '\'';
    } else {
      out += '"';
      for (const char c : u) {
        if (c == '"')
          out += "&quot;";
        else
          out += c;
      }
      out += '"';
    }
  }
  void Nome(xmlNodePtr n) {
    if (n->ns != nullptr && n->ns->prefix != nullptr) {
      out += Txt(n->ns->prefix);
      out += ':';
    }
    out += Txt(n->name);
  }

  // Sort key and source of one attribute. The strings are borrowed from the tree, which must not
  // change while the element is written.
  struct TAttr {
    const char* uri;
    const char* local;
    xmlAttrPtr attr;
  };

  // An attribute with a single text child, the usual case, is escaped without a copy; several text
  // children are joined first, and none gives an empty value. Any other child, such as an entity
  // reference, returns false.
  bool ValorAtributo(xmlAttrPtr a) {
    xmlNodePtr c = a->children;
    if (c != nullptr && c->next == nullptr && c->type == XML_TEXT_NODE) {
      Atributo(Txt(c->content));
      return true;
    }
    std::string v;
    for (; c != nullptr; c = c->next) {
      if (c->type != XML_TEXT_NODE) return false;
      v += Txt(c->content);
    }
    Atributo(v.c_str());
    return true;
  }

  // Writes one element and recurses into its children. escopoPai holds the namespaces in scope in
  // the source tree, renderizadosPai those the output has already declared; a declaration is
  // written only where the two differ. On false, out is left with a partial result that the caller
  // must discard.
  bool Elemento(xmlNodePtr e, const TNs& escopoPai, const TNs& renderizadosPai, bool apice) {
    // namespace nodes to render: those whose value differs from what the output already says
    const TNs* escopo = &escopoPai;
    // The parent's scope is copied only when the element declares something; otherwise it is
    // passed on by reference.
    TNs escopoProprio;
    if (e->nsDef != nullptr) {
      escopoProprio = escopoPai;
      for (xmlNsPtr ns = e->nsDef; ns != nullptr; ns = ns->next)
        Definir(escopoProprio, Txt(ns->prefix), Txt(ns->href));
      escopo = &escopoProprio;
    }
    for (xmlNsPtr ns = e->nsDef; ns != nullptr; ns = ns->next)
      if (!NamespaceCanonizavel(Txt(ns->href))) return false;
    TNs novos;
    // An element below the apex that declares nothing has its parent's scope, which the output
    // already reflects, so there is nothing to compare.
    if (apice || e->nsDef != nullptr) {
      for (const auto& [p, u] : *escopo) {
        if (p == "xml") continue;
        const std::string* r = Buscar(renderizadosPai, p);
        if (p.empty() && u.empty()) {
          // xmlns="" is written only to cancel a non-empty default already in the output. Under a
          // written xmlns="urn:a", a child with xmlns="" writes it, a child repeating "urn:a"
          // writes nothing, and an apex with no default writes nothing.
          if (r != nullptr && !r->empty()) novos.emplace_back(p, u);
          continue;
        }
        if (r == nullptr || *r != u) novos.emplace_back(p, u);
      }
      // Canonical order is by prefix, and the empty prefix of the default namespace sorts first.
      std::sort(novos.begin(), novos.end());
    }
    const TNs* renderizados = &renderizadosPai;
    TNs renderizadosProprios;
    if (!novos.empty()) {
      renderizadosProprios = renderizadosPai;
      for (const auto& [p, u] : novos) Definir(renderizadosProprios, p, u);
      renderizados = &renderizadosProprios;
    }

    TAttr attrsFixos[8];
    std::vector<TAttr> attrsVar;
    TAttr* attrs = attrsFixos;
    size_t nAttrs = 0;
    auto adicionar = [&](const TAttr& a) {
      // Up to eight attributes stay on the stack. The ninth copies those eight into the vector and
      // is appended after them; from then on the vector is not empty, so the copy is not repeated.
      if (nAttrs == 8 && attrsVar.empty()) attrsVar.assign(attrsFixos, attrsFixos + 8);
      if (nAttrs >= 8) {
        attrsVar.push_back(a);
        // Taken again after each push, since growing the vector may move its storage.
        attrs = attrsVar.data();
      } else {
        attrsFixos[nAttrs] = a;
      }
      ++nAttrs;
    };
    for (xmlAttrPtr a = e->properties; a != nullptr; a = a->next)
      adicionar({a->ns != nullptr ? Txt(a->ns->href) : "", Txt(a->name), a});
    if (apice) {
      // xml:* attributes of the omitted ancestors are inherited by the apex
      const char* xmlNs = reinterpret_cast<const char*>(XML_XML_NAMESPACE);
      // The walk goes outwards and skips names already collected, so the nearest value wins: an
      // xml:lang on the apex hides its parent's, and the parent's hides the grandparent's.
      for (xmlNodePtr p = e->parent; p != nullptr && p->type == XML_ELEMENT_NODE; p = p->parent)
        for (xmlAttrPtr a = p->properties; a != nullptr; a = a->next) {
          if (a->ns == nullptr || std::strcmp(Txt(a->ns->href), xmlNs) != 0) continue;
          bool ja = false;
          for (size_t i = 0; i < nAttrs; ++i)
            if (std::strcmp(attrs[i].uri, xmlNs) == 0 &&
                std::strcmp(attrs[i].local, Txt(a->name)) == 0)
              ja = true;
          if (!ja) adicionar({xmlNs, Txt(a->name), a});
        }
    }
    if (nAttrs > 1)
      std::sort(attrs, attrs + nAttrs, [](const TAttr& a, const TAttr& b) {
        // Attributes are ordered by namespace name, then local name, not by prefix: with b bound
        // to "urn:1" and a to "urn:2", b:x comes before a:x. Attributes without a namespace have
        // "" and come first.
        int c = std::strcmp(a.uri, b.uri);
        return c != 0 ? c < 0 : std::strcmp(a.local, b.local) < 0;
      });

    out += '<';
    Nome(e);
    for (const auto& [p, u] : novos) {
      if (p.empty()) {
        out += " xmlns=";
      } else {
        out += " xmlns:";
        out += p;
        out += '=';
      }
      ValorNamespace(u);
    }
    for (size_t i = 0; i < nAttrs; ++i) {
      const TAttr& a = attrs[i];
      out += ' ';
      if (a.attr->ns != nullptr && a.attr->ns->prefix != nullptr) {
        out += Txt(a.attr->ns->prefix);
        out += ':';
      }
      out += a.local;
      out += "=\"";
      if (!ValorAtributo(a.attr)) return false;
      out += '"';
    }
    out += '>';
    for (xmlNodePtr c = e->children; c != nullptr; c = c->next) {
      // Only the excluded element is left out. The text before and after it is still written, so
      // line breaks around a signature count in the digest.
      if (c == excluir) continue;
      switch (c->type) {
        case XML_ELEMENT_NODE:
          if (!Elemento(c, *escopo, *renderizados, false)) return false;
          break;
        case XML_TEXT_NODE:
        // CDATA has no form of its own in canonical XML: its content is written as escaped text.
        case XML_CDATA_SECTION_NODE:
          Texto(Txt(c->content));
          break;
        // Comments are dropped, to match C14NLibXml2, which asks for the form without comments.
        case XML_COMMENT_NODE:
          break;
        case XML_PI_NODE:
          out += "<?";
          out += Txt(c->name);
          if (c->content != nullptr && *c->content != '\0') {
            out += ' ';
            out += Txt(c->content);
          }
          out += "?>";
          break;
        default:
          return false;
      }
    }
    out += "</";
    Nome(e);
    out += '>';
    return true;
  }
};

// Whether every namespace declared in the subtree at raiz, the one at `pular` left out, is one
// libxml2's canonicaliser takes: it refuses the whole document for any of them, wherever it is.
bool NamespacesCanonizaveis(xmlNodePtr raiz, xmlNodePtr pular) {
  // Walks the tree in document order without recursion. At `pular` it moves on without descending,
  // so when raiz itself is `pular` nothing is checked and the result is true.
  for (xmlNodePtr cur = raiz; cur != nullptr;) {
    if (cur->type == XML_ELEMENT_NODE && cur != pular) {
      for (xmlNsPtr ns = cur->nsDef; ns != nullptr; ns = ns->next)
        if (!NamespaceCanonizavel(TC14NRapido::Txt(ns->href))) return false;
      if (cur->children != nullptr) {
        cur = cur->children;
        continue;
      }
    }
    while (cur != nullptr && cur != raiz && cur->next == nullptr) cur = cur->parent;
    if (cur == nullptr || cur == raiz) break;
    cur = cur->next;
  }
  return true;
}

// Prepares the scope for TC14NRapido and runs it at the apex. False means this path does not
// handle the document, not that canonicalisation failed, and saida may then hold partial output.
bool C14NRapido(xmlNodePtr apice, xmlNodePtr excluir, std::string& saida) {
  // The writer checks the subtree it writes; the rest of the document is checked here.
  xmlNodePtr raiz = apice->doc != nullptr ? xmlDocGetRootElement(apice->doc) : nullptr;
  // The excluded element needs its own check, because it may lie inside the apex, where the first
  // walk does not go and the writer skips it.
  if ((raiz != nullptr && !NamespacesCanonizaveis(raiz, apice)) ||
      (excluir != nullptr && !NamespacesCanonizaveis(excluir, nullptr)))
    return false;
  TC14NRapido::TNs escopo;
  // namespaces in scope from the ancestors, nearest first
  std::vector<xmlNodePtr> cadeia;
  for (xmlNodePtr p = apice->parent; p != nullptr && p->type == XML_ELEMENT_NODE; p = p->parent)
    cadeia.push_back(p);
  // Applied from the outermost ancestor inwards, so that the nearest declaration of a prefix is
  // the one left: xmlns="urn:a" on the root and xmlns="urn:b" below it leave "urn:b".
  for (auto it = cadeia.rbegin(); it != cadeia.rend(); ++it)
    for (xmlNsPtr ns = (*it)->nsDef; ns != nullptr; ns = ns->next)
      TC14NRapido::Definir(escopo, TC14NRapido::Txt(ns->prefix), TC14NRapido::Txt(ns->href));
  saida.clear();
  saida.reserve(64 * 1024);
  TC14NRapido c{excluir, saida};
  // Nothing has been rendered yet, so the apex writes every non-empty namespace it inherits as
  // well as its own.
  return c.Elemento(apice, escopo, TC14NRapido::TNs{}, true);
}

}  // namespace

// Accepts an empty name or an absolute URI: "urn:x" has the scheme "urn" and passes, while
// "abc/def" has none and is refused, as is a name that does not parse.
bool NamespaceCanonizavel(const char* uri) {
  if (uri == nullptr || *uri == '\0') return true;
  xmlURIPtr u = xmlParseURI(uri);
  const bool ok = u != nullptr && u->scheme != nullptr && *u->scheme != '\0';
  xmlFreeURI(u);
  return ok;
}

// The reference canonicaliser, and the fallback for what the quick writer declines. It clears
// saida first, which discards any partial output from that attempt. Empty output counts as
// failure, even when libxml2 reports none.
bool C14NLibXml2(xmlDocPtr doc, xmlNodePtr apice, xmlNodePtr excluir, std::string& saida) {
  saida.clear();
  TCapturaErrosXml cap;
  TSubconjunto sub{apice, excluir};
  xmlOutputBufferPtr out = xmlAllocOutputBuffer(nullptr);
  if (out == nullptr) return false;
  // Without an apex or an exclusion no callback is passed, and libxml2 takes every node of the
  // document.
  bool usarCallback = apice != nullptr || excluir != nullptr;
  int r = xmlC14NExecute(doc, usarCallback ? Visivel : nullptr, usarCallback ? &sub : nullptr,
                         XML_C14N_1_0, nullptr, 0, out);
  if (r >= 0) {
    xmlOutputBufferFlush(out);
    saida.assign(reinterpret_cast<const char*>(xmlOutputBufferGetContent(out)),
                 xmlOutputBufferGetSize(out));
  }
  // Closing frees the buffer, so the octets have to be copied into saida before this point.
  xmlOutputBufferClose(out);
  return r >= 0 && !saida.empty();
}

// Uses the quick writer only for an element apex; a null apex, meaning the whole document, goes
// straight to libxml2.
bool C14N(xmlDocPtr doc, xmlNodePtr apice, xmlNodePtr excluir, std::string& saida) {
  if (apice != nullptr && apice->type == XML_ELEMENT_NODE && C14NRapido(apice, excluir, saida))
    return true;
  return C14NLibXml2(doc, apice, excluir, saida);
}

// Returns the first match in document order, with `no` itself as a candidate. An empty name
// returns `no` unchanged, and a null ns accepts any namespace. Only elements are descended into,
// so the search must start at an element, not at the document node.
xmlNodePtr BuscarElemento(xmlNodePtr no, std::string_view nome, const char* ns) {
  if (no == nullptr) return nullptr;
  if (nome.empty()) return no;
  // iterative depth-first walk of the subtree
  xmlNodePtr cur = no;
  while (cur != nullptr) {
    if (cur->type == XML_ELEMENT_NODE && cur->name != nullptr &&
        nome == reinterpret_cast<const char*>(cur->name)) {
      if (ns == nullptr) return cur;
      if (cur->ns != nullptr && cur->ns->href != nullptr &&
          std::strcmp(reinterpret_cast<const char*>(cur->ns->href), ns) == 0)
        return cur;
    }
    if (cur->type == XML_ELEMENT_NODE && cur->children != nullptr) {
      cur = cur->children;
      continue;
    }
    while (cur != nullptr && cur != no && cur->next == nullptr) cur = cur->parent;
    // Coming back to the starting node ends the search, so it does not run on into that node's
    // siblings.
    if (cur == nullptr || cur == no) break;
    cur = cur->next;
  }
  return nullptr;
}

// A null node gives an empty string. xmlNodeGetContent allocates its result, which is copied and
// then released with xmlFree.
std::string ConteudoNo(xmlNodePtr no) {
  if (no == nullptr) return {};
  xmlChar* c = xmlNodeGetContent(no);
  std::string s = c != nullptr ? reinterpret_cast<const char*>(c) : "";
  xmlFree(c);
  return s;
}
