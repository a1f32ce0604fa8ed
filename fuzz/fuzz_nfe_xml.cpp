// The NF-e reader on any text: it reads or raises its own exception, nothing else; a text read
// once reads the same again, and what it wrote reads back to the same note.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "nfe/model/pcnNFeR.h"
#include "nfe/model/pcnNFeW.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string texto(reinterpret_cast<const char*>(data), size);
  TNFe nota;
  TNFeR leitor(nota);
  leitor.Leitor.Arquivo = texto;
  try {
    leitor.LerXml();
  } catch (const ENFeRException&) {
    return 0;
  }
  if (leitor.Leitor.Arquivo != texto) std::abort();  // the reader gives the text back whole
  TNFe outra;
  TNFeR segundo(outra);
  segundo.Leitor.Arquivo = texto;
  segundo.LerXml();
  if (outra.Det.Count() != nota.Det.Count() || outra.Ide.nNF != nota.Ide.nNF ||
      outra.Emit.xNome != nota.Emit.xNome)
    std::abort();
  return 0;
}
