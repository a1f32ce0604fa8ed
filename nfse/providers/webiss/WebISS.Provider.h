#pragma once
// WebISS: the ABRASF 1.00 provider, whose services take the header and the message as two
// escaped parameters ("cabec", "msg") of an operation in the WebISS service namespace, with the
// messages in the WebISS message namespace; and the 2.02 provider on the ABRASF 2.x service
// ("nfseCabecMsg", "nfseDadosMsg", reply in "outputXML"). The SOAP actions do not depend on
// the environment; only the address does.

#include <span>
#include <string>
#include <vector>

#include "nfse/providers/abrasfv1/ABRASFv1.Provider.h"
#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/webiss/WebISS.GravarXml.h"
#include "nfse/providers/webiss/WebISS.LerXml.h"

namespace webiss {
// The message namespace of 1.00: the ABRASF 2.x message namespace without ".xsd".
inline constexpr const char* kMensagens = "http://www.abrasf.org.br/nfse";
}  // namespace webiss

class TRAZeROVaZWebserviceWebISS : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAZeROVaZWebserviceWebISS202
    : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderWebISS : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_WebISS,
                                                       TNFSeR_WebISS, TRAZeROVaZWebserviceWebISS> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
};

class TRAVeZAZaProviderWebISS202
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_WebISS202, TNFSeR_WebISS202,
                             TRAZeROVaZWebserviceWebISS202> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // The ABRASF 2.02 package: WebISS 2.02 speaks the standard's messages.
  std::string GetSchemaPath() override;
};

// Registers proWebISS: ve100 and ve202; any other version has no provider.
void RegistrarProvedoresWebISS();
