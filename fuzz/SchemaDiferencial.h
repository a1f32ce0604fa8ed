#pragma once
// The schema targets' referee: the quick schema test of a schema file and libxml2's own
// validator of it (compiled here from the file, not through the cache that uses the quick test).
// Whenever the quick test says "certainly valid" of a text, over its light reading (strict or
// wide) or over libxml2's tree, libxml2 must agree; a light reading takes only what libxml2 takes.
#include <libxml/xmlschemas.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/xml/XmlRapido.h"
#include "platform/xml/XmlSeguro.h"

namespace fuzz_schema {

struct TEsquema {
  std::shared_ptr<const TSchemaCompilado> rapido;
  xmlSchemaPtr libxml2 = nullptr;
  // `arquivo` under the repository's Schemas/
  explicit TEsquema(const std::string& arquivo) {
    IniciarLibXml2();
    const std::string caminho = std::string(TESSALY_SOURCE_DIR) + "/Schemas/" + arquivo;
    rapido = CompilarSchema(caminho);
    TCapturaErrosXml cap;
    xmlSchemaParserCtxtPtr p = xmlSchemaNewParserCtxt(caminho.c_str());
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

// Aborts on any disagreement of the text with one of the `n` schemas.
inline void Conferir(const std::string& texto, const TEsquema* esquemas, size_t n) {
  TXmlLeve leve, amplo;
  const bool lido = leve.Ler(texto), lidoAmplo = amplo.Ler(texto, true);
  if (lido && !lidoAmplo) std::abort();  // the wide subset holds the strict one
  TErroXml erro;
  TXmlDocPtr doc = LerXmlSeguro(texto, &erro);
  if (!doc) {
    if (lidoAmplo) std::abort();
    return;
  }
  for (size_t k = 0; k < n; ++k) {
    const TEsquema& e = esquemas[k];
    const bool certo = (lido && DocumentoCertamenteValido(*e.rapido, leve)) ||
                       (lidoAmplo && DocumentoCertamenteValido(*e.rapido, amplo)) ||
                       DocumentoCertamenteValido(*e.rapido, doc.get());
    if (certo && !e.Valido(doc.get())) std::abort();
  }
}

}  // namespace fuzz_schema
