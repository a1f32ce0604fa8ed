#pragma once
// TNFSeW_NFSeBrasil: the ABRASF 1.00 RPS without a namespace, identified by its RPS number as
// it is, with the service's rate, deductions, taxes and discounts always written and no
// Simples, cultural incentive, base, net or withheld amounts; the service group without item
// code or item list; the taker's e-mail and telephone straight under Tomador.

#include "nfse/providers/abrasfv1/ABRASFv1.GravarXml.h"

class TNFSeW_NFSeBrasil : public TNFSeW_ABRASFv1 {
 public:
  TNFSeW_NFSeBrasil(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv1(std::move(AOwner), ANFSe) {
    TNFSeW_NFSeBrasil::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_NFSeBrasil"; }
  bool GerarXml() override;

 protected:
  void DefinirRegrasEscrita() override;
  void DefinirIdRps() override;
  No EscreverServico() override;
  No EscreverTomador() override;
  No EscreverContatoTomador() override { return nullptr; }
};
