#pragma once
// PriMax: WebFisco's service on PriMax's own server; only the base address of the SOAP actions
// differs (WebFisco.Provider.h says the rest).

#include <string>

#include "nfse/providers/webfisco/WebFisco.Provider.h"

class TNFSeW_PriMax : public TNFSeW_WebFisco {
 public:
  using TNFSeW_WebFisco::TNFSeW_WebFisco;
  std::string NomeClasse() const override { return "TNFSeW_PriMax"; }
};

class TNFSeR_PriMax : public TNFSeR_WebFisco {
 public:
  using TNFSeR_WebFisco::TNFSeR_WebFisco;
  std::string NomeClasse() const override { return "TNFSeR_PriMax"; }
};

class TRAZeROVaZWebservicePriMax : public TRAZeROVaZWebserviceWebFisco {
 public:
  using TRAZeROVaZWebserviceWebFisco::TRAZeROVaZWebserviceWebFisco;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAVeZAZaProviderPriMax
    : public TCloneWebFisco<TNFSeW_PriMax, TNFSeR_PriMax, TRAZeROVaZWebservicePriMax> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
};
