// The component's loader of one or several notes (NFe, nfeProc) on any text: it answers what
// happened, and a text it does not take, or that fails half-way, adds no note at all.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "nfe/component/ZUZaNFe.h"
#include "nfe/component/ZUZaNFeNotasFiscais.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TZUZaNFe* componente = new TZUZaNFe();  // one for the whole run
  TNotasFiscais& notas = componente->NotasFiscais();
  notas.Clear();
  const std::string texto(reinterpret_cast<const char*>(data), size);
  bool lido = false;
  try {
    lido = notas.LoadFromString(texto);
  } catch (const std::exception&) {
    if (notas.Count() != 0) std::abort();
    return 0;
  }
  if (lido != (notas.Count() > 0)) std::abort();
  for (NotaFiscal& n : notas)
    if (n.XMLOriginal().empty()) std::abort();
  return 0;
}
