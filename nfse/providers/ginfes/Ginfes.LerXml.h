#pragma once
// The readers of the v03 layout: the ABRASF 1.00 reader as it is.

#include "nfse/providers/abrasfv1/ABRASFv1.LerXml.h"

class TNFSeR_Ginfes : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TNFSeR_ISSFortaleza : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};
