// The distribution reply with its compressed documents, on any text: bounded decompression, an
// exception with a message or a reading, nothing else.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "dfe/xml/pcnRetDistDFeInt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TRetDistDFeInt r("NFe");
  r.LimiteDescompactacao = 1 << 20;
  r.Leitor.Arquivo.assign(reinterpret_cast<const char*>(data), size);
  try {
    r.LerXml();
  } catch (const std::exception&) {
  }
  return 0;
}
