#pragma once
// The FISSLex writer: the ABRASF 1.00 writer with the other information when filled.

#include "nfse/providers/abrasfv1/ABRASFv1.GravarXml.h"

class TNFSeW_FISSLex : public TNFSeW_ABRASFv1 {
 public:
  TNFSeW_FISSLex(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv1(std::move(AOwner), ANFSe) {
    TNFSeW_FISSLex::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_FISSLex"; }

 protected:
  void DefinirRegrasEscrita() override;
};
