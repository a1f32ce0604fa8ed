#include "platform/xml/XmlSeguro.h"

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

#include "platform/xml/XmlRapido.h"

namespace {

void GuardarErro(void* ctx, xmlErrorPtr e) {
  if (ctx == nullptr || e == nullptr) return;
  auto* cap = static_cast<TCapturaErrosXml*>(ctx);
  if (e->level == XML_ERR_WARNING) return;
  cap->Ultimo.Codigo = e->code;
  cap->Ultimo.Mensagem = e->message != nullptr ? e->message : "";
  while (!cap->Ultimo.Mensagem.empty() &&
         (cap->Ultimo.Mensagem.back() == '\n' || cap->Ultimo.Mensagem.back() == '\r'))
    cap->Ultimo.Mensagem.pop_back();
  cap->Ultimo.Linha = e->line;
  cap->Ultimo.Coluna = e->int2;
}

xmlExternalEntityLoader g_loader_padrao = nullptr;

// Schemas include and import local files only; any network address is refused.
xmlParserInputPtr CarregadorSemRede(const char* url, const char* id, xmlParserCtxtPtr ctxt) {
  if (url != nullptr && (strncasecmp(url, "http:", 5) == 0 || strncasecmp(url, "https:", 6) == 0 ||
                         strncasecmp(url, "ftp:", 4) == 0)) {
    return nullptr;
  }
  return g_loader_padrao(url, id, ctxt);
}

}  // namespace

TCapturaErrosXml::TCapturaErrosXml()
    : anterior_ctx_(xmlStructuredErrorContext), anterior_(xmlStructuredError) {
  xmlSetStructuredErrorFunc(this, GuardarErro);
}

TCapturaErrosXml::~TCapturaErrosXml() { xmlSetStructuredErrorFunc(anterior_ctx_, anterior_); }

void IniciarLibXml2() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    g_loader_padrao = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(CarregadorSemRede);
  });
}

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
std::string Salvar(xmlDocPtr doc, xmlNodePtr node) {
  xmlBufferPtr buf = xmlBufferCreate();
  int opts = XML_SAVE_NO_EMPTY | (node != nullptr ? XML_SAVE_NO_DECL : 0);
  xmlSaveCtxtPtr s = xmlSaveToBuffer(buf, "UTF-8", opts);
  if (node != nullptr)
    xmlSaveTree(s, node);
  else
    xmlSaveDoc(s, doc);
  xmlSaveClose(s);
  std::string out(reinterpret_cast<const char*>(xmlBufferContent(buf)),
                  static_cast<size_t>(xmlBufferLength(buf)));
  xmlBufferFree(buf);
  return out;
}
}  // namespace

std::string GravarXml(xmlDocPtr doc) { return Salvar(doc, nullptr); }
std::string GravarNo(xmlDocPtr doc, xmlNodePtr node) { return Salvar(doc, node); }

// The schema of a file: the quick test's, compiled when the file enters the cache, and libxml2's,
// parsed at its first need (a document the quick test passes needs none; compiling both at once
// made the first validation of a process twice as long). A file the quick compiler does not take
// is parsed by libxml2 at once, which gives the verdict on the file and its error.
class TSchemaXml {
 public:
  TSchemaXml(std::string arquivo, std::shared_ptr<const TSchemaCompilado> r, xmlSchemaPtr s)
      : rapido(std::move(r)), arquivo_(std::move(arquivo)), schema_(s) {}
  ~TSchemaXml() {
    if (schema_ != nullptr) xmlSchemaFree(schema_);
  }
  TSchemaXml(const TSchemaXml&) = delete;
  TSchemaXml& operator=(const TSchemaXml&) = delete;
  // the quick acceptance test of the same files; null when they use what it does not handle
  std::shared_ptr<const TSchemaCompilado> rapido;
  // libxml2's schema; null, with the parser's error, when the files are not a valid schema
  xmlSchemaPtr LibXml2(TErroXml& erro) const {
    std::call_once(uma_, [this] {
      if (schema_ == nullptr) schema_ = Analisar(arquivo_, erro_);
    });
    if (schema_ == nullptr) erro = erro_;
    return schema_;
  }
  static xmlSchemaPtr Analisar(const std::string& arquivo, TErroXml& erro,
                               bool* semContexto = nullptr) {
    TCapturaErrosXml cap;
    xmlSchemaParserCtxtPtr pctx = xmlSchemaNewParserCtxt(arquivo.c_str());
    if (pctx == nullptr) {
      if (semContexto != nullptr) *semContexto = true;
      erro = cap.Ultimo;
      return nullptr;
    }
    xmlSchemaSetParserStructuredErrors(pctx, nullptr, nullptr);
    xmlSchemaPtr s = xmlSchemaParse(pctx);
    xmlSchemaFreeParserCtxt(pctx);
    erro = cap.Ultimo;
    return s;
  }

