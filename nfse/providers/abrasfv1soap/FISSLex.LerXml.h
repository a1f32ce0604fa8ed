#pragma once
// The FISSLex reader: the ABRASF 1.00 reader as it is.

#include "nfse/providers/abrasfv1/ABRASFv1.LerXml.h"

class TNFSeR_FISSLex : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};
