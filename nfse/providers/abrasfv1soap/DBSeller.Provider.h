#pragma once
// DBSeller (layout 1.00) and Contass, which behaves as it: the ABRASF 1.00 provider whose
// services take the message alone as CDATA in the part "xml" (the header is never sent), with
// an empty SOAPAction and the operation namespace on the service's own host. Server errors
// also come as "ErroWebServiceResposta". DBSeller's 2.04 layout is in abrasf2x.

#include <span>
#include <string>

#include "nfse/providers/abrasfv1/ABRASFv1.Provider.h"
#include "nfse/providers/abrasfv1soap/DBSeller.GravarXml.h"
#include "nfse/providers/abrasfv1soap/DBSeller.LerXml.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"

class TRAZeROVaZWebserviceDBSeller : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  void AjustarLinha(TMetodo AMetodo, TOperacaoSoap& AOp) const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAZeROVaZWebserviceContass : public TRAZeROVaZWebserviceDBSeller {
 public:
  using TRAZeROVaZWebserviceDBSeller::TRAZeROVaZWebserviceDBSeller;
};

class TRAVeZAZaProviderDBSeller
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_DBSeller, TNFSeR_DBSeller,
                             TRAZeROVaZWebserviceDBSeller> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // The ABRASF 1.00 package: the messages are in its namespace.
  std::string GetSchemaPath() override;

 protected:
  // The ABRASF list when there is one, else the "ErroWebServiceResposta" of the reply.
  void ColetarMensagensRetorno(const TZUZaXmlNode* ANode, TNFSeWebserviceResponse& R,
                               const std::string& ALista, const std::string& AItem) override;
};

class TRAVeZAZaProviderContass
    : public TFabricasPadrao<TRAVeZAZaProviderDBSeller, TNFSeW_Contass, TNFSeR_Contass,
                             TRAZeROVaZWebserviceContass> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
};

// Registers proDBSeller (1.00) and proContass (every version) with the provider manager.
void RegistrarProvedoresDBSeller();
