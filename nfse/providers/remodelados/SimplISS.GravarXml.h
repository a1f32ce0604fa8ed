#pragma once
// The RPS writers of SimplISS. 1.00: every element in the "nfse" prefix, the item with its dot
// and without the leading zero, one ItensServico per service line. 2.03: the amounts always
// written, the rate with 2 decimals (4 where the city's parameters say "Aliquota4Casas"), the
// inner Rps with its Id.

#include "nfse/providers/abrasfv1/ABRASFv1.GravarXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

class TNFSeW_SimplISS : public TNFSeW_ABRASFv1 {
 public:
  TNFSeW_SimplISS(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv1(std::move(AOwner), ANFSe) {
    TNFSeW_SimplISS::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_SimplISS"; }

 protected:
  void DefinirRegrasEscrita() override;
  TListaNos EscreverItensServico() override;
};

class TNFSeW_SimplISS203 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_SimplISS203(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_SimplISS203::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_SimplISS203"; }

 protected:
  void DefinirRegrasEscrita() override;
};
