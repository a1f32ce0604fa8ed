#pragma once
// Asten: ABRASF 2.02, ten services, header-and-data bodies inside a "parameters" element; the
// batch carries the issuer's authorisation as Token (escaped, before signing).

#include <span>
#include <string>

#include "nfse/providers/abrasf2x/Asten.GravarXml.h"
#include "nfse/providers/abrasf2x/Asten.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

class TRAZeROVaZWebserviceAsten202 : public abrasf2x::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAVeZAZaProviderAsten202
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Asten202, TNFSeR_Asten202,
                             TRAZeROVaZWebserviceAsten202> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;

 protected:
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
};

void RegistrarProvedorAsten();
