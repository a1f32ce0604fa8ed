#pragma once
// TNFSeW_ADPM203: the ABRASF 2 RPS with rates in two decimals.

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

class TNFSeW_ADPM203 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_ADPM203(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_ADPM203::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_ADPM203"; }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_ABRASFv2::DefinirRegrasEscrita();
    FormatoAliq = TZUZaTipoCampo::tcDe2;
  }
};
