#pragma once
// AEG: ABRASF 2.02, ten services, single-part bodies in its URN namespace; nothing is signed.
// After validation each message's root is rebuilt in the ABRASF namespace with a MetodoInfo
// block (the issuer's access key and authorisation, escaped; the version and method). The
// server's messages come as Resultado elements.

#include <span>
#include <string>

#include "nfse/providers/abrasf2x/AEG.GravarXml.h"
#include "nfse/providers/abrasf2x/AEG.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/ABRASF2x.Comum.h"

class TRAZeROVaZWebserviceAEG202 : public abrasf2x::TCliente {
 public:
  using TCliente::TCliente;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderAEG202 : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_AEG202,
                                                       TNFSeR_AEG202, TRAZeROVaZWebserviceAEG202> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // The ABRASF 2.02 package: its messages are ABRASF's.
  std::string GetSchemaPath() override;

 protected:
  void ValidarEnvioXsd(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista, const std::string& AItem) override;
};

void RegistrarProvedorAEG();
