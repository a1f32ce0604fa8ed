/*
 * Gathers the headers of fourteen providers and registers them all through a single function, so a
 * program or test needs one include and one call. A new provider of the folder needs its header
 * here and its line in the function.
 */
#pragma once
// The ABRASF 2.0x wrappings of this folder, registered in one call (every version; Actcon for
// 2.01 and 2.02 only, DBSeller for 2.04 only, RLZ for 2.03 only).

#include "nfse/providers/abrasf2x/ABase.Provider.h"
#include "nfse/providers/abrasf2x/ADPM.Provider.h"
#include "nfse/providers/abrasf2x/AEG.Provider.h"
#include "nfse/providers/abrasf2x/Actcon.Provider.h"
#include "nfse/providers/abrasf2x/Adm.Provider.h"
#include "nfse/providers/abrasf2x/Asten.Provider.h"
#include "nfse/providers/abrasf2x/Citta.Provider.h"
#include "nfse/providers/abrasf2x/Coplan.Provider.h"
#include "nfse/providers/abrasf2x/DBSeller204.Provider.h"
#include "nfse/providers/abrasf2x/DeISS.Provider.h"
#include "nfse/providers/abrasf2x/Desenvolve.Provider.h"
#include "nfse/providers/abrasf2x/Digifred.Provider.h"
#include "nfse/providers/abrasf2x/RLZ.Provider.h"
#include "nfse/providers/abrasf2x/eReceita.Provider.h"

// Being inline, it can be included from several sources. The tests call it before every case in
// one process, so each registration has to bear being repeated.
inline void RegistrarProvedoresABRASF2x() {
  RegistrarProvedorABase();
  RegistrarProvedorActcon();
  RegistrarProvedorAdm();
  RegistrarProvedorADPM();
  RegistrarProvedorAEG();
  RegistrarProvedorAsten();
  RegistrarProvedorCitta();
  RegistrarProvedorCoplan();
  RegistrarProvedorDeISS();
  RegistrarProvedorDesenvolve();
  RegistrarProvedorDigifred();
  RegistrarProvedoreReceita();
  RegistrarProvedorDBSeller204();
  RegistrarProvedorRLZ203();
}
