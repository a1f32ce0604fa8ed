#pragma once
// The readers of the six providers: the ABRASF 1.00 reader as it is.

#include "nfse/providers/abrasfv1/ABRASFv1.LerXml.h"

#define NFSE_LEITOR_CLASSICO(Nome)               \
  class TNFSeR_##Nome : public TNFSeR_ABRASFv1 { \
   public:                                       \
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;      \
  };
NFSE_LEITOR_CLASSICO(ISSSalvador)
NFSE_LEITOR_CLASSICO(ISSSJP)
NFSE_LEITOR_CLASSICO(Lexsom)
NFSE_LEITOR_CLASSICO(MetropolisWeb)
NFSE_LEITOR_CLASSICO(SpeedGov)
NFSE_LEITOR_CLASSICO(Tinus)
#undef NFSE_LEITOR_CLASSICO
