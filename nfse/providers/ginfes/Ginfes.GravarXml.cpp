#include "nfse/providers/ginfes/Ginfes.GravarXml.h"

namespace ginfes {

// The v03 rules both providers write with.
void RegrasV03(TNFSeW_ABRASFv1& w) {
  w.NrOcorrAliquota = 0;
  w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = 1;
  w.NrOcorrValorIr = w.NrOcorrValorCsll = w.NrOcorrValorIss = 1;
  w.DivAliq100 = true;
  w.PrefixoPadrao = "ns4";
}

}  // namespace ginfes

void TNFSeW_Ginfes::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  ginfes::RegrasV03(*this);
}

bool TNFSeW_Ginfes::GerarXml() {
  // a writer serves one note: the optant's rate does not reach the next
  if (NFSe().OptanteSimplesNacional == TnfseSimNao::snSim) NrOcorrAliquota = 1;
  return TNFSeW_ABRASFv1::GerarXml();
}

void TNFSeW_ISSFortaleza::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  ginfes::RegrasV03(*this);
}
