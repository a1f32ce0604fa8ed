#pragma once
// The SigCorp RPS writers: 2.03 with rates in two decimals and the taxes and discounts always;
// 2.04 with the taker as TomadorServico (its foreign address, NIF when filled, CEP always, no
// country code), the rate always and the complementary information when filled.

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"
#include "nfse/providers/frame/Classes.h"
#include "nfse/providers/frame/Outros.Comum.h"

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

class TNFSeW_SigCorp203 final
    : public TEscritorRegras<TNFSeW_SigCorp203, TNFSeW_ABRASFv2, sigcorp::Regras203> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeW_SigCorp204 final
    : public TEscritorRegras<TNFSeW_SigCorp204, TNFSeW_ABRASFv2, sigcorp::Regras204> {
 public:
  using TEscritorRegras::TEscritorRegras;
};
