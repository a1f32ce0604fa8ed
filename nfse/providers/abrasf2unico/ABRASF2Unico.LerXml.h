#pragma once
// The readers of this folder's providers: the ABRASF 2 reader as it is.

#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"

#define NFSE_LEITOR_ABRASF2(Classe)         \
  class Classe : public TNFSeR_ABRASFv2 {   \
   public:                                  \
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2; \
  };
NFSE_LEITOR_ABRASF2(TNFSeR_ISSJoinville204)
NFSE_LEITOR_ABRASF2(TNFSeR_Libre204)
NFSE_LEITOR_ABRASF2(TNFSeR_ISSCamacari201)
NFSE_LEITOR_ABRASF2(TNFSeR_ISSPortoVelho200)
NFSE_LEITOR_ABRASF2(TNFSeR_MegaSoft200)
NFSE_LEITOR_ABRASF2(TNFSeR_Mitra200)
NFSE_LEITOR_ABRASF2(TNFSeR_ModernizacaoPublica202)
NFSE_LEITOR_ABRASF2(TNFSeR_ISSDigital200)
NFSE_LEITOR_ABRASF2(TNFSeR_ISSe201)
NFSE_LEITOR_ABRASF2(TNFSeR_ISSVitoria200)
NFSE_LEITOR_ABRASF2(TNFSeR_Link3200)
#undef NFSE_LEITOR_ABRASF2
