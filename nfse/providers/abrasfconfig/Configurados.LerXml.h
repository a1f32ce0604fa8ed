#pragma once
// The readers of this folder's providers: the ABRASF 1 or 2 reader as it is.

#include "nfse/providers/abrasfv1/ABRASFv1.LerXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"

#define NFSE_LEITOR_CONFIGURADO(Classe, Base) \
  class Classe : public Base {                \
   public:                                    \
    using Base::Base;                         \
  };
NFSE_LEITOR_CONFIGURADO(TNFSeR_Abaco, TNFSeR_ABRASFv1)
NFSE_LEITOR_CONFIGURADO(TNFSeR_Abaco204, TNFSeR_ABRASFv2)
NFSE_LEITOR_CONFIGURADO(TNFSeR_SilTecnologia, TNFSeR_ABRASFv1)
NFSE_LEITOR_CONFIGURADO(TNFSeR_SilTecnologia203, TNFSeR_ABRASFv2)
NFSE_LEITOR_CONFIGURADO(TNFSeR_Tributus204, TNFSeR_ABRASFv2)
NFSE_LEITOR_CONFIGURADO(TNFSeR_Virtual202, TNFSeR_ABRASFv2)
NFSE_LEITOR_CONFIGURADO(TNFSeR_VersaTecnologia200, TNFSeR_ABRASFv2)
NFSE_LEITOR_CONFIGURADO(TNFSeR_VersaTecnologia201, TNFSeR_ABRASFv2)
NFSE_LEITOR_CONFIGURADO(TNFSeR_VersaTecnologia202, TNFSeR_ABRASFv2)
NFSE_LEITOR_CONFIGURADO(TNFSeR_SSInformatica203, TNFSeR_ABRASFv2)
NFSE_LEITOR_CONFIGURADO(TNFSeR_Sudoeste202, TNFSeR_ABRASFv2)
#undef NFSE_LEITOR_CONFIGURADO
