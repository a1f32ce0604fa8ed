#pragma once
// TNFSeW_eReceita202: the ABRASF 2 RPS with the rate always (two decimals) and the service item
// without its leading zero (01.07 as 1.07).

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

class TNFSeW_eReceita202 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_eReceita202(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_eReceita202::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_eReceita202"; }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_ABRASFv2::DefinirRegrasEscrita();
    FormatoAliq = TZUZaTipoCampo::tcDe2;
    NrOcorrAliquota = 1;
    FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
  }
};
