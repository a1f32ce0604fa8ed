// The readers of SEFAZ replies (service status, batch receipt, register query) on any text.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "dfe/xml/pcnRetConsCad.h"
#include "dfe/xml/pcnRetConsReciDFe.h"
#include "dfe/xml/pcnRetConsStatServ.h"

// Hands the same input text to three reply readers, each built fresh in its own block, so that a
// refusal by one neither stops nor feeds the next; a standard exception counts as a normal
// outcome.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string texto(reinterpret_cast<const char*>(data), size);
  try {
    TRetConsStatServ s("");
    s.Leitor.Arquivo = texto;
    s.LerXml();
  } catch (const std::exception&) {
  }
  try {
    TRetConsReciDFe r("NFe");
    r.Leitor.Arquivo = texto;
    r.LerXML();
  } catch (const std::exception&) {
  }
  try {
    TRetConsCad c;
    c.Leitor.Arquivo = texto;
    c.LerXML();
  } catch (const std::exception&) {
  }
  return 0;
}
