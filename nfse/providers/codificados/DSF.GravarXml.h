#pragma once
// DSF's writers: 1.x always writes the rate and the tax values; 2.00 and 2.03 write rates with
// two places and an RPS that declares no namespace.

#include "nfse/providers/abrasfv1/ABRASFv1.GravarXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

class TNFSeW_DSF : public TNFSeW_ABRASFv1 {
 public:
  TNFSeW_DSF(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv1(std::move(AOwner), ANFSe) {
    TNFSeW_DSF::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_DSF"; }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_ABRASFv1::DefinirRegrasEscrita();
    NrOcorrAliquota = NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = 1;
    NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = 1;
  }
};

class TNFSeW_DSF200 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_DSF200(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_DSF200::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_DSF200"; }

 protected:
  void DefinirRegrasEscrita() override {
    TNFSeW_ABRASFv2::DefinirRegrasEscrita();
    FormatoAliq = TZUZaTipoCampo::tcDe2;
    GerarNSRps = false;
  }
};
