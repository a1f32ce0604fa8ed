#pragma once
// The reader of Sigep: the ABRASF 2.x reader as it is.

#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"

class TNFSeR_Sigep200 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
