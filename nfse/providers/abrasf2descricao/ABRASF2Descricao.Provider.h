/*
 * Gathers the registration functions of five provider headers behind one inline call, which a
 * program makes before it selects any of these providers by name and version.
 */
#pragma once
// The providers of this folder, registered in one call.

#include "nfse/providers/abrasf2descricao/Descricao.Provider.h"
#include "nfse/providers/abrasf2descricao/Etherium.Provider.h"
#include "nfse/providers/abrasf2descricao/Fiorilli.Provider.h"
#include "nfse/providers/abrasf2descricao/Fisco.Provider.h"
#include "nfse/providers/abrasf2descricao/ISSGoiania.Provider.h"

inline void RegistrarProvedoresABRASF2Descricao() {
  RegistrarProvedoresDescricaoABRASF2();
  RegistrarProvedoresEtherium();
  RegistrarProvedorFiorilli();
  RegistrarProvedorFisco();
  RegistrarProvedorISSGoiania();
}
