#pragma once
// TNFSeW_Adm201: the ABRASF 2 RPS. The taker is Tomador, as Adm's package declares it (the
// package every Adm message is validated with).

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

class TNFSeW_Adm201 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string NomeClasse() const override { return "TNFSeW_Adm201"; }
};
