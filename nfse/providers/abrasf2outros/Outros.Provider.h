/*
 * Pulls in the provider headers of this folder and calls their registration functions from one
 * inline function, which has to run before SetProvedor picks one of these providers.
 */
#pragma once
// The providers of this folder, registered in one call (SigCorp for 2.03 and 2.04 only, the
// others for every version).

#include "nfse/providers/abrasf2outros/NEAInformatica.Provider.h"
#include "nfse/providers/abrasf2outros/NotaInteligente.Provider.h"
#include "nfse/providers/abrasf2outros/Prodata.Provider.h"
#include "nfse/providers/abrasf2outros/PublicSoft.Provider.h"
#include "nfse/providers/abrasf2outros/SH3.Provider.h"
#include "nfse/providers/abrasf2outros/Saatri.Provider.h"
#include "nfse/providers/abrasf2outros/SafeWeb.Provider.h"
#include "nfse/providers/abrasf2outros/Siam.Provider.h"
#include "nfse/providers/abrasf2outros/SiapNet.Provider.h"
#include "nfse/providers/abrasf2outros/SiapSistemas.Provider.h"
#include "nfse/providers/abrasf2outros/SigCorp.Provider.h"

// Must stay repeatable within one process: the test fixture runs it again in the SetUp of each
// test.
inline void RegistrarProvedoresABRASF2Outros() {
  // Selecting proSigCorp with ve202 leaves Provider() null, so check the pointer after
  // SetProvedor.
  RegistrarProvedorSigCorp();
  RegistrarProvedorPublicSoft();
  RegistrarProvedorSiapSistemas();
  RegistrarProvedorProdata();
  RegistrarProvedorSaatri();
  RegistrarProvedorSH3();
  RegistrarProvedorSiapNet();
  RegistrarProvedorNEAInformatica();
  RegistrarProvedorNotaInteligente();
  RegistrarProvedorSafeWeb();
  // A further provider needs both its include above and its call here; the include alone registers
  // nothing in this function.
  RegistrarProvedorSiam();
}
