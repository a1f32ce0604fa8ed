#pragma once
// TNFSeW_ABase201: the ABRASF 2 RPS with OutrasInformacoes written when filled.

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

class TNFSeW_ABase201 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_ABase201(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_ABase201::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_ABase201"; }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_ABRASFv2::DefinirRegrasEscrita();
    NrOcorrOutrasInformacoes = 0;
  }
};
