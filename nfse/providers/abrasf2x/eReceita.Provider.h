#pragma once
// eReceita: ABRASF 2.02, eight services (no queries of services rendered or taken), prefixed
// parts, a namespace and SOAPAction base fixed per environment.

#include <optional>
#include <string>

#include "nfse/core/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/abrasf2x/eReceita.GravarXml.h"
#include "nfse/providers/abrasf2x/eReceita.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"

class TRAZeROVaZWebserviceeReceita202
    : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::optional<TOperacaoSoap> Operacao(TMetodo AMetodo) const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProvidereReceita202
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_eReceita202, TNFSeR_eReceita202,
                             TRAZeROVaZWebserviceeReceita202> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
};

void RegistrarProvedoreReceita();
