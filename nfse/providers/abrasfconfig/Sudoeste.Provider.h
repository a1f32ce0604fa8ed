#pragma once
// Sudoeste: ABRASF 2.02 under def:<service>, header and data escaped, an empty SOAPAction, the
// reply as the body gives it; its errors come as "Erro" items with names of its own.

#include <span>
#include <string>

#include "nfse/providers/abrasfconfig/Configurados.Comum.h"
#include "nfse/providers/abrasfconfig/Configurados.GravarXml.h"
#include "nfse/providers/abrasfconfig/Configurados.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"

class TRAZeROVaZWebserviceSudoeste202 : public configurados::TCliente<> {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAVeZAZaProviderSudoeste202
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Sudoeste202, TNFSeR_Sudoeste202,
                             TRAZeROVaZWebserviceSudoeste202> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;

 protected:
  // Its cancellation (also inside a substitution) carries the reason, which ABRASF's package
  // does not describe.
  void ValidarEnvioXsd(TNFSeWebserviceResponse& R, TMetodo AMetodo) override;
  // The ABRASF messages (so none of them passes for a success), then every "Erro" item.
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista, const std::string& AItem) override;
};

void RegistrarProvedorSudoeste();
