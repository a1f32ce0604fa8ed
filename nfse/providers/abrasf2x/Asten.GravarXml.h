#pragma once
// TNFSeW_Asten202: the ABRASF 2 RPS with the issuer's Token always written and the service item
// as the service list numbers it (6.05, 14.01: no leading zero), as Asten's examples write it.

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

class TNFSeW_Asten202 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_Asten202(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_Asten202::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Asten202"; }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_ABRASFv2::DefinirRegrasEscrita();
    NrOcorrToken = 1;  // the issuer's authorisation, in Prestador
    FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
  }
};
