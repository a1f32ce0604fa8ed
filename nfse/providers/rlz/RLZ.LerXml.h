#pragma once
// TNFSeR_RLZ: RLZ's "nota" document into a TNFSe: a note the service returned (with its
// "numero", read as an issued note) or an RPS this system wrote. The note is cleared first, so
// reading again adds no service item twice.

#include <string>

#include "nfse/core/TNFSeRClass.h"

class TNFSeR_RLZ : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_RLZ"; }
  bool LerXml() override;
  bool LerXmlNfse(const TZUZaXmlNode* ANode);

 private:
  void LerServicos(const TZUZaXmlNode* ANode);
  void LerPrestador(const TZUZaXmlNode* ANode);
  void LerTomador(const TZUZaXmlNode* ANode);
};
