#pragma once
// Siam: ABRASF 2.00 by synchronous batch only (synchronous batch, batch query, cancellation),
// each operation "tem:" + the message's name in the .NET default namespace with the escaped
// message in "tem:param"; its messages in its own schema namespace; nothing signed and no client
// certificate. Its replies lie at return / outputXML.

#include <optional>
#include <string>

#include "nfse/providers/abrasf2outros/Outros.Comum.h"

namespace siam {
// Its schema namespace (the host is a configuration value of the provider).
inline constexpr const char* kEsquema = "http://www.siam.exemplo/siam/nfse.xsd";
}  // namespace siam

NFSE_ESCRITOR_LEITOR_PADRAO(TNFSeW_Siam200, TNFSeR_Siam200);

class TRAZeROVaZWebserviceSiam200 : public abrasf2outros::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::optional<TOperacaoSoap> Operacao(TMetodo AMetodo) const override;
};

class TRAVeZAZaProviderSiam200
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Siam200, TNFSeR_Siam200,
                             TRAZeROVaZWebserviceSiam200> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
};

void RegistrarProvedorSiam();
