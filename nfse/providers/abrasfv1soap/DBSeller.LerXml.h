#pragma once
// The readers of DBSeller 1.00 and Contass: the ABRASF 1.00 reader as it is.

#include "nfse/providers/abrasfv1/ABRASFv1.LerXml.h"

class TNFSeR_DBSeller : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TNFSeR_Contass : public TNFSeR_DBSeller {
 public:
  using TNFSeR_DBSeller::TNFSeR_DBSeller;
};
