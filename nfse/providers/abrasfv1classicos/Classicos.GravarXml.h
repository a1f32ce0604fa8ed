#pragma once
// The RPS writers of the six providers: the ABRASF 1.00 writer with each one's rules.

#include "nfse/providers/abrasfv1/ABRASFv1.GravarXml.h"

#define NFSE_ESCRITOR_CLASSICO(Nome)                                        \
  class TNFSeW_##Nome : public TNFSeW_ABRASFv1 {                            \
   public:                                                                  \
    TNFSeW_##Nome(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe) \
        : TNFSeW_ABRASFv1(std::move(AOwner), ANFSe) {                       \
      TNFSeW_##Nome::DefinirRegrasEscrita();                                \
    }                                                                       \
    std::string NomeClasse() const override { return "TNFSeW_" #Nome; }     \
    bool GerarXml() override;                                               \
                                                                            \
   protected:                                                               \
    void DefinirRegrasEscrita() override;                                   \
    void DefinirIdRps() override;                                           \
  };
// Salvador: whole amounts without decimals; the RPS identifier "rps" + the number's digits.
NFSE_ESCRITOR_CLASSICO(ISSSalvador)
NFSE_ESCRITOR_CLASSICO(ISSSJP)
NFSE_ESCRITOR_CLASSICO(Lexsom)
NFSE_ESCRITOR_CLASSICO(MetropolisWeb)
NFSE_ESCRITOR_CLASSICO(SpeedGov)
// Tinus: the rate always for a Simples Nacional optant, else only when filled.
NFSE_ESCRITOR_CLASSICO(Tinus)
#undef NFSE_ESCRITOR_CLASSICO
