// The INI form of a note on any text: the reader raises only its own error, and what it reads,
// once written, reads back to the same INI text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "nfe/component/ZUZaNFeIni.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string texto(reinterpret_cast<const char*>(data), size);
  TNFe a;
  try {
    if (!LerNFeIniTexto(a, texto)) return 0;
  } catch (const ENFeIniException&) {
    return 0;
  } catch (...) {
    std::abort();
  }
  std::string ini;
  try {
    ini = GerarNFeIni(a);
  } catch (const ENFeIniChaveInvalida&) {
    return 0;
  } catch (const ENFeIniException&) {
    return 0;  // a list longer than the form numbers
  } catch (...) {
    std::abort();
  }
  TNFe b;
  try {
    if (!LerNFeIniTexto(b, ini)) std::abort();
    if (GerarNFeIni(b) != ini) std::abort();
  } catch (...) {
    std::abort();
  }
  return 0;
}
