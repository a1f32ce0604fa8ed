/*
 * Fills the provider manager's table through a flat run of calls, each declared by one of the
 * provider headers included here. Nothing is kept in this header: the result lives in the manager,
 * whose rows tie a provider, and optionally one version of it, to the function that creates its
 * class. The run has no conditions and returns nothing, so a provider left out raises no error
 * here.
 */
#pragma once
// Registers every NFS-e provider the program carries with the provider manager (one call at
// start-up; calling it again changes nothing). A provider added to the program is added here, and
// is then covered by this folder's table tests, which loop over the manager's rows. Header-only:
// a line per provider needs no library of its own.

#include "nfse/providers/abrasf2descricao/ABRASF2Descricao.Provider.h"
#include "nfse/providers/abrasf2itens/ABRASF2Itens.Provider.h"
#include "nfse/providers/abrasf2outros/Outros.Provider.h"
#include "nfse/providers/abrasf2unico/ABRASF2Unico.Provider.h"
#include "nfse/providers/abrasf2x/ABRASF2x.Provider.h"
#include "nfse/providers/abrasfconfig/Configurados.Provider.h"
#include "nfse/providers/abrasfv1classicos/Classicos.Provider.h"
#include "nfse/providers/abrasfv1soap/BHISS.Provider.h"
#include "nfse/providers/abrasfv1soap/DBSeller.Provider.h"
#include "nfse/providers/abrasfv1soap/FISSLex.Provider.h"
#include "nfse/providers/abrasfv1soap/geNFe.Provider.h"
#include "nfse/providers/abrasfv1unitario/Unitario.Provider.h"
#include "nfse/providers/agili/Agili.Provider.h"
#include "nfse/providers/assessorpublico/AssessorPublico.Provider.h"
#include "nfse/providers/betha/Betha.Provider.h"
#include "nfse/providers/codificados/Centi.Provider.h"
#include "nfse/providers/codificados/DSF.Provider.h"
#include "nfse/providers/codificados/DataSmart.Provider.h"
#include "nfse/providers/conam/Conam.Provider.h"
#include "nfse/providers/cta/CTA.Provider.h"
#include "nfse/providers/ctaconsult/CTAConsult.Provider.h"
#include "nfse/providers/egoverneiss/eGoverneISS.Provider.h"
#include "nfse/providers/el/EL.Provider.h"
#include "nfse/providers/equiplano/Equiplano.Provider.h"
#include "nfse/providers/geisweb/GeisWeb.Provider.h"
#include "nfse/providers/giap/Giap.Provider.h"
#include "nfse/providers/ginfes/Ginfes.Provider.h"
#include "nfse/providers/governa/Governa.Provider.h"
#include "nfse/providers/infisc/Infisc.Provider.h"
#include "nfse/providers/ipm/IPM.Provider.h"
#include "nfse/providers/issbarueri/ISSBarueri.Provider.h"
#include "nfse/providers/isscambe/ISSCambe.Provider.h"
#include "nfse/providers/issdsf/ISSDSF.Provider.h"
#include "nfse/providers/isslencois/ISSLencois.Provider.h"
#include "nfse/providers/isssaopaulo/ISSSaoPaulo.Provider.h"
#include "nfse/providers/nfsebrasil/NFSeBrasil.Provider.h"
#include "nfse/providers/padraonacional/PadraoNacional.Provider.h"
#include "nfse/providers/prescon/Bauhaus.Provider.h"
#include "nfse/providers/prescon/Prescon.Provider.h"
#include "nfse/providers/pronim/Pronim.Provider.h"
#include "nfse/providers/remodelados/ISSNet.Provider.h"
#include "nfse/providers/remodelados/Sigep.Provider.h"
#include "nfse/providers/remodelados/SimplISS.Provider.h"
#include "nfse/providers/remodelados/Tecnos.Provider.h"
#include "nfse/providers/rlz/RLZ.Provider.h"
#include "nfse/providers/siappa/Siappa.Provider.h"
#include "nfse/providers/sigiss/SigISS.Provider.h"
#include "nfse/providers/sigissweb/SigISSWeb.Provider.h"
#include "nfse/providers/simple/Simple.Provider.h"
#include "nfse/providers/smarapd/SmarAPD.Provider.h"
#include "nfse/providers/softplan/SoftPlan.Provider.h"
#include "nfse/providers/webfisco/WebFisco.Provider.h"
#include "nfse/providers/webiss/WebISS.Provider.h"

