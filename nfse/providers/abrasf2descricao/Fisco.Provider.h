#pragma once
// Fisco: SOAP 1.2 (the action in the content type), the ABRASF 2.03 message, in ABRASF's
// namespace as Fisco's examples write it, as CDATA in "nfse:xml".

#include <span>
#include <string>
#include <vector>

#include "nfse/providers/abrasf2descricao/Descricao.Comum.h"
#include "nfse/providers/abrasf2descricao/Descricao.GravarXml.h"
#include "nfse/providers/abrasf2descricao/Descricao.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"

class TRAZeROVaZWebserviceFisco203 : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap12> {
 public:
  TRAZeROVaZWebserviceFisco203(TRAZeROVaZ* AOwner, TMetodo AMetodo, const std::string& AURL)
      : TRAZeROVaZWebserviceTabela(AOwner, AMetodo, AURL, "POST", "application/soap+xml") {}

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderFisco203
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Fisco203, TNFSeR_Fisco203,
                             TRAZeROVaZWebserviceFisco203> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;
};

// Registers proFisco, every version.
void RegistrarProvedorFisco();
