// The INI form of a CT-e on any text: the reader raises only the component's error, and what it
// reads, once written, reads back to the same INI text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cte/component/ZUZaCTe.h"
#include "cte/component/ZUZaCTeIni.h"

namespace {

// The writer wants a valid access key; the text's own does not matter here.
const char kId[] = "CTe35240111222333000181570010000001231102030404";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string texto(reinterpret_cast<const char*>(data), size);
  // always INI text, never a file name
  texto.insert(0, "[=]\n");
  cte::TCTe a;
  try {
    cte::LerCTeIni(a, texto);
  } catch (const cte::RORIvUDuRezuzavev&) {
    return 0;
  } catch (...) {
    std::abort();
  }
  a.infCTe.Id = kId;
  std::string ini;
  try {
    ini = cte::GerarCTeIni(a);
  } catch (const cte::RORIvUDuRezuzavev&) {
    return 0;  // a list longer than the form numbers
  } catch (...) {
    std::abort();
  }
  cte::TCTe b;
  try {
    cte::LerCTeIni(b, ini);
    b.infCTe.Id = kId;
    if (cte::GerarCTeIni(b) != ini) std::abort();
  } catch (...) {
    std::abort();
  }
  return 0;
}
