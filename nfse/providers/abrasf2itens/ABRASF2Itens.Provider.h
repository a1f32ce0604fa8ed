#pragma once
// The providers of this folder, registered in one call: EloTech and iiBrasil for every version,
// fintelISS for 2.00 and 2.02.

#include "nfse/providers/abrasf2itens/EloTech.Provider.h"
#include "nfse/providers/abrasf2itens/fintelISS.Provider.h"
#include "nfse/providers/abrasf2itens/iiBrasil.Provider.h"

inline void RegistrarProvedoresABRASF2Itens() {
  RegistrarProvedorEloTech();
  RegistrarProvedoriiBrasil();
  RegistrarProvedorfintelISS();
}
