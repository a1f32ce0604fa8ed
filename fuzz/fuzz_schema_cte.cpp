// The quick schema test of the CT-e layouts against libxml2: whenever it says "certainly valid"
// of a text, over its light reading (strict or wide) or over libxml2's tree, libxml2's own
// validator (compiled here from the file, not through the cache that uses the quick test)
// agrees, for the document's schema, whose modal slot takes any element unchecked, and for the
// road modal's.
#include <libxml/xmlschemas.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/xml/XmlRapido.h"
#include "platform/xml/XmlSeguro.h"

namespace {

struct TEsquema {
  std::shared_ptr<const TSchemaCompilado> rapido;
  xmlSchemaPtr libxml2 = nullptr;
  explicit TEsquema(const std::string& arquivo) {
    IniciarLibXml2();
    rapido = CompilarSchema(std::string(TESSALY_SOURCE_DIR) + "/Schemas/CTe/" + arquivo);
    TCapturaErrosXml cap;
    xmlSchemaParserCtxtPtr p = xmlSchemaNewParserCtxt(
        (std::string(TESSALY_SOURCE_DIR) + "/Schemas/CTe/" + arquivo).c_str());
    libxml2 = xmlSchemaParse(p);
    xmlSchemaFreeParserCtxt(p);
    if (!rapido || libxml2 == nullptr) std::abort();
  }
  bool Valido(xmlDocPtr doc) const {
    TCapturaErrosXml cap;
    xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(libxml2);
    const int r = xmlSchemaValidateDoc(v, doc);
    xmlSchemaFreeValidCtxt(v);
    return r == 0;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TEsquema esquemas[] = {TEsquema("cte_v4.00.xsd"),
                                      TEsquema("cteModalRodoviario_v4.00.xsd")};
  const std::string texto(reinterpret_cast<const char*>(data), size);
  TXmlLeve leve, amplo;
  const bool lido = leve.Ler(texto), lidoAmplo = amplo.Ler(texto, true);
  if (lido && !lidoAmplo) std::abort();  // the wide subset holds the strict one
  TErroXml erro;
  TXmlDocPtr doc = LerXmlSeguro(texto, &erro);
  if (!doc) {
    if (lidoAmplo) std::abort();  // a light reading takes only what libxml2 takes
    return 0;
  }
  for (const TEsquema& e : esquemas) {
    const bool certo = (lido && DocumentoCertamenteValido(*e.rapido, leve)) ||
                       (lidoAmplo && DocumentoCertamenteValido(*e.rapido, amplo)) ||
                       DocumentoCertamenteValido(*e.rapido, doc.get());
    if (certo && !e.Valido(doc.get())) std::abort();
  }
  return 0;
}
