/*
 * Adapts the ABRASF 1.00 RPS writer to six providers by changing its rule fields. The Salvador and
 * Tinus classes apply the base rules first and then override some; the other four providers each
 * have a function that changes the writer it is given. Both GerarXml overrides adjust state before
 * the base writes.
 */
#include "nfse/providers/abrasfv1classicos/Classicos.GravarXml.h"

#include "platform/ZUZaUtil.h"

void TNFSeW_ISSSalvador::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
  DivAliq100 = true;
  // With a minimum of 1 the field is written even without an amount.
  NrOcorrValorDeducoes = NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorIr = 1;
  NrOcorrValorCsll = NrOcorrValorISSRetido_1 = NrOcorrOutrasRet = 1;
  NrOcorrDescIncond = NrOcorrDescCond = 1;
}
void TNFSeW_ISSSalvador::DefinirIdRps() {
  NFSe().InfID.ID = "rps" + SomenteNumeros(NFSe().IdentificacaoRps.Numero);
}
bool TNFSeW_ISSSalvador::GerarXml() {
  Opcoes().SuprimirDecimais = true;
  return TNFSeW_ABRASFv1::GerarXml();
}

namespace classicos {
void RegrasISSSJP(TNFSeW_ABRASFv1& w) {
  w.DivAliq100 = true;
  // The provider's configuration sets the same prefix in PrefixoTS; change both together.
  w.PrefixoPadrao = "tipos";
}

void RegrasLexsom(TNFSeW_ABRASFv1& w) {
  w.FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
}

void RegrasMetropolisWeb(TNFSeW_ABRASFv1& w) {
  w.NrOcorrAliquota = 1;
  w.DivAliq100 = true;
}

void RegrasSpeedGov(TNFSeW_ABRASFv1& w) { w.PrefixoPadrao = "p1"; }
}  // namespace classicos

void TNFSeW_Tinus::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  DivAliq100 = true;
  NrOcorrAliquota = 0;
  NrOcorrValorIss = 1;
}
bool TNFSeW_Tinus::GerarXml() {
  // a writer serves one note: the optant's rate does not reach the next
  if (NFSe().OptanteSimplesNacional == TnfseSimNao::snSim) NrOcorrAliquota = 1;
  return TNFSeW_ABRASFv1::GerarXml();
}

void TNFSeW_Tinus::DefinirIdRps() { TNFSeW_ABRASFv1::DefinirIdRps(); }
