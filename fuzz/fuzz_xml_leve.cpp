// The light reader and its canonicaliser against libxml2: a text the light reading takes,
// libxml2 parses, and both canonical forms of its root (and of libxml2's fast writer) are the
// same octets as libxml2's own canonicaliser gives, as are the pieces of the canonical form in
// place whenever the light reading gives them; the same of a wide reading.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/XmlRapido.h"
#include "platform/xml/XmlSeguro.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string texto(reinterpret_cast<const char*>(data), size);
  TErroXml erro;
  TXmlDocPtr doc = LerXmlSeguro(texto, &erro);
  TXmlLeve leve;
  const bool lido = leve.Ler(texto);
  if (lido && !doc) std::abort();  // the light reading takes only what libxml2 takes
  TXmlLeve amplo;                  // the wide reading: the same, over its wider subset
  const bool lidoAmplo = amplo.Ler(texto, true);
  if ((lidoAmplo && !doc) || (lido && !lidoAmplo)) std::abort();
  if (!doc) return 0;
  xmlNodePtr raiz = xmlDocGetRootElement(doc.get());
  std::string referencia, rapido;
  const bool ok = C14NLibXml2(doc.get(), raiz, nullptr, referencia);
  if (C14N(doc.get(), raiz, nullptr, rapido) != ok) std::abort();
  if (ok && rapido != referencia) std::abort();
  for (const TXmlLeve* l : {lido ? &leve : nullptr, lidoAmplo ? &amplo : nullptr}) {
    if (l == nullptr) continue;
    std::string daLeitura;
    l->C14N(l->Raiz(), daLeitura);
    if (!ok || daLeitura != referencia) std::abort();
    std::string inicio;
    std::vector<std::string_view> partes;
    if (l->C14NNoLugar(l->Raiz(), inicio, partes)) {
      for (std::string_view p : partes) inicio.append(p);
      if (inicio != referencia) std::abort();
    }
  }
  return 0;
}
