#pragma once
// The writers of geNFe, GovBr, Horus, ISSCuritiba, ISSIntel and ISSNatal: the ABRASF 1.00
// writer with a few rules of each.

#include "nfse/providers/abrasfv1/ABRASFv1.GravarXml.h"
#include "nfse/providers/frame/Classes.h"

namespace abrasfv1soap {
void RegrasGovBr(TNFSeW_ABRASFv1& w);
void RegrasISSCuritiba(TNFSeW_ABRASFv1& w);
void RegrasISSNatal(TNFSeW_ABRASFv1& w);
}  // namespace abrasfv1soap

// geNFe and Horus: the ABRASF 1.00 rules unchanged.
class TNFSeW_geNFe final : public TEscritorRegras<TNFSeW_geNFe, TNFSeW_ABRASFv1> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeW_Horus final : public TEscritorRegras<TNFSeW_Horus, TNFSeW_ABRASFv1> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

// The rate always; the retained ISS in its second place only.
class TNFSeW_GovBr final
    : public TEscritorRegras<TNFSeW_GovBr, TNFSeW_ABRASFv1, abrasfv1soap::RegrasGovBr> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

// Item codes without formatting, rates as fractions.
class TNFSeW_ISSCuritiba final
    : public TEscritorRegras<TNFSeW_ISSCuritiba, TNFSeW_ABRASFv1, abrasfv1soap::RegrasISSCuritiba> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

// The calculation base always, rates as fractions.
class TNFSeW_ISSNatal final
    : public TEscritorRegras<TNFSeW_ISSNatal, TNFSeW_ABRASFv1, abrasfv1soap::RegrasISSNatal> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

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
