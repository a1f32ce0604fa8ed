#pragma once
// TNFSeW_Desenvolve203: the ABRASF 2 RPS with the rate (two decimals) and CNAE always written.

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

class TNFSeW_Desenvolve203 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_Desenvolve203(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_Desenvolve203::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Desenvolve203"; }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_ABRASFv2::DefinirRegrasEscrita();
    FormatoAliq = TZUZaTipoCampo::tcDe2;
    NrOcorrAliquota = NrOcorrCodigoCNAE = 1;
  }
};
