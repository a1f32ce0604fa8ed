#pragma once
// The RLZ 2.03 reader: the ABRASF 2 reader as it is.

#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"

class TNFSeR_RLZ203 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
