#pragma once
// The writers of geNFe, GovBr, Horus, ISSCuritiba, ISSIntel and ISSNatal: the ABRASF 1.00
// writer with a few rules of each.

#include "nfse/providers/abrasfv1/ABRASFv1.GravarXml.h"

#define NFSE_ESCRITOR_ABRASFV1(Nome)                                        \
  class TNFSeW_##Nome : public TNFSeW_ABRASFv1 {                            \
   public:                                                                  \
    TNFSeW_##Nome(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe) \
        : TNFSeW_ABRASFv1(std::move(AOwner), ANFSe) {                       \
      TNFSeW_##Nome::DefinirRegrasEscrita();                                \
    }                                                                       \
    std::string NomeClasse() const override { return "TNFSeW_" #Nome; }     \
                                                                            \
   protected:                                                               \
    void DefinirRegrasEscrita() override;                                   \
  };
// geNFe and Horus: the ABRASF 1.00 rules unchanged.
NFSE_ESCRITOR_ABRASFV1(geNFe)
NFSE_ESCRITOR_ABRASFV1(Horus)
// The rate always; the retained ISS in its second place only.
NFSE_ESCRITOR_ABRASFV1(GovBr)
// Item codes without formatting, rates as fractions.
NFSE_ESCRITOR_ABRASFV1(ISSCuritiba)
// The calculation base always, rates as fractions.
NFSE_ESCRITOR_ABRASFV1(ISSNatal)
#undef NFSE_ESCRITOR_ABRASFV1

// Item codes formatted without the leading zero, rates as fractions, the rate only with a
// Simples Nacional optant (or when filled).
class TNFSeW_ISSIntel : public TNFSeW_ABRASFv1 {
 public:
  TNFSeW_ISSIntel(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv1(std::move(AOwner), ANFSe) {
    TNFSeW_ISSIntel::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_ISSIntel"; }
  bool GerarXml() override;

 protected:
  void DefinirRegrasEscrita() override;
};
