#pragma once
// Pronim: ABRASF 1.00, 2.02 and 2.03 over SOAP 1.1 services whose actions name a sending
// interface ("INFSEGeracao") and a query interface ("INFSEConsultas"). Every request carries
// the provider's own "tem:cabecalho" in the SOAP Header and the message in "tem:xmlEnvio"
// (escaped in 1.00, in CDATA in 2.x). The messages go without the ABRASF namespace: they are
// built and signed without it, so the signatures hold for what is sent, and validated with it
// against the ABRASF package of their version (no Pronim package was handed over).

#include <span>
#include <string>
#include <vector>

#include "nfse/providers/abrasfv1/ABRASFv1.Provider.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/pronim/Pronim.GravarXml.h"
#include "nfse/providers/pronim/Pronim.LerXml.h"

namespace pronim {
// The text with the default namespace ANameSpace declared on its root element.
std::string ComNameSpaceNaRaiz(const std::string& AXml, const std::string& ANameSpace);
}  // namespace pronim

class TRAZeROVaZWebservicePronim : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAZeROVaZWebservicePronim202
    : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderPronim : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_Pronim,
                                                       TNFSeR_Pronim, TRAZeROVaZWebservicePronim> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;

 protected:
  void ValidarEnvioXsd(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;
};

class TRAVeZAZaProviderPronim202
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Pronim202, TNFSeR_Pronim202,
                             TRAZeROVaZWebservicePronim202> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;

 protected:
  void ValidarEnvioXsd(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;
};

class TRAVeZAZaProviderPronim203 : public TRAVeZAZaProviderPronim202 {
 public:
  using TRAVeZAZaProviderPronim202::TRAVeZAZaProviderPronim202;
  void DefinirConfiguracao() override;
};

// Registers proPronim: ve100, ve202 and ve203; any other version has no provider.
void RegistrarProvedoresPronim();
