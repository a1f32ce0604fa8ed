#pragma once
// Registers every NFS-e provider the program carries with the provider manager (one call at
// start-up; calling it again changes nothing). A provider added to the program is added here, and
// is then covered by this folder's table tests, which loop over the manager's rows. Header-only:
// a line per provider needs no library of its own.

#include "nfse/providers/abrasfv1classicos/Classicos.Provider.h"
#include "nfse/providers/abrasfv1unitario/Unitario.Provider.h"
#include "nfse/providers/ginfes/Ginfes.Provider.h"
#include "nfse/providers/padraonacional/PadraoNacional.Provider.h"

inline void RegistrarProvedoresNFSe() {
  RegistrarProvedorPadraoNacional();
  RegistrarProvedoresGinfes();
  RegistrarProvedoresABRASFv1Classicos();
  RegistrarProvedoresABRASFv1Unitario();
}
