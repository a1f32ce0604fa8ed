#pragma once
// The RPS writer of Tecnos: the ABRASF 2.x declaration inside "tcDeclaracaoPrestacaoServico"
// (which also holds its signature), the service fields inside "tcDadosServico", its Id the
// digit 1, the issuer's CNPJ and the RPS number in 16 digits, dates with time, the amounts and
// codes always written.

#include "nfse/providers/abrasfv2/ABRASFv2.GravarXml.h"

class TNFSeW_Tecnos201 : public TNFSeW_ABRASFv2 {
 public:
  TNFSeW_Tecnos201(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
      : TNFSeW_ABRASFv2(std::move(AOwner), ANFSe) {
    TNFSeW_Tecnos201::DefinirRegrasEscrita();
  }
  std::string NomeClasse() const override { return "TNFSeW_Tecnos201"; }

 protected:
  void DefinirRegrasEscrita() override;
  void DefinirIdDeclaracao() override;
  std::string ObterNamespaceDeclaracao() override;
  No EscreverInfDeclaracao() override;
  No EscreverValores() override;
};
