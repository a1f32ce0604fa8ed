#pragma once
// ADPM: ABRASF 2.03, ten services (synchronous batch by default), the operations in the ABRASF
// service namespace declared on the envelope, and the issuer's authorisation in the HTTP header
// "Authorization".

#include <optional>
#include <string>

#include "nfse/core/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/abrasf2x/ADPM.GravarXml.h"
#include "nfse/providers/abrasf2x/ADPM.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"

class TRAZeROVaZWebserviceADPM203 : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::optional<TOperacaoSoap> Operacao(TMetodo AMetodo) const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderADPM203
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_ADPM203, TNFSeR_ADPM203,
                             TRAZeROVaZWebserviceADPM203> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
};

void RegistrarProvedorADPM();
