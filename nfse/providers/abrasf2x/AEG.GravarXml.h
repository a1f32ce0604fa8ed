#pragma once
// TNFSeW_AEG202: the ABRASF 2 RPS as it is.

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

class TNFSeW_AEG202 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string NomeClasse() const override { return "TNFSeW_AEG202"; }
};
