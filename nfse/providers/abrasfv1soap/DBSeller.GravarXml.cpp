/*
 * Runs the inherited writing rules first, so its own occurrence setting stands.
 */
#include "nfse/providers/abrasfv1soap/DBSeller.GravarXml.h"

void TNFSeW_DBSeller::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  NrOcorrRegimeEspecialTributacao = -1;
}
