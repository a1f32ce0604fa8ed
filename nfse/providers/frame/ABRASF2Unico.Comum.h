#pragma once
// What the providers of the ABRASF 2 service model share (abrasf2unico, abrasfconfig): a client
// over SOAP 1.1 with the reply cleaning its provider lists, and the model's rows.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "nfse/providers/frame/ABRASF2x.Comum.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"

namespace abrasf2unico {

// The ABRASF 2 service namespace (its service description's), base of the ABRASF SOAPActions.
inline constexpr const char* kServicoABRASF = "http://nfse.abrasf.org.br";

template <TPassoLimpeza... Passos>
class TCliente : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::vector<TPassoLimpeza> PassosLimpeza() const override { return {Passos...}; }
};

// The rows of the ABRASF 2 service model itself: nfse:<operation>Request, SOAPAction of the
// ABRASF service namespace, the result under outputXML; the ten ABRASF 2 operations.
std::span<const TLinhaOperacao> TabelaModeloAbrasf();

// "xmlns:<p>="<ns>"" (or "xmlns=" without a prefix) for the Envelope element. A prefix may not be
// bound to an empty namespace: a namespace the services table leaves empty becomes APadrao.
std::string DeclaracaoEnvelope(const std::string& APrefixo, const std::string& ANameSpace,
                               const std::string& APadrao = "");

}  // namespace abrasf2unico
