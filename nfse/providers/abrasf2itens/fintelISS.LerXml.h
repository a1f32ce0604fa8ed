#pragma once
// The fintelISS readers: the ABRASF 2 reader as it is, for both layouts.

#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"

class TNFSeR_fintelISS200 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  std::string NomeClasse() const override { return "TNFSeR_fintelISS200"; }
};

class TNFSeR_fintelISS202 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  std::string NomeClasse() const override { return "TNFSeR_fintelISS202"; }
};
