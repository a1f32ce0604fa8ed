#pragma once
// Coplan: ABRASF 2.01, ten services; each operation is a pair of nested elements with the
// header and the message in CDATA, and the part's namespace names the environment.

#include <span>
#include <string>

#include "nfse/providers/abrasf2x/Coplan.GravarXml.h"
#include "nfse/providers/abrasf2x/Coplan.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

class TRAZeROVaZWebserviceCoplan201 : public abrasf2x::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderCoplan201
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Coplan201, TNFSeR_Coplan201,
                             TRAZeROVaZWebserviceCoplan201> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // The ABRASF 2.01 package: its messages are ABRASF's.
  std::string GetSchemaPath() override;
};

void RegistrarProvedorCoplan();
