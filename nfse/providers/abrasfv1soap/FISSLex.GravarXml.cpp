/*
 * Runs the inherited writing rules first, so its own occurrence setting stands.
 */
#include "nfse/providers/abrasfv1soap/FISSLex.GravarXml.h"

void TNFSeW_FISSLex::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  NrOcorrOutrasInformacoes = 0;
}
