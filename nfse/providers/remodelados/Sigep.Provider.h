#pragma once
// Sigep: the ABRASF 2.00 provider whose every request carries the issuer's credentials (user,
// password, private key) as the first child of its document element, whose query by RPS goes
// without the series and whose cancellation names its reason DescricaoCancelamento and leaves
// out the city. Each operation is "ws:<operation>" holding the escaped message in an element
// named like the message, with an empty SOAPAction. Only the synchronous batch, the unit
// emission, the batch query, the query by RPS and the cancellation are offered.

#include <span>
#include <string>
#include <vector>

#include "nfse/providers/abrasfv2/ABRASFv2.Provider.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"
#include "nfse/providers/remodelados/Remodelados.Comum.h"
#include "nfse/providers/remodelados/Sigep.GravarXml.h"
#include "nfse/providers/remodelados/Sigep.LerXml.h"

class TRAZeROVaZWebserviceSigep200 : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderSigep200
    : public remodelados::TRemodelarAntesDeAssinar<
          TFabricasPadrao<TRAVeZAZaProviderABRASFv2, TNFSeW_Sigep200, TNFSeR_Sigep200,
                          TRAZeROVaZWebserviceSigep200>> {
 public:
  using TRemodelarAntesDeAssinar::TRemodelarAntesDeAssinar;
  void DefinirConfiguracao() override;

 protected:
  // "X119" without the user, "X120" without the password; else the credentials (as XML text)
  // into the document element, and the query's and the cancellation's own shapes. Before the
  // signature, which then covers them.
  void Remodelar(TNFSeWebserviceResponse& R, TMetodo AMetodo) override;
};

// Registers proSigep (every version).
void RegistrarProvedoresSigep();
