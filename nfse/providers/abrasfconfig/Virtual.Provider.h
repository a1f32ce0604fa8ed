#pragma once
// Virtual: ABRASF 2.02 under nfse:<op>Request, header and data escaped, SOAPActions of one
// municipal procedure set; nothing signed, no client certificate.

#include <optional>
#include <string>

#include "nfse/providers/abrasfconfig/Configurados.Comum.h"
#include "nfse/providers/abrasfconfig/Configurados.GravarXml.h"
#include "nfse/providers/abrasfconfig/Configurados.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"

namespace virtual_ {
// The service's namespace, on the ABRASF organisation's domain (configuration).
inline constexpr const char* kServico = "http://www.abrasf.org.br";
}  // namespace virtual_

class TRAZeROVaZWebserviceVirtual202 : public configurados::TCliente<> {
 public:
  using TCliente::TCliente;
  // The stem of every SOAPAction; the operation's name in upper case follows it.
  static std::string ObterSoapAction();

 protected:
  std::optional<TOperacaoSoap> Operacao(TMetodo AMetodo) const override;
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
