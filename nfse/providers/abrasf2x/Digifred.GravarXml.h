#pragma once
// TNFSeW_Digifred200: the ABRASF 2 RPS with dates and times, rates in two decimals, no country
// codes.

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

class TNFSeW_Digifred200 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_Digifred200(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_Digifred200::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Digifred200"; }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_ABRASFv2::DefinirRegrasEscrita();
    FormatoEmissao = FormatoCompetencia = TZUZaTipoCampo::tcDatHor;
    FormatoAliq = TZUZaTipoCampo::tcDe2;
    NrOcorrCodigoPaisServico = NrOcorrCodigoPaisTomador = -1;
  }
};
