#pragma once
// TNFSeR_GeisWeb: GeisWeb's RPS "Rps" or a note of its replies (Nfse, or a batch query's Rps
// with its IdentificacaoNfse) into a TNFSe. The document element decides: an Rps without
// IdentificacaoNfse is an RPS, anything else a note. The net value is the service value less
// the INSS and the withheld ISS, taken once both are read.

#include <string>

#include "nfse/core/TNFSeRClass.h"

class TNFSeR_GeisWeb : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_GeisWeb"; }
  bool LerXml() override;

 private:
  using No = const TZUZaXmlNode*;
  void LerXmlNfse(No ARaiz);
  void LerXmlRps(No ARaiz);
  void LerIdentificacaoRps(No ARaiz);
  void LerServico(No ARaiz);
  void LerPrestador(No ARaiz);
  void LerTomador(No ARaiz);
  void LerOrgaoGerador(No ARaiz);
  void LerOutrosImpostos(No ARaiz);
};
