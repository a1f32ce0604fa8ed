#pragma once
// TNFSeW_DeISS203: the ABRASF 2 RPS with rates in two decimals and the values always written
// (ValorIss not at all where the city's "NaoGerarTag" parameter names it).

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

class TNFSeW_DeISS203 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_DeISS203(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_DeISS203::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_DeISS203"; }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_ABRASFv2::DefinirRegrasEscrita();
    FormatoAliq = TZUZaTipoCampo::tcDe2;
    NrOcorrValTotTrib = NrOcorrDescCond = NrOcorrDescIncond = NrOcorrValorDeducoes = 1;
    NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorIr = NrOcorrValorCsll = 1;
    NrOcorrValorInss = NrOcorrOutrasRet = NrOcorrValorIss = 1;
    if (FpAOwner && FpAOwner->ConfigGeral().Params.ParamTemValor("NaoGerarTag", "ValorIss"))
      NrOcorrValorIss = -1;
  }
};
