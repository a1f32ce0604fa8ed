#pragma once
// DataSmart's writer and reader: the ABRASF 2.x rules without the municipal tax code, no Id on the
// declaration and one on the RPS.

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"

class TNFSeW_DataSmart202 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_DataSmart202(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_DataSmart202::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_DataSmart202"; }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_ABRASFv2::DefinirRegrasEscrita();
    NrOcorrCodTribMun_1 = -1;
    GerarIDDeclaracao = false;
    GerarIDRps = true;
  }
};

class TNFSeR_DataSmart202 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
