/*
 * Sets only what differs from the ABRASF 1.00 writer: three functions that the header passes as
 * template arguments, and one class whose rate rule depends on the note being written.
 */
#include "nfse/providers/abrasfv1soap/geNFe.GravarXml.h"

namespace abrasfv1soap {

void RegrasGovBr(TNFSeW_ABRASFv1& w) {
  w.NrOcorrAliquota = 1;
  w.NrOcorrValorISSRetido_1 = -1;
  w.NrOcorrValorISSRetido_2 = 0;
}

void RegrasISSCuritiba(TNFSeW_ABRASFv1& w) {
  w.FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
  w.DivAliq100 = true;
}

void RegrasISSNatal(TNFSeW_ABRASFv1& w) {
  w.NrOcorrBaseCalc = 1;
  w.DivAliq100 = true;
}

}  // namespace abrasfv1soap

void TNFSeW_ISSIntel::DefinirRegrasEscrita() {
  // The base runs first, so the two values set here have the last word.
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  DivAliq100 = true;
  FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
}

bool TNFSeW_ISSIntel::GerarXml() {
  // a writer serves one note: the optant's rate does not reach the next
  if (NFSe().OptanteSimplesNacional == TnfseSimNao::snSim) NrOcorrAliquota = 1;
  return TNFSeW_ABRASFv1::GerarXml();
}
