#pragma once
// TNFSeW_DBSeller204: the ABRASF 2 RPS with the taker as TomadorServico, a foreign address
// when the taker has one, the country codes left out, and the deductions, rate, discounts and
// taxes always written.

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

class TNFSeW_DBSeller204 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_DBSeller204(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_DBSeller204::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_DBSeller204"; }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_ABRASFv2::DefinirRegrasEscrita();
    TagTomador = "TomadorServico";
    GerarEnderecoExterior = true;
    NrOcorrNIFTomador = 0;
    NrOcorrCodigoPaisTomador = NrOcorrCodigoPaisServico = -1;
    NrOcorrValorDeducoes = NrOcorrValorIss = NrOcorrAliquota = NrOcorrDescIncond = 1;
    NrOcorrDescCond = NrOcorrOutrasRet = NrOcorrValTotTrib = NrOcorrValorPis = 1;
    NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = 1;
  }
};
