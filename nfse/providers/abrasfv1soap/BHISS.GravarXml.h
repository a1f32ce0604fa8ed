#pragma once
// The writers of BHISS (no taker's country, item codes without the leading zero, rates as
// fractions) and CIGA (no taker's country).

#include "nfse/providers/abrasfv1/ABRASFv1.GravarXml.h"

class TNFSeW_BHISS : public TNFSeW_ABRASFv1 {
 public:
  TNFSeW_BHISS(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv1(std::move(AOwner), ANFSe) {
    TNFSeW_BHISS::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_BHISS"; }

 protected:
  void DefinirRegrasEscrita() override;
  // The intermediary's identification in its own group, then its name (the BHISS package).
  No EscreverIntermediarioServico() override;
};

class TNFSeW_CIGA : public TNFSeW_ABRASFv1 {
 public:
  TNFSeW_CIGA(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv1(std::move(AOwner), ANFSe) {
    TNFSeW_CIGA::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_CIGA"; }

 protected:
  void DefinirRegrasEscrita() override;
};
