// The readers of the CT-e family's replies (DF-e distribution with its compressed documents, event
// result, processed event, query by key) on any text: the distribution reader raises only its
// own exception with a message, bounded in what it decompresses; the others never raise.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cte/component/pcteConsSitCTe.h"
#include "cte/component/pcteEventoCTe.h"
#include "cte/component/pcteRetEventoCTe.h"
#include "dfe/xml/pcnRetDistDFeInt.h"

namespace {

template <typename Leitor>
void Ler(const std::string& texto) {
  Leitor l;
  l.Leitor.Arquivo = texto;
  try {
    l.LerXml();
    l.Leitor.Arquivo = texto;  // a second reading of the same object appends to it
    l.LerXml();
  } catch (...) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registrado = (cte::RegistrarConversorTpEventoCTe(), true);
  (void)registrado;
  const std::string texto(reinterpret_cast<const char*>(data), size);
  {
    TRetDistDFeInt r("CTe");
    r.LimiteDescompactacao = 1 << 20;
    r.Leitor.Arquivo = texto;
    try {
      r.LerXml();
    } catch (const ERetDistDFeIntException&) {
    }
  }
  Ler<cte::TRetEventoCTe>(texto);
  Ler<cte::TRetConsSitCTe>(texto);
  cte::TEventoCTe lote;
  try {
    lote.LerXMLFromString(texto);
    // what was read writes again without raising
    lote.Versao = "4.00";
    if (lote.Evento.Count() > 0) lote.GerarXML();
  } catch (...) {
    std::abort();
  }
  return 0;
}
