#pragma once
// libxml2 the way the signers and validators use it: documents parsed with no network access, no
// DTD loading and no entity substitution; errors captured per call instead of printed; a
// process-wide cache in which each schema file is parsed once (and again only when the file
// changes); and inclusive C14N 1.0 of a document subset, optionally leaving one subtree out (the
// enveloped signature).

#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <memory>
#include <string>
#include <string_view>

struct TErroXml {
  int Codigo = 0;
  std::string Mensagem;  // trimmed of its trailing line break
  int Linha = 0;
  int Coluna = 0;
  bool Existe() const { return Codigo != 0 || !Mensagem.empty(); }
};

// While alive, libxml2 errors raised in this thread land in `Ultimo` (the last one wins) and are
// not printed. Nested guards restore the previous handler.
class TCapturaErrosXml {
 public:
  TCapturaErrosXml();
  ~TCapturaErrosXml();
  TCapturaErrosXml(const TCapturaErrosXml&) = delete;
  TCapturaErrosXml& operator=(const TCapturaErrosXml&) = delete;
  TErroXml Ultimo;

 private:
  void* anterior_ctx_;
  xmlStructuredErrorFunc anterior_;
};

struct TXmlDocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using TXmlDocPtr = std::unique_ptr<xmlDoc, TXmlDocFree>;

// Initialises libxml2 once per process and installs the loader that refuses network URLs.
void IniciarLibXml2();

// Parses the bytes (UTF-8 unless the declaration says otherwise), keeping white space unless told
// otherwise; null on failure, with the parser's last error in *erro. A document with a DOCTYPE is
// refused ("DOCTYPE não é permitido no documento").
TXmlDocPtr LerXmlSeguro(std::string_view bytes, TErroXml* erro = nullptr,
                        bool manterEspacos = true);

// Serialises a document with its declaration, empty elements as start and end tag, no indent.
std::string GravarXml(xmlDocPtr doc);
// Serialises one node (no declaration, no formatting).
std::string GravarNo(xmlDocPtr doc, xmlNodePtr node);

enum class TStatusSchema { Ok, SemContexto, SchemaInvalido, SemContextoValidacao };

// The schema of a file, from the process-wide cache. Thread-safe; a schema is shared read-only by
// every validation. The quick acceptance test (platform/xml/XmlRapido.h) is compiled when the
// file enters the cache; libxml2's parse of the file waits for the first document the quick test
// leaves to it, unless the quick compiler does not take the file (then it is parsed at once, and
// an invalid schema is SchemaInvalido here).
// Whether a schema's file is there (a regular file). What it reads of the file (its time and
// size) serves this thread's next SchemaEmCache of the same file, which does not read them
// again, until EsquecerArquivoDeSchema: call both around one validation.
bool ArquivoDeSchemaExiste(const std::string& arquivo);
void EsquecerArquivoDeSchema();
class TSchemaXml;
std::shared_ptr<const TSchemaXml> SchemaEmCache(const std::string& arquivo, TStatusSchema& status,
                                                TErroXml& erro);
// Validates a parsed document: 0 when valid, otherwise libxml2's code, with the last error. A
// document the quick acceptance test passes is not walked by libxml2's validator; the verdict is
// the same. -1 with SchemaInvalido when libxml2, parsing the schema at this first need, refuses it.
int ValidarDocumento(const TSchemaXml& schema, xmlDocPtr doc, TStatusSchema& status,
                     TErroXml& erro);
// true when the schema's quick acceptance test is certain the lightly read text is valid; false
// means "ask libxml2" (ValidarDocumento on the parsed text).
class TXmlLeve;
bool CertamenteValido(const TSchemaXml& schema, const TXmlLeve& doc);
// The schema's target namespace ("" when it has none).
std::string NamespaceDoSchema(const TSchemaXml& schema);
// Forgets every cached schema (tests).
void EsvaziarCacheSchemas();
// How many times a schema file was read into the cache since start (tests of the cache).
int ContagemParseSchemas();

// Inclusive C14N 1.0 without comments of the subtree at `apice` (the whole document when null),
// with the subtree at `excluir` left out (none when null). Namespaces in scope on the apex are
// rendered on it, as XML-DSig requires of a same-document reference. false when libxml2 fails.
bool C14N(xmlDocPtr doc, xmlNodePtr apice, xmlNodePtr excluir, std::string& saida);
// Whether libxml2's canonicaliser takes a document declaring that namespace name: "" (an
// undeclaration) or an absolute URI; a relative or unparsable one fails the whole document.
bool NamespaceCanonizavel(const char* uri);
// The same through libxml2's canonicaliser (the reference the faster writer is tested against).
bool C14NLibXml2(xmlDocPtr doc, xmlNodePtr apice, xmlNodePtr excluir, std::string& saida);

// First element of the subtree at `no` (itself included, depth first) with that local name and,
// when `ns` is given, that namespace.
xmlNodePtr BuscarElemento(xmlNodePtr no, std::string_view nome, const char* ns = nullptr);
// The node after `cur` in document order within the subtree at `raiz` (null past its end); an
// element's children come next unless `descer` is false.
xmlNodePtr ProximoNo(xmlNodePtr cur, xmlNodePtr raiz, bool descer = true);
// Concatenated text content of a node.
std::string ConteudoNo(xmlNodePtr no);
