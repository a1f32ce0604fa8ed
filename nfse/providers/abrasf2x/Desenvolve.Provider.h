#pragma once
// Desenvolve: ABRASF 2.03, batch (both kinds), single note, batch query, query by RPS and
// cancellation, in single-part bodies (part "xml") without header and an empty SOAPAction; no
// note query after a cancellation.

#include <span>
#include <string>

#include "nfse/providers/abrasf2x/Desenvolve.GravarXml.h"
#include "nfse/providers/abrasf2x/Desenvolve.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

class TRAZeROVaZWebserviceDesenvolve203 : public abrasf2x::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAVeZAZaProviderDesenvolve203
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Desenvolve203, TNFSeR_Desenvolve203,
                             TRAZeROVaZWebserviceDesenvolve203> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
};

void RegistrarProvedorDesenvolve();
