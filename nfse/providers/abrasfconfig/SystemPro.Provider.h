#pragma once
// SystemPro: ABRASF 2.01 under ns2:<op>, header and message in CDATA for the operations that
// carry RPS and escaped for the others, an empty SOAPAction.

#include <span>
#include <string>

#include "nfse/providers/abrasfconfig/Configurados.Comum.h"
#include "nfse/providers/abrasfconfig/Configurados.GravarXml.h"
#include "nfse/providers/abrasfconfig/Configurados.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"

class TRAZeROVaZWebserviceSystemPro201
    : public configurados::TCliente<TPassoLimpeza::QuebrasDeLinha, TPassoLimpeza::DesfazerEscape,
                                    TPassoLimpeza::SemDeclaracaoXml> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAVeZAZaProviderSystemPro201
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_SystemPro201, TNFSeR_SystemPro201,
                             TRAZeROVaZWebserviceSystemPro201> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;
};

void RegistrarProvedorSystemPro();