// A missing call is easy to overlook: the tests that loop over the rows simply skip a provider
// that has none. What can still reveal it is a line left in PROVEDORES.md, which the table test
// reports as not registered.
inline void RegistrarProvedoresNFSe() {
  RegistrarProvedorPadraoNacional();
  // The table tests also make this call by itself, to put the real class back after registering a
  // faulty one under proGinfes with no version. It therefore has to replace a row that is already
  // there; if it kept the existing one, the faulty class would stay for the tests that follow.
  RegistrarProvedoresGinfes();
  RegistrarProvedoresABRASF2x();
  // This call and the next three come from one folder, abrasfv1soap, but each has its own header
  // and its own line: sharing a folder registers nothing.
  RegistrarProvedoresBHISS();
  RegistrarProvedoresDBSeller();
  RegistrarProvedorFISSLex();
  RegistrarProvedoresgeNFe();
  RegistrarProvedoresWebISS();
  RegistrarProvedoresBetha();
  RegistrarProvedoresPronim();
  RegistrarProvedoresABRASFv1Classicos();
  RegistrarProvedoresABRASFv1Unitario();
  RegistrarProvedoresABRASF2Unico();
  RegistrarProvedoresABRASF2Descricao();
  RegistrarProvedoresISSNet();
  RegistrarProvedoresSimplISS();
  RegistrarProvedoresTecnos();
  RegistrarProvedoresSigep();
  RegistrarProvedoresEL();
  RegistrarProvedoresABRASF2Outros();
  RegistrarProvedorNFSeBrasil();
  RegistrarProvedorRLZ();
  RegistrarProvedoresConfigurados();
  RegistrarProvedoresABRASF2Itens();
  RegistrarProvedorISSSaoPaulo();
  RegistrarProvedoresDSF();
  RegistrarProvedorDataSmart();
  RegistrarProvedoresEquiplano();
  RegistrarProvedorAssessorPublico();
  RegistrarProvedorCenti();
  RegistrarProvedorPrescon();
  RegistrarProvedorBauhaus();
  // Separate from RegistrarProvedoresDSF above, which comes from the codificados folder; neither
  // call stands in for the other.
  RegistrarProvedorISSDSF();
  RegistrarProvedorConam();
  // No header above bears this name: 53 includes serve 54 calls, so the declaration arrives
  // through another provider's header. Check for it before dropping an include that seems
  // unneeded.
  RegistrarProvedorSiat();
  RegistrarProvedorISSBarueri();
  RegistrarProvedoresIPM();
  RegistrarProvedoresSmarAPD();
  RegistrarProvedoresInfisc();
  RegistrarProvedorSigISSWeb();
  RegistrarProvedorSoftPlan();
  RegistrarProvedorCTAConsult();
  RegistrarProvedorCTA();
  RegistrarProvedorGiap();
  RegistrarProvedorAgili();
  RegistrarProvedoresWebFisco();
  RegistrarProvedorGeisWeb();
  // A table test looks up proSigISS by name and stops if no row has it.
  RegistrarProvedoresSigISS();
  RegistrarProvedorGoverna();
  RegistrarProvedorSiappa();
  RegistrarProvedoreGoverneISS();
  RegistrarProvedorISSCambe();
  RegistrarProvedorISSLencois();
  // A call added to this run also needs a replies file for its rows, a line per row in
  // testdata/aliquotas.txt and one in PROVEDORES.md, or the table tests fail.
  RegistrarProvedorSimple();
}