 private:
  std::string arquivo_;
  mutable std::once_flag uma_;
  mutable xmlSchemaPtr schema_;
  mutable TErroXml erro_;
};

namespace {
struct TEntradaCache {
  std::shared_ptr<const TSchemaXml> schema;
  long long mtime = 0;
  long long tamanho = 0;
};
std::mutex g_cache_mutex;
std::map<std::string, TEntradaCache> g_cache;
std::atomic<int> g_parses{0};

// The file's time and size as the cache compares them (zeros when it cannot be read); what
// ArquivoDeSchemaExiste read last on this thread, taken once.
struct TDadosArquivo {
  std::string arquivo;
  long long mtime = 0, tamanho = 0;
  bool regular = false;
};
TDadosArquivo& UltimoLido() {
  thread_local TDadosArquivo d;
  return d;
}
void LerDadosArquivo(const std::string& arquivo, TDadosArquivo& d) {
  struct stat st {};
  d.arquivo = arquivo;
  d.mtime = d.tamanho = 0;
  d.regular = false;
  if (stat(arquivo.c_str(), &st) == 0) {
    d.mtime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    d.tamanho = static_cast<long long>(st.st_size);
    d.regular = S_ISREG(st.st_mode);
  }
}
}  // namespace

bool ArquivoDeSchemaExiste(const std::string& arquivo) {
  TDadosArquivo& d = UltimoLido();
  LerDadosArquivo(arquivo, d);
  return d.regular;
}

void EsquecerArquivoDeSchema() { UltimoLido().arquivo.clear(); }

std::shared_ptr<const TSchemaXml> SchemaEmCache(const std::string& arquivo, TStatusSchema& status,
                                                TErroXml& erro) {
  IniciarLibXml2();
  erro = TErroXml{};
  TDadosArquivo& lido = UltimoLido();
  if (lido.arquivo != arquivo) LerDadosArquivo(arquivo, lido);
  const long long mtime = lido.mtime, tamanho = lido.tamanho;
  lido.arquivo.clear();  // taken: the next call reads the file again
  std::lock_guard<std::mutex> lock(g_cache_mutex);
  auto it = g_cache.find(arquivo);
  if (it != g_cache.end() && it->second.mtime == mtime && it->second.tamanho == tamanho) {
    status = TStatusSchema::Ok;
    return it->second.schema;
  }
  ++g_parses;
  std::shared_ptr<const TSchemaCompilado> rapido = CompilarSchema(arquivo);
  xmlSchemaPtr s = nullptr;
  if (!rapido) {
    bool semContexto = false;
    s = TSchemaXml::Analisar(arquivo, erro, &semContexto);
    if (s == nullptr) {
      status = semContexto ? TStatusSchema::SemContexto : TStatusSchema::SchemaInvalido;
      return nullptr;
    }
  }
  auto shared = std::make_shared<const TSchemaXml>(arquivo, std::move(rapido), s);
  g_cache[arquivo] = TEntradaCache{shared, mtime, tamanho};
  status = TStatusSchema::Ok;
  erro = TErroXml{};
  return shared;
}

