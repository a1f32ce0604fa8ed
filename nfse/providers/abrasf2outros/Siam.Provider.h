#pragma once
// Siam: ABRASF 2.00 by synchronous batch only (synchronous batch, batch query, cancellation),
// each operation "tem:" + the message's name in the .NET default namespace with the escaped
// message in "tem:param"; its messages in its own schema namespace; nothing signed and no client
// certificate. Its replies lie at return / outputXML.

#include <span>
#include <string>

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/Classes.h"
#include "nfse/providers/frame/Outros.Comum.h"

namespace siam {
// Its schema namespace (the host is a configuration value of the provider).
inline constexpr const char* kEsquema = "http://www.siam.exemplo/siam/nfse.xsd";
}  // namespace siam

class TNFSeW_Siam200 final : public TEscritorRegras<TNFSeW_Siam200, TNFSeW_ABRASFv2> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeR_Siam200 final : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRAZeROVaZWebserviceSiam200 : public abrasf2outros::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAVeZAZaProviderSiam200
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Siam200, TNFSeR_Siam200,
                             TRAZeROVaZWebserviceSiam200> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
};

void RegistrarProvedorSiam();
