#pragma once
// The RPS writers of the family: the ABRASF 1.00 writer with each one's rules (Publica's with
// the instalments too).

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

// Publica's RPS also carries its payment instalments.
class TNFSeW_Publica : public TNFSeW_ABRASFv1 {
 public:
  TNFSeW_Publica(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv1(std::move(AOwner), ANFSe) {
    TNFSeW_Publica::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Publica"; }

 protected:
  void DefinirRegrasEscrita() override;
  // CondicaoPagamento only for a note with instalments; every one is written, an alert beyond 10.
  No EscreverCondicaoPagamento() override;
  TListaNos EscreverParcelas() override;
};
