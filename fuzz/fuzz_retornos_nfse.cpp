// The readers of NFS-e web-service replies (SOAP body, fault, result element, HTML code) of the
// transports on any text.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZWebservice.h"

namespace {

// Reaches the reply readers the transports share.
template <class T>
class TLeitorRetorno : public T {
 public:
  TLeitorRetorno() : T(nullptr, TMetodo::tmRecepcionar, "https://127.0.0.1/") {}
  void Ler(const std::string& texto, const std::vector<std::string>& nomes) {
    try {
      this->ObterConteudoRetorno(texto, nomes);
    } catch (const std::exception&) {
    }
    try {
      TZUZaXmlDocument doc;
      doc.LoadFromXml(texto);
      this->VerificarFalhaSoap(doc);
    } catch (const std::exception&) {
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string texto(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> nomes = {"outputXML", "EnviarLoteRpsResposta"};
  TLeitorRetorno<TRAZeROVaZWebserviceSoap11>().Ler(texto, nomes);
  TLeitorRetorno<TRAZeROVaZWebserviceSoap12>().Ler(texto, {});
  TLeitorRetorno<TRAZeROVaZWebserviceNoSoap>().Ler(texto, nomes);
  ExtrairHtmlRetorno(texto);
  return 0;
}
