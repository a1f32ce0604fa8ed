#pragma once
// eReceita: ABRASF 2.02, eight services (no queries of services rendered or taken), prefixed
// parts, a namespace and SOAPAction base fixed per environment.

#include <span>
#include <string>

#include "nfse/providers/abrasf2x/eReceita.GravarXml.h"
#include "nfse/providers/abrasf2x/eReceita.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

class TRAZeROVaZWebserviceeReceita202 : public abrasf2x::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
};

class TRAVeZAZaProvidereReceita202
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_eReceita202, TNFSeR_eReceita202,
                             TRAZeROVaZWebserviceeReceita202> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // The ABRASF 2.02 package: its messages are ABRASF's.
  std::string GetSchemaPath() override;
};

void RegistrarProvedoreReceita();
