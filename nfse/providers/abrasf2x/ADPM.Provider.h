#pragma once
// ADPM: ABRASF 2.03, ten services (synchronous batch by default), the operations in the ABRASF
// service namespace declared on the envelope, and the issuer's authorisation in the HTTP header
// "Authorization".

#include <span>
#include <string>

#include "nfse/providers/abrasf2x/ADPM.GravarXml.h"
#include "nfse/providers/abrasf2x/ADPM.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

class TRAZeROVaZWebserviceADPM203 : public abrasf2x::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAVeZAZaProviderADPM203
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_ADPM203, TNFSeR_ADPM203,
                             TRAZeROVaZWebserviceADPM203> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // The ABRASF 2.03 package: its messages are ABRASF's.
  std::string GetSchemaPath() override;
};

void RegistrarProvedorADPM();