int ValidarDocumento(const TSchemaXml& schema, xmlDocPtr doc, TStatusSchema& status,
                     TErroXml& erro) {
  // A document the quick test accepts is one libxml2 accepts too; any other goes to libxml2,
  // for its verdict and its message.
  if (schema.rapido && DocumentoCertamenteValido(*schema.rapido, doc)) {
    status = TStatusSchema::Ok;
    erro = TErroXml{};
    return 0;
  }
  xmlSchemaPtr s = schema.LibXml2(erro);
  if (s == nullptr) {
    status = TStatusSchema::SchemaInvalido;
    return -1;
  }
  TCapturaErrosXml cap;
  xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(s);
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

bool CertamenteValido(const TSchemaXml& schema, const TXmlLeve& doc) {
  return schema.rapido && DocumentoCertamenteValido(*schema.rapido, doc);
}

std::string NamespaceDoSchema(const TSchemaXml& schema) {
  if (schema.rapido) return NamespaceDoSchemaCompilado(*schema.rapido);
  TErroXml erro;
  xmlSchemaPtr s = schema.LibXml2(erro);
  const xmlChar* ns = s != nullptr ? s->targetNamespace : nullptr;
  return ns != nullptr ? reinterpret_cast<const char*>(ns) : "";
}

void EsvaziarCacheSchemas() {
  std::lock_guard<std::mutex> lock(g_cache_mutex);
  g_cache.clear();
}

int ContagemParseSchemas() { return g_parses.load(); }

namespace {
struct TSubconjunto {
  xmlNodePtr apice;
  xmlNodePtr excluir;
};

bool Dentro(xmlNodePtr n, xmlNodePtr raiz) {
  for (; n != nullptr; n = n->parent)
    if (n == raiz) return true;
  return false;
}

int Visivel(void* data, xmlNodePtr node, xmlNodePtr parent) {
  auto* s = static_cast<TSubconjunto*>(data);
  if (node == nullptr) return 0;
  xmlNodePtr e = node;
  if (node->type == XML_NAMESPACE_DECL || node->type == XML_ATTRIBUTE_NODE) e = parent;
  if (e == nullptr) return s->apice == nullptr ? 1 : 0;
  if (s->excluir != nullptr && Dentro(e, s->excluir)) return 0;
  if (s->apice != nullptr && !Dentro(e, s->apice)) return 0;
  return 1;
}
}  // namespace

bool NamespaceCanonizavel(const char* uri) {
  if (uri == nullptr || *uri == '\0') return true;
  xmlURIPtr u = xmlParseURI(uri);
  const bool ok = u != nullptr && u->scheme != nullptr && *u->scheme != '\0';
  xmlFreeURI(u);
  return ok;
}

bool C14NLibXml2(xmlDocPtr doc, xmlNodePtr apice, xmlNodePtr excluir, std::string& saida) {
  saida.clear();
  TCapturaErrosXml cap;
  TSubconjunto sub{apice, excluir};
  xmlOutputBufferPtr out = xmlAllocOutputBuffer(nullptr);
  if (out == nullptr) return false;
  bool usarCallback = apice != nullptr || excluir != nullptr;
  int r = xmlC14NExecute(doc, usarCallback ? Visivel : nullptr, usarCallback ? &sub : nullptr,
                         XML_C14N_1_0, nullptr, 0, out);
  if (r >= 0) {
    xmlOutputBufferFlush(out);
    saida.assign(reinterpret_cast<const char*>(xmlOutputBufferGetContent(out)),
                 xmlOutputBufferGetSize(out));
  }
  xmlOutputBufferClose(out);
  return r >= 0 && !saida.empty();
}

bool C14N(xmlDocPtr doc, xmlNodePtr apice, xmlNodePtr excluir, std::string& saida) {
  if (apice != nullptr && apice->type == XML_ELEMENT_NODE &&
      C14NArvoreRapida(apice, excluir, saida))
    return true;
  return C14NLibXml2(doc, apice, excluir, saida);
}

xmlNodePtr ProximoNo(xmlNodePtr cur, xmlNodePtr raiz, bool descer) {
  if (descer && cur->type == XML_ELEMENT_NODE && cur->children != nullptr) return cur->children;
  while (cur != nullptr && cur != raiz && cur->next == nullptr) cur = cur->parent;
  return cur == nullptr || cur == raiz ? nullptr : cur->next;
}

xmlNodePtr BuscarElemento(xmlNodePtr no, std::string_view nome, const char* ns) {
  if (no == nullptr) return nullptr;
  if (nome.empty()) return no;
  for (xmlNodePtr cur = no; cur != nullptr; cur = ProximoNo(cur, no)) {
    if (cur->type == XML_ELEMENT_NODE && cur->name != nullptr &&
        nome == reinterpret_cast<const char*>(cur->name)) {
      if (ns == nullptr) return cur;
      if (cur->ns != nullptr && cur->ns->href != nullptr &&
          std::strcmp(reinterpret_cast<const char*>(cur->ns->href), ns) == 0)
        return cur;
    }
  }
  return nullptr;
}

std::string ConteudoNo(xmlNodePtr no) {
  if (no == nullptr) return {};
  xmlChar* c = xmlNodeGetContent(no);
  std::string s = c != nullptr ? reinterpret_cast<const char*>(c) : "";
  xmlFree(c);
  return s;
}
