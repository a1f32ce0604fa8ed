#pragma once
// Etherium: layout 2.03 sends header and message without a prefix under the .NET default
// namespace, reads reply dates as month/day/year and renames the answer of its synchronous
// batch; layout 2.04 sends the message alone in "xml", under the namespace and SOAPAction of
// the services table's entry for the environment.

#include <span>
#include <string>
#include <vector>

#include "nfse/providers/abrasf2descricao/Descricao.Comum.h"
#include "nfse/providers/abrasf2descricao/Descricao.GravarXml.h"
#include "nfse/providers/abrasf2descricao/Descricao.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

namespace etherium {
// The .NET default service namespace (with its trailing slash).
inline constexpr const char* kTempuri = "http://tempuri.org/";
}  // namespace etherium

class TRAZeROVaZWebserviceEtherium203
    : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
  // The synchronous batch's answer is renamed to the element its response path names.
  std::string TratarXmlRetornado(const std::string& ARetorno) override;
};

class TRAZeROVaZWebserviceEtherium204
    : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;
  // The services table's NameSpace of the environment; its declaration of ws.
  std::string URLNameSpace() const;
  std::string NameSpace() const;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderEtherium203
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Etherium203, TNFSeR_Etherium203,
                             TRAZeROVaZWebserviceEtherium203> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;
};

class TRAVeZAZaProviderEtherium204
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Etherium204, TNFSeR_Etherium204,
                             TRAZeROVaZWebserviceEtherium204> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;

 protected:
  // its operations are declared with the environment's NameSpace
  std::unique_ptr<TRAZeROVaZWebservice> InstanciarClienteWebService(TMetodo AMetodo) override {
    abrasf2x::ExigirNameSpace(*this);
    return TFabricasPadrao::InstanciarClienteWebService(AMetodo);
  }
};

// Registers proEtherium for ve203 and ve204; other versions have no provider.
void RegistrarProvedoresEtherium();
