/*
 * Takes over the ABRASF 2 writer's rules and changes only the rate format.
 */
#pragma once
// TNFSeW_RLZ203: the ABRASF 2 RPS with rates in two decimals.

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

class TNFSeW_RLZ203 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_RLZ203(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    // The base constructor cannot reach this override, so the rules are set again here.
    TNFSeW_RLZ203::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_RLZ203"; }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_ABRASFv2::DefinirRegrasEscrita();
    FormatoAliq = TZUZaTipoCampo::tcDe2;
  }
};
