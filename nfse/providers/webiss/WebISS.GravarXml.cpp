#include "nfse/providers/webiss/WebISS.GravarXml.h"

void TNFSeW_WebISS::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  DivAliq100 = true;
  FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
  NrOcorrAliquota = 1;
}

void TNFSeW_WebISS202::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv2::DefinirRegrasEscrita();
  FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
}

bool TNFSeW_WebISS202::GerarXml() {
  // a writer serves one note: the optant's rate does not reach the next
  if (NFSe().OptanteSimplesNacional == TnfseSimNao::snSim) NrOcorrAliquota = 1;
  return TNFSeW_ABRASFv2::GerarXml();
}
