#pragma once
// TNFSeW_SoftPlan: one TNFSe as SoftPlan's processing document ("xmlProcessamentoNfpse"), or,
// for a note that substitutes another (NfseSubstituida set), its substitution document
// ("xmlProcessamentoNfpseSubstituta"). No namespace, no attributes, every field a child of the
// root but the service items; "numeroAEDF" is the issuer's AEDF number (WSChaveAutoriz), which
// the note's stored copy has masked. Item rates are written as fractions (5 % as 0.05). Bad
// values become alerts; the writer raises nothing of its own.

#include <memory>
#include <string>

#include "nfse/core/TNFSeWClass.h"

class TNFSeW_SoftPlan : public TNFSeWClass {
 public:
  TNFSeW_SoftPlan(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeWClass(std::move(AOwner), ANFSe) {}
  std::string NomeClasse() const override { return "TNFSeW_SoftPlan"; }
  bool GerarXml() override;

 private:
  using No = std::unique_ptr<TZUZaXmlNode>;
  No Texto(const std::string& ATag, int AMin, int AMax, int AOcorr, const std::string& AValor);
  No Decimal(TZUZaTipoCampo ATipo, const std::string& ATag, int AMin, int AMax,
             const TDecimal& AValor);
  No Itens(bool ASubstituicao);
};
