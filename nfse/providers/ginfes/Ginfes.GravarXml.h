#pragma once
// TNFSeW_Ginfes: the RPS of the v03 layout. The rate goes only with a Simples Nacional optant
// (or when filled); the taxes always; rates as fractions; types in the "ns4" prefix.

#include "nfse/providers/abrasfv1/ABRASFv1.GravarXml.h"

class TNFSeW_Ginfes : public TNFSeW_ABRASFv1 {
 public:
  TNFSeW_Ginfes(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv1(std::move(AOwner), ANFSe) {
    TNFSeW_Ginfes::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Ginfes"; }
  bool GerarXml() override;

 protected:
  void DefinirRegrasEscrita() override;
};

// The same rules, without the optant's rate.
class TNFSeW_ISSFortaleza : public TNFSeW_ABRASFv1 {
 public:
  TNFSeW_ISSFortaleza(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv1(std::move(AOwner), ANFSe) {
    TNFSeW_ISSFortaleza::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_ISSFortaleza"; }

 protected:
  void DefinirRegrasEscrita() override;
};
