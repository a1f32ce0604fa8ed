#pragma once
// TNFSeW_Coplan201: the ABRASF 2 RPS with rates in two decimals, the item code without its dot,
// the taker's state registration when filled, the taxes and discounts always, and the party
// responsible for withholding only on a note whose ISS is withheld.

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

class TNFSeW_Coplan201 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_Coplan201(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_Coplan201::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Coplan201"; }
  bool GerarXml() override {
    NrOcorrRespRetencao =
        NFSe().Servico.Valores.IssRetido == TnfseSituacaoTributaria::stNormal ? -1 : 0;
    return TNFSeW_ABRASFv2::GerarXml();
  }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_ABRASFv2::DefinirRegrasEscrita();
    FormatoAliq = TZUZaTipoCampo::tcDe2;
    FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
    NrOcorrInscEstTomador_1 = 0;
    NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = 1;
    NrOcorrValorCsll = NrOcorrValorIss = NrOcorrDescCond = NrOcorrDescIncond = 1;
  }
};
