// The text node against the object model (libxml2): a tree the input describes (names, a
// namespace, attributes and contents of any bytes, children, a content set after them) is
// written by both, and every byte of the two texts is the same, as is the error when one
// raises. The object model's own writing of that tree is also held to libxml2's writer.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "dfe/xml/testsupport/XmlTextoDiferencial.h"

namespace {

xml_texto::Elemento Elemento(FuzzedDataProvider& d, int profundidade) {
  static const char* const kNomes[] = {"DPS", "infDPS", "p:x", "vServ", " "};
  xml_texto::Elemento e(d.PickValueInArray(kNomes));
  auto texto = [&d] {
    return d.ConsumeBool() ? d.ConsumeRandomLengthString(64)
                           : xml_texto::Pedacos()[d.ConsumeIntegralInRange<std::size_t>(
                                 0, xml_texto::Pedacos().size() - 1)];
  };
  if (d.ConsumeIntegralInRange(0, 3) == 0)
    e.namespaces.push_back({texto(), d.ConsumeBool() ? "" : "p"});
  for (int i = d.ConsumeIntegralInRange(0, 2); i > 0; --i)
    e.atributos.push_back({d.ConsumeBool() ? "Id" : "versao", texto()});
  if (d.ConsumeBool()) e.conteudo = texto();
  if (profundidade > 0)
    for (int i = d.ConsumeIntegralInRange(0, 3); i > 0; --i)
      e.filhos.push_back(Elemento(d, profundidade - 1));
  if (d.ConsumeIntegralInRange(0, 5) == 0) e.conteudoDepois = texto();
  return e;
}

std::string Escrito(std::string (*escrever)(const xml_texto::Elemento&),
                    const xml_texto::Elemento& e) {
  try {
    return escrever(e);
  } catch (const EZUZaXmlException& x) {
    return std::string("erro: ") + x.what();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider d(data, size);
  const xml_texto::Elemento e = Elemento(d, 3);
  if (Escrito(xml_texto::PeloTexto, e) != Escrito(xml_texto::PeloModelo, e)) std::abort();
  // and the object model's own writing of the tree is libxml2's
  try {
    const auto [proprio, libxml2] = xml_texto::PeloModeloDosDoisModos(e);
    if (proprio != libxml2) std::abort();
  } catch (const EZUZaXmlException&) {
  }
  return 0;
}
