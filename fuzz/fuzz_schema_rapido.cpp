// The quick schema test against libxml2: whenever it says "certainly valid", libxml2's own
// validator (compiled here from the file, not through the cache that uses the quick test)
// agrees.
#include <libxml/xmlschemas.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/xml/XmlRapido.h"
#include "platform/xml/XmlSeguro.h"

namespace {
const std::string kSchema = std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFe/nfe_v4.00.xsd";

xmlSchemaPtr SchemaLibXml2() {
  static xmlSchemaPtr s = [] {
    IniciarLibXml2();
    TCapturaErrosXml cap;
    xmlSchemaParserCtxtPtr p = xmlSchemaNewParserCtxt(kSchema.c_str());
    xmlSchemaPtr r = xmlSchemaParse(p);
    xmlSchemaFreeParserCtxt(p);
    return r;
  }();
  return s;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TStatusSchema st;
  TErroXml erro;
  static auto schema = SchemaEmCache(kSchema, st, erro);
  if (!schema || SchemaLibXml2() == nullptr) std::abort();
  const std::string texto(reinterpret_cast<const char*>(data), size);
  TXmlLeve leve;
  if (!leve.Ler(texto) || !CertamenteValido(*schema, leve)) return 0;
  TXmlDocPtr doc = LerXmlSeguro(texto, &erro);
  if (!doc) std::abort();
  TCapturaErrosXml cap;
  xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(SchemaLibXml2());
  const int r = xmlSchemaValidateDoc(v, doc.get());
  xmlSchemaFreeValidCtxt(v);
  if (r != 0) std::abort();
  return 0;
}
