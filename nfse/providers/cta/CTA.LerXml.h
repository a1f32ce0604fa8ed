#pragma once
// TNFSeR_CTA200: CTA's RPS back into a TNFSe, or a note the service returned. The document
// element decides: "Rps" is an RPS and is read as TNFSeW_CTA200 writes it (the service lines
// that hold something become items; quantities keep their fraction); anything else is a note
// the service returned (its rps and nf groups: numbers, code, date, link).

#include <string>

#include "nfse/core/TNFSeRClass.h"

class TNFSeR_CTA200 : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_CTA200"; }
  bool LerXml() override;

 private:
  using No = const TZUZaXmlNode*;
  void LerXmlRps(No ARaiz);
  void LerXmlNfse(No ARaiz);
};
