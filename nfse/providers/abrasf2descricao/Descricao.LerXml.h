#pragma once
// The readers of this folder but ISSGoiania's: the ABRASF 2 reader as it is.

#include "nfse/providers/abrasf2descricao/Descricao.Comum.h"

NFSE_LEITOR_ABRASF2(TNFSeR_Futurize202);
NFSE_LEITOR_ABRASF2(TNFSeR_GestaoISS202);
NFSE_LEITOR_ABRASF2(TNFSeR_Giss204);
NFSE_LEITOR_ABRASF2(TNFSeR_GovDigital200);
NFSE_LEITOR_ABRASF2(TNFSeR_Etherium203);
NFSE_LEITOR_ABRASF2(TNFSeR_Etherium204);
NFSE_LEITOR_ABRASF2(TNFSeR_Fiorilli200);
NFSE_LEITOR_ABRASF2(TNFSeR_Fisco203);
