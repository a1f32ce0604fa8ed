#pragma once
// The SigCorp RPS writers: 2.03 with rates in two decimals and the taxes and discounts always;
// 2.04 with the taker as TomadorServico (its foreign address, NIF when filled, CEP always, no
// country code), the rate always and the complementary information when filled.

#include "nfse/providers/abrasf2outros/Outros.Comum.h"

namespace sigcorp {
inline void Regras203(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = TZUZaTipoCampo::tcDe2;
  w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = w.NrOcorrValorIr = 1;
  w.NrOcorrValorCsll = w.NrOcorrValorIss = w.NrOcorrDescIncond = w.NrOcorrDescCond = 1;
}
inline void Regras204(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = TZUZaTipoCampo::tcDe2;
  w.NrOcorrInformacoesComplemetares = w.NrOcorrNIFTomador = 0;
  w.NrOcorrCepTomador = w.NrOcorrAliquota = 1;
  w.NrOcorrCodigoPaisTomador = -1;
  w.TagTomador = "TomadorServico";
  w.GerarEnderecoExterior = true;
}
}  // namespace sigcorp

NFSE_ESCRITOR_OUTROS(TNFSeW_SigCorp203, sigcorp::Regras203);
NFSE_ESCRITOR_OUTROS(TNFSeW_SigCorp204, sigcorp::Regras204);
