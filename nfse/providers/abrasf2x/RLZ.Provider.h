#pragma once
// RLZ in its 2.03 layout (its 1.00 layout, a note document of its own, is in nfse/providers/rlz):
// ABRASF 2.03, ten services, the operations in the ABRASF service namespace declared on the
// envelope, without a client certificate on the connection.

#include <span>
#include <string>

#include "nfse/providers/abrasf2x/RLZ.GravarXml.h"
#include "nfse/providers/abrasf2x/RLZ.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

class TRAZeROVaZWebserviceRLZ203 : public abrasf2x::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAVeZAZaProviderRLZ203 : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_RLZ203,
                                                       TNFSeR_RLZ203, TRAZeROVaZWebserviceRLZ203> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // The ABRASF 2.03 package: its messages are ABRASF's.
  std::string GetSchemaPath() override;
};

// Registers proRLZ for the 2.03 layout.
void RegistrarProvedorRLZ203();
