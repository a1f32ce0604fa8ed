#include "nfse/providers/abrasfv1soap/geNFe.GravarXml.h"

void TNFSeW_geNFe::DefinirRegrasEscrita() { TNFSeW_ABRASFv1::DefinirRegrasEscrita(); }

void TNFSeW_Horus::DefinirRegrasEscrita() { TNFSeW_ABRASFv1::DefinirRegrasEscrita(); }

void TNFSeW_GovBr::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  NrOcorrAliquota = 1;
  NrOcorrValorISSRetido_1 = -1;
  NrOcorrValorISSRetido_2 = 0;
}

void TNFSeW_ISSCuritiba::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
  DivAliq100 = true;
}

void TNFSeW_ISSNatal::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  NrOcorrBaseCalc = 1;
  DivAliq100 = true;
}

void TNFSeW_ISSIntel::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  DivAliq100 = true;
  FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
}

bool TNFSeW_ISSIntel::GerarXml() {
  // a writer serves one note: the optant's rate does not reach the next
  if (NFSe().OptanteSimplesNacional == TnfseSimNao::snSim) NrOcorrAliquota = 1;
  return TNFSeW_ABRASFv1::GerarXml();
}
