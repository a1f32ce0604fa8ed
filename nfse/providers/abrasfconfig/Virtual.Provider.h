#pragma once
// Virtual: ABRASF 2.02 under nfse:<op>Request, header and data escaped, SOAPActions of one
// municipal procedure set; nothing signed, no client certificate.

#include <span>
#include <string>

#include "nfse/providers/abrasfconfig/Configurados.Comum.h"
#include "nfse/providers/abrasfconfig/Configurados.GravarXml.h"
#include "nfse/providers/abrasfconfig/Configurados.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"

class TRAZeROVaZWebserviceVirtual202 : public configurados::TCliente<> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAVeZAZaProviderVirtual202
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Virtual202, TNFSeR_Virtual202,
                             TRAZeROVaZWebserviceVirtual202> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;
};

void RegistrarProvedorVirtual();
