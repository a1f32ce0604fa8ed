#pragma once
// FISSLex: the ABRASF 1.00 provider behind operations named like procedures
// ("fiss:WS_RecepcionarLoteRps.Execute"). The batch and the cancellation go whole and escaped;
// the four queries send the content of their message without its document element, as is.
// Replies nest the ABRASF answer one level deeper ("Consultarloterpsresposta", ...) and may wrap
// each note in "tcCompNfse" or list "ComplNfse" items: the response paths take the inner answer,
// which the ABRASF 1.00 analysis reads. The header is never sent.

#include <span>
#include <string>

#include "nfse/providers/abrasfv1/ABRASFv1.Provider.h"
#include "nfse/providers/abrasfv1soap/FISSLex.GravarXml.h"
#include "nfse/providers/abrasfv1soap/FISSLex.LerXml.h"
#include "nfse/providers/frame/TRAZeROVaZWebserviceTabela.h"

class TRAZeROVaZWebserviceFISSLex : public TRAZeROVaZWebserviceTabela<TRAZeROVaZWebserviceSoap11> {
 public:
  using TRAZeROVaZWebserviceTabela::TRAZeROVaZWebserviceTabela;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
  std::vector<TPassoLimpeza> PassosLimpeza() const override;
};

class TRAVeZAZaProviderFISSLex
    : public TFabricasPadrao<TRAVeZAZaProviderABRASFv1, TNFSeW_FISSLex, TNFSeR_FISSLex,
                             TRAZeROVaZWebserviceFISSLex> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
  void DefinirConfiguracao() override;
  // The ABRASF 1.00 package: the messages are in its namespace.
  std::string GetSchemaPath() override;

 protected:
  // The whole message is validated; then a query keeps only the content of its document
  // element, and one whose document element is not there is refused instead of sent empty.
  void ValidarEnvioXsd(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;
};

// Registers proFISSLex (every version) with the provider manager.
void RegistrarProvedorFISSLex();
