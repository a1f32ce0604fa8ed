#pragma once
// The writers of DBSeller 1.00 and Contass: the ABRASF 1.00 writer without the special taxation
// regime.

#include "nfse/providers/abrasfv1/ABRASFv1.GravarXml.h"

class TNFSeW_DBSeller : public TNFSeW_ABRASFv1 {
 public:
  TNFSeW_DBSeller(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv1(std::move(AOwner), ANFSe) {
    TNFSeW_DBSeller::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_DBSeller"; }

 protected:
  void DefinirRegrasEscrita() override;
};

class TNFSeW_Contass : public TNFSeW_DBSeller {
 public:
  using TNFSeW_DBSeller::TNFSeW_DBSeller;
  std::string NomeClasse() const override { return "TNFSeW_Contass"; }
};
