#pragma once
// The readers of geNFe, GovBr, Horus, ISSCuritiba, ISSIntel and ISSNatal: the ABRASF 1.00
// reader as it is.

#include "nfse/providers/abrasfv1/ABRASFv1.LerXml.h"

#define NFSE_LEITOR_ABRASFV1(Nome)               \
  class TNFSeR_##Nome : public TNFSeR_ABRASFv1 { \
   public:                                       \
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;      \
  };
NFSE_LEITOR_ABRASFV1(geNFe)
NFSE_LEITOR_ABRASFV1(GovBr)
NFSE_LEITOR_ABRASFV1(Horus)
NFSE_LEITOR_ABRASFV1(ISSCuritiba)
NFSE_LEITOR_ABRASFV1(ISSIntel)
NFSE_LEITOR_ABRASFV1(ISSNatal)
#undef NFSE_LEITOR_ABRASFV1
