#pragma once
// DeISS: ABRASF 2.03, ten services; the operations' namespace and SOAPAction base come from
// the services table for the environment.

#include <span>
#include <string>

#include "nfse/providers/abrasf2x/DeISS.GravarXml.h"
#include "nfse/providers/abrasf2x/DeISS.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

class TRAZeROVaZWebserviceDeISS203 : public abrasf2x::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
};

class TRAVeZAZaProviderDeISS203
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_DeISS203, TNFSeR_DeISS203,
                             TRAZeROVaZWebserviceDeISS203> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // The ABRASF 2.03 package: its messages are ABRASF's.
  std::string GetSchemaPath() override;

 protected:
  // its operations are declared with the environment's NameSpace
  std::unique_ptr<TRAZeROVaZWebservice> InstanciarClienteWebService(TMetodo AMetodo) override {
    abrasf2x::ExigirNameSpace(*this);
    return TFabricasPadrao::InstanciarClienteWebService(AMetodo);
  }
};

void RegistrarProvedorDeISS();
