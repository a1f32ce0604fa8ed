#pragma once
// The readers of the family: the ABRASF 1.00 reader as it is.

#include "nfse/providers/abrasfv1/ABRASFv1.LerXml.h"

#define NFSE_LEITOR_UNITARIO(Nome)               \
  class TNFSeR_##Nome : public TNFSeR_ABRASFv1 { \
   public:                                       \
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;      \
  };
NFSE_LEITOR_UNITARIO(ISSRecife)
NFSE_LEITOR_UNITARIO(ISSRio)
NFSE_LEITOR_UNITARIO(Thema)
NFSE_LEITOR_UNITARIO(Publica)
#undef NFSE_LEITOR_UNITARIO
