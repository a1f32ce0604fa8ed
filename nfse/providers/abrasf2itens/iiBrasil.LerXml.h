#pragma once
// The iiBrasil reader: the ABRASF 2 reader as it is.

#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"

class TNFSeR_iiBrasil204 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  std::string NomeClasse() const override { return "TNFSeR_iiBrasil204"; }
};
