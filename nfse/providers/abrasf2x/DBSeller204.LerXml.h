#pragma once
// The DBSeller 2.04 reader: the ABRASF 2 reader as it is.

#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"

class TNFSeR_DBSeller204 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
