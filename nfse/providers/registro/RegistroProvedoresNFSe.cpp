/*
 * Supplies the start-up registration routine, which registers the national provider.
 */
#include "nfse/providers/registro/RegistroProvedoresNFSe.h"

#include "nfse/providers/padraonacional/PadraoNacional.Provider.h"

void RegistrarProvedoresNFSe() { RegistrarProvedorPadraoNacional(); }
