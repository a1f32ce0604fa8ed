#pragma once
// SystemPro: ABRASF 2.01 under ns2:<op>, header and message in CDATA for the operations that
// carry RPS and escaped for the others, an empty SOAPAction.

#include <optional>
#include <string>

#include "nfse/providers/abrasfconfig/Configurados.Comum.h"
#include "nfse/providers/abrasfconfig/Configurados.GravarXml.h"
#include "nfse/providers/abrasfconfig/Configurados.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"

namespace systempro {
// The service's namespace, on the provider's domain (configuration).
inline constexpr const char* kServico = "http://ws.systempro.com.br/";
}  // namespace systempro

class TRAZeROVaZWebserviceSystemPro201
    : public configurados::TCliente<TPassoLimpeza::QuebrasDeLinha, TPassoLimpeza::DesfazerEscape,
                                    TPassoLimpeza::SemDeclaracaoXml> {
 public:
  using TCliente::TCliente;

 protected:
  std::optional<TOperacaoSoap> Operacao(TMetodo AMetodo) const override;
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
