#pragma once
// Actcon: ABRASF 2.01 and 2.02 (other versions: no provider), ten services, asynchronous batch
// by default. The message namespace, the operations' namespace and the SOAPAction base come from
// the services table for the environment (XMLNameSpace, NameSpace, SoapAction); the schemas are
// per municipality and environment (<version>/<IBGE code>/Homologacao|Producao/); every cleaned
// reply starts with the UTF-8 XML declaration.

#include <span>
#include <string>

#include "nfse/providers/abrasf2x/Actcon.GravarXml.h"
#include "nfse/providers/abrasf2x/Actcon.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

class TRAZeROVaZWebserviceActcon200 : public abrasf2x::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  std::string TratarXmlRetornado(const std::string& ARetorno) override;
};

class TRAVeZAZaProviderActcon201
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Actcon201, TNFSeR_Actcon201,
                             TRAZeROVaZWebserviceActcon200> {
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

class TRAVeZAZaProviderActcon202 : public TRAVeZAZaProviderActcon201 {
 public:
  using TRAVeZAZaProviderActcon201::TRAVeZAZaProviderActcon201;
  void DefinirConfiguracao() override;

 protected:
  std::unique_ptr<TNFSeWClass> InstanciarEscritorXml(TNFSe& aNFSe) override {
    return std::make_unique<TNFSeW_Actcon202>(shared_from_this(), aNFSe);
  }
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& aNFSe) override {
    return std::make_unique<TNFSeR_Actcon202>(shared_from_this(), aNFSe);
  }
};

void RegistrarProvedorActcon();
