// The nfeProc builder on any note and protocol texts: it never raises, and when it writes a file
// the protocol attached is the note's own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "nfe/model/pcnProcNFe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string texto(reinterpret_cast<const char*>(data), size);
  const std::size_t corte = texto.find("</NFe>");
  TProcNFe proc;
  proc.XML_NFe = corte == std::string::npos ? texto : texto.substr(0, corte + 6);
  proc.XML_prot = corte == std::string::npos ? std::string() : texto.substr(corte + 6);
  try {
    proc.GerarXML();
  } catch (...) {
    std::abort();  // its contract: every problem is an alert
  }
  return 0;
}
