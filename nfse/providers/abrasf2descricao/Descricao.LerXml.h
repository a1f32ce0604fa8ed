#pragma once
// The readers of this folder but ISSGoiania's: the ABRASF 2 reader as it is.

#include "nfse/providers/abrasf2descricao/Descricao.Comum.h"

NFSE_LEITOR_DESCRICAO(TNFSeR_Futurize202);
NFSE_LEITOR_DESCRICAO(TNFSeR_GestaoISS202);
NFSE_LEITOR_DESCRICAO(TNFSeR_Giss204);
NFSE_LEITOR_DESCRICAO(TNFSeR_GovDigital200);
NFSE_LEITOR_DESCRICAO(TNFSeR_Etherium203);
NFSE_LEITOR_DESCRICAO(TNFSeR_Etherium204);
NFSE_LEITOR_DESCRICAO(TNFSeR_Fiorilli200);
NFSE_LEITOR_DESCRICAO(TNFSeR_Fisco203);
