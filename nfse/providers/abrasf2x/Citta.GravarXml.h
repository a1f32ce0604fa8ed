#pragma once
// TNFSeW_Citta203: the ABRASF 2 RPS with the Id of the RPS.

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

class TNFSeW_Citta203 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_Citta203(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_Citta203::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Citta203"; }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_ABRASFv2::DefinirRegrasEscrita();
    GerarIDRps = true;
  }
};
