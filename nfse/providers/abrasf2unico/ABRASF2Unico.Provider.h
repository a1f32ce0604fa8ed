/*
 * Calls the registration of each provider in turn, so one call before a provider is selected makes
 * the whole folder available.
 */
#pragma once
// The eleven ABRASF 2.x wrappings of this folder, registered in one call (every version).

#include "nfse/providers/abrasf2unico/ISSCamacari.Provider.h"
#include "nfse/providers/abrasf2unico/ISSDigital.Provider.h"
#include "nfse/providers/abrasf2unico/ISSJoinville.Provider.h"
#include "nfse/providers/abrasf2unico/Libre.Provider.h"
#include "nfse/providers/abrasf2unico/MegaSoft.Provider.h"
#include "nfse/providers/abrasf2unico/ModernizacaoPublica.Provider.h"

// The tests call this before each case, so registering the same provider again has to be harmless.
inline void RegistrarProvedoresABRASF2Unico() {
  RegistrarProvedorISSJoinville();
  RegistrarProvedorLibre();
  RegistrarProvedorISSCamacari();
  // This provider, Mitra, ISSe, ISSVitoria and Link3 have no include named after them; their
  // functions come through the headers above.
  RegistrarProvedorISSPortoVelho();
  RegistrarProvedorMegaSoft();
  RegistrarProvedorMitra();
  RegistrarProvedorModernizacaoPublica();
  RegistrarProvedorISSDigital();
  RegistrarProvedorISSe();
  RegistrarProvedorISSVitoria();
  RegistrarProvedorLink3();
}
