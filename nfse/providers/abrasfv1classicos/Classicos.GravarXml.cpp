#include "nfse/providers/abrasfv1classicos/Classicos.GravarXml.h"

#include "platform/ZUZaUtil.h"

void TNFSeW_ISSSalvador::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
  DivAliq100 = true;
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

void TNFSeW_ISSSJP::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  DivAliq100 = true;
  PrefixoPadrao = "tipos";
}

void TNFSeW_Lexsom::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
}

void TNFSeW_MetropolisWeb::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  NrOcorrAliquota = 1;
  DivAliq100 = true;
}

void TNFSeW_SpeedGov::DefinirRegrasEscrita() {
  TNFSeW_ABRASFv1::DefinirRegrasEscrita();
  PrefixoPadrao = "p1";
}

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

// The writers that keep the base's generation and identifier.
#define NFSE_ESCRITOR_PADRAO(Nome)                                       \
  bool TNFSeW_##Nome::GerarXml() { return TNFSeW_ABRASFv1::GerarXml(); } \
  void TNFSeW_##Nome::DefinirIdRps() { TNFSeW_ABRASFv1::DefinirIdRps(); }
NFSE_ESCRITOR_PADRAO(ISSSJP)
NFSE_ESCRITOR_PADRAO(Lexsom)
NFSE_ESCRITOR_PADRAO(MetropolisWeb)
NFSE_ESCRITOR_PADRAO(SpeedGov)
#undef NFSE_ESCRITOR_PADRAO
void TNFSeW_Tinus::DefinirIdRps() { TNFSeW_ABRASFv1::DefinirIdRps(); }
