#pragma once
// The RPS writers of Pronim. 1.00: the taxes, base and rate always, the withheld ISS after the
// net value. 2.x: the rate for a Simples Nacional optant, the withholding party only with
// retention, the taker's country only abroad, decimals without trailing zeros. Both write a CPF
// kept in fourteen digits (zeros on the left) as the Cpf it is, never as a Cnpj.

#include "nfse/providers/abrasfv1/ABRASFv1.GravarXml.h"
#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

namespace pronim {
// The document's digits; a CPF padded to fourteen digits (three zeros, then a valid CPF, and no
// valid CNPJ) as its eleven.
std::string DocumentoSemZerosDeCpf(const std::string& ANumero);
}  // namespace pronim

class TNFSeW_Pronim : public TNFSeW_ABRASFv1 {
 public:
  TNFSeW_Pronim(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv1(std::move(AOwner), ANFSe) {
    TNFSeW_Pronim::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Pronim"; }

 protected:
  void DefinirRegrasEscrita() override;
  std::unique_ptr<TZUZaXmlNode> EscreverCpfCnpj(const std::string& ANumero) override {
    return TNFSeW_ABRASFv1::EscreverCpfCnpj(pronim::DocumentoSemZerosDeCpf(ANumero));
  }
};

class TNFSeW_Pronim202 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_Pronim202(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_Pronim202::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Pronim202"; }
  bool GerarXml() override;

 protected:
  void DefinirRegrasEscrita() override;
  std::unique_ptr<TZUZaXmlNode> EscreverCpfCnpj(const std::string& ANumero) override {
    return TNFSeW_ABRASFv2::EscreverCpfCnpj(pronim::DocumentoSemZerosDeCpf(ANumero));
  }
};
