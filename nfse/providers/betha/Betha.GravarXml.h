#pragma once
// The RPS writers of Betha. 1.00: the item without its formatting, the withheld ISS after the
// net value, the payment condition with its instalments as the last group of InfRps. 2.02: no
// country code in the service, the withholding party only with retention, the taker's country
// only abroad, the declaration's Id "rps" and the RPS number.

#include "nfse/providers/abrasfv1/ABRASFv1.GravarXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

class TNFSeW_Betha : public TNFSeW_ABRASFv1 {
 public:
  TNFSeW_Betha(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv1(std::move(AOwner), ANFSe) {
    TNFSeW_Betha::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Betha"; }

 protected:
  void DefinirRegrasEscrita() override;
  No EscreverCondicaoPagamento() override;
  TListaNos EscreverParcelas() override;
};

class TNFSeW_Betha202 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_Betha202(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_Betha202::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Betha202"; }
  bool GerarXml() override;

 protected:
  void DefinirRegrasEscrita() override;
  void DefinirIdDeclaracao() override;
};
