#pragma once
// Futurize (2.02), GestaoISS (2.02), Giss (2.04, SOAP 1.2) and GovDigital (2.00): the ABRASF 2
// providers whose services follow the standard's service description; they differ in what they
// sign, a few writer rules, the SOAP version and the cleaning of the replies.

#include <span>
#include <string>
#include <vector>

#include "nfse/providers/abrasf2descricao/Descricao.Comum.h"
#include "nfse/providers/abrasf2descricao/Descricao.GravarXml.h"
#include "nfse/providers/abrasf2descricao/Descricao.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"

class TRAZeROVaZWebserviceFuturize202
    : public abrasf2descricao::TClienteDescricao<TRAZeROVaZWebserviceSoap11> {
 public:
  using TClienteDescricao::TClienteDescricao;

 protected:
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAZeROVaZWebserviceGestaoISS202
    : public abrasf2descricao::TClienteDescricao<TRAZeROVaZWebserviceSoap11> {
 public:
  using TClienteDescricao::TClienteDescricao;

 protected:
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

// SOAP 1.2, the action in the content type; the answer under "return" then "outputXML".
class TRAZeROVaZWebserviceGiss204
    : public abrasf2descricao::TClienteDescricao<TRAZeROVaZWebserviceSoap12> {
 public:
  TRAZeROVaZWebserviceGiss204(TRAZeROVaZ* AOwner, TMetodo AMetodo, const std::string& AURL)
      : TClienteDescricao(AOwner, AMetodo, AURL, "POST", "application/soap+xml") {}

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAZeROVaZWebserviceGovDigital200
    : public abrasf2descricao::TClienteDescricao<TRAZeROVaZWebserviceSoap11> {
 public:
  using TClienteDescricao::TClienteDescricao;

 protected:
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

// The ABRASF package of the layout version validates what Futurize and GestaoISS send;
// GovDigital's 2.00 has none.
class TRAVeZAZaProviderFuturize202
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Futurize202, TNFSeR_Futurize202,
                             TRAZeROVaZWebserviceFuturize202> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;
};

class TRAVeZAZaProviderGestaoISS202
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_GestaoISS202, TNFSeR_GestaoISS202,
                             TRAZeROVaZWebserviceGestaoISS202> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;
};

// Validated with GISS's own package, in the schema folder "Giss/2.04".
class TRAVeZAZaProviderGiss204
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Giss204, TNFSeR_Giss204,
                             TRAZeROVaZWebserviceGiss204> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // The replaced note's cancellation is built and signed in the substitution's namespace, the
  // one it is read in there (its signature covers the namespaces in scope).
  void SubstituiNFSe() override;

 protected:
  void MontarMensagemEmite(TNFSeEmiteResponse& R, TNFSeParamsResponse& P) override;
  void MontarMensagemSubstituiNFSe(TNFSeSubstituiNFSeResponse& R, TNFSeParamsResponse& P) override;
};

class TRAVeZAZaProviderGovDigital200
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_GovDigital200, TNFSeR_GovDigital200,
                             TRAZeROVaZWebserviceGovDigital200> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
};

// Registers proFuturize, proGestaoISS, proGiss and proGovDigital, every version.
void RegistrarProvedoresDescricaoABRASF2();
