// The TXT reader on any lines: it reads or raises one of its exceptions, nothing else.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "nfe/model/pcnNFeRTXT.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string texto(reinterpret_cast<const char*>(data), size);
  TNFe nota;
  TNFeRTXT leitor(nota);
  std::size_t de = 0;
  while (de <= texto.size()) {
    const std::size_t f = texto.find('\n', de);
    leitor.ConteudoArquivo.push_back(texto.substr(de, f == std::string::npos ? f : f - de));
    if (f == std::string::npos) break;
    de = f + 1;
  }
  try {
    leitor.LerTxt();
  } catch (const std::exception&) {
    // every refusal is an exception with a message; a crash or a sanitizer report is a finding
  }
  return 0;
}
