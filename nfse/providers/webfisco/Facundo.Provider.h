#pragma once
// Facundo: WebFisco's service on Facundo's own server; only the base address of the SOAP actions
// differs (WebFisco.Provider.h says the rest).

#include <string>

#include "nfse/providers/webfisco/WebFisco.Provider.h"

class TNFSeW_Facundo : public TNFSeW_WebFisco {
 public:
  using TNFSeW_WebFisco::TNFSeW_WebFisco;
  std::string NomeClasse() const override { return "TNFSeW_Facundo"; }
};

class TNFSeR_Facundo : public TNFSeR_WebFisco {
 public:
  using TNFSeR_WebFisco::TNFSeR_WebFisco;
  std::string NomeClasse() const override { return "TNFSeR_Facundo"; }
};

class TRAZeROVaZWebserviceFacundo : public TRAZeROVaZWebserviceWebFisco {
 public:
  using TRAZeROVaZWebserviceWebFisco::TRAZeROVaZWebserviceWebFisco;

 protected:
  std::span<const TLinhaOperacao> Tabela() const override;
};

class TRAVeZAZaProviderFacundo
    : public TCloneWebFisco<TNFSeW_Facundo, TNFSeR_Facundo, TRAZeROVaZWebserviceFacundo> {
 public:
  using TFabricasPadrao::TFabricasPadrao;
};
