// The readers of the NF-e services' replies (consultation, event, voiding, batch receipt, CSC
// administration) on any text: none ever raises, as their contracts say.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "nfe/component/pcnRetAdmCSCNFCe.h"
#include "nfe/component/pcnRetConsSitNFe.h"
#include "nfe/component/pcnRetEnvEventoNFe.h"
#include "nfe/component/pcnRetEnvNFe.h"
#include "nfe/component/pcnRetInutNFe.h"

namespace {

template <typename Leitor>
void Ler(const std::string& texto) {
  Leitor l;
  l.Leitor.Arquivo = texto;
  try {
    l.LerXml();
    l.Leitor.Arquivo = texto;  // a second reading of the same object starts afresh
    l.LerXml();
  } catch (...) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string texto(reinterpret_cast<const char*>(data), size);
  Ler<TRetConsSitNFe>(texto);
  Ler<TRetEventoNFe>(texto);
  Ler<TRetInutNFe>(texto);
  Ler<TretEnvNFe>(texto);
  Ler<TRetAdmCSCNFCe>(texto);
  return 0;
}
