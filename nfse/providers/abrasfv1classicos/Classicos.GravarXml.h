#pragma once
// The RPS writers of the six providers: the ABRASF 1.00 writer with each one's rules.

#include "nfse/providers/abrasfv1/ABRASFv1.GravarXml.h"
#include "nfse/providers/frame/Classes.h"

namespace classicos {
void RegrasISSSJP(TNFSeW_ABRASFv1& w);
void RegrasLexsom(TNFSeW_ABRASFv1& w);
void RegrasMetropolisWeb(TNFSeW_ABRASFv1& w);
void RegrasSpeedGov(TNFSeW_ABRASFv1& w);
}  // namespace classicos

// Salvador: whole amounts without decimals; the RPS identifier "rps" + the number's digits.
class TNFSeW_ISSSalvador : public TNFSeW_ABRASFv1 {
 public:
  TNFSeW_ISSSalvador(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv1(std::move(AOwner), ANFSe) {
    TNFSeW_ISSSalvador::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_ISSSalvador"; }
  bool GerarXml() override;

 protected:
  void DefinirRegrasEscrita() override;
  void DefinirIdRps() override;
};

class TNFSeW_ISSSJP final
    : public TEscritorRegras<TNFSeW_ISSSJP, TNFSeW_ABRASFv1, classicos::RegrasISSSJP> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeW_Lexsom final
    : public TEscritorRegras<TNFSeW_Lexsom, TNFSeW_ABRASFv1, classicos::RegrasLexsom> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeW_MetropolisWeb final : public TEscritorRegras<TNFSeW_MetropolisWeb, TNFSeW_ABRASFv1,
                                                          classicos::RegrasMetropolisWeb> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

class TNFSeW_SpeedGov final
    : public TEscritorRegras<TNFSeW_SpeedGov, TNFSeW_ABRASFv1, classicos::RegrasSpeedGov> {
 public:
  using TEscritorRegras::TEscritorRegras;
};

// Tinus: the rate always for a Simples Nacional optant, else only when filled.
class TNFSeW_Tinus : public TNFSeW_ABRASFv1 {
 public:
  TNFSeW_Tinus(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv1(std::move(AOwner), ANFSe) {
    TNFSeW_Tinus::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Tinus"; }
  bool GerarXml() override;

 protected:
  void DefinirRegrasEscrita() override;
  void DefinirIdRps() override;
};
