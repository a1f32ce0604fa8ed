/*
 * Declares the Digifred client, which only supplies a table of operations, and the provider that
 * joins it to its own writer and reader. Creating these objects is left to TFabricasPadrao, so the
 * provider itself overrides just the configuration.
 */
#pragma once
// Digifred: ABRASF 2.00, ten services, the operations in the ABRASF service namespace.

#include <span>
#include <string>

#include "nfse/providers/abrasf2x/Digifred.GravarXml.h"
#include "nfse/providers/abrasf2x/Digifred.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

class TRAZeROVaZWebserviceDigifred200 : public abrasf2x::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAVeZAZaProviderDigifred200
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Digifred200, TNFSeR_Digifred200,
                             TRAZeROVaZWebserviceDigifred200> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
};

void RegistrarProvedorDigifred();
