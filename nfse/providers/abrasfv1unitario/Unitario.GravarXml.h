#pragma once
// The RPS writers of the family: the ABRASF 1.00 writer with each one's rules.

#include "nfse/providers/abrasfv1/ABRASFv1.GravarXml.h"

#define NFSE_ESCRITOR_UNITARIO(Nome)                                        \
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
NFSE_ESCRITOR_UNITARIO(ISSRecife)
NFSE_ESCRITOR_UNITARIO(ISSRio)
NFSE_ESCRITOR_UNITARIO(Thema)
#undef NFSE_ESCRITOR_UNITARIO
