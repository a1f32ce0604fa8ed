#pragma once
// DSF's readers: the ABRASF readers as they are.

#include "nfse/providers/abrasfv1/ABRASFv1.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"

class TNFSeR_DSF : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TNFSeR_DSF200 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
