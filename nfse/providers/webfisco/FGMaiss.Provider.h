#pragma once
// FGMaiss: WebFisco's service on FGMaiss's own server; only the base address of the SOAP actions
// differs (WebFisco.Provider.h says the rest).

#include <string>

#include "nfse/providers/webfisco/WebFisco.Provider.h"

class TNFSeW_FGMaiss : public TNFSeW_WebFisco {
 public:
  using TNFSeW_WebFisco::TNFSeW_WebFisco;
  std::string NomeClasse() const override { return "TNFSeW_FGMaiss"; }
};

class TNFSeR_FGMaiss : public TNFSeR_WebFisco {
 public:
  using TNFSeR_WebFisco::TNFSeR_WebFisco;
  std::string NomeClasse() const override { return "TNFSeR_FGMaiss"; }
};

class TRAZeROVaZWebserviceFGMaiss : public TRAZeROVaZWebserviceWebFisco {
 public:
  using TRAZeROVaZWebserviceWebFisco::TRAZeROVaZWebserviceWebFisco;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAVeZAZaProviderFGMaiss
    : public TCloneWebFisco<TNFSeW_FGMaiss, TNFSeR_FGMaiss, TRAZeROVaZWebserviceFGMaiss> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
};
