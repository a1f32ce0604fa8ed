#pragma once
// The RPS writers of WebISS: 1.00 writes the rate always, as a fraction; 2.02 writes it always
// for a Simples Nacional optant. Both write the service item as the service list numbers it
// (14.04, 1.01: the dot kept, no leading zero), as WebISS's examples write it.

#include "nfse/providers/abrasfv1/ABRASFv1.GravarXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

class TNFSeW_WebISS : public TNFSeW_ABRASFv1 {
 public:
  TNFSeW_WebISS(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv1(std::move(AOwner), ANFSe) {
    TNFSeW_WebISS::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_WebISS"; }

 protected:
  void DefinirRegrasEscrita() override;
};

class TNFSeW_WebISS202 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_WebISS202(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_WebISS202::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_WebISS202"; }
  bool GerarXml() override;

 protected:
  void DefinirRegrasEscrita() override;
};
