#include "nfse/providers/abrasfv1unitario/Unitario.GravarXml.h"

void TNFSeW_ISSRecife::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
  DivAliq100 = true;
  NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = 1;
  NrOcorrValorCsll = NrOcorrValorIss = 1;
  NrOcorrAliquota = 0;
  NrOcorrValorTotalRecebido = 1;
}

void TNFSeW_ISSRio::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  DivAliq100 = true;
  FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
}

void TNFSeW_Thema::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  NrOcorrAliquota = NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = 1;
  NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = 1;
  DivAliq100 = true;
}
