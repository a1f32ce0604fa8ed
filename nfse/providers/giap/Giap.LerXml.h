#pragma once
// TNFSeR_Giap: Giap's "notaFiscal" into a TNFSe. The document element decides what the text
// is: a bare "notaFiscal" (as TNFSeW_Giap writes it) is an RPS; any other element (the batch
// "nfe", a reply) is a note and its first "notaFiscal" child is read. Both are read alike; the
// ISS, the net value and the base are computed from the service value and rate.

#include <string>

#include "nfse/core/TNFSeRClass.h"

class TNFSeR_Giap : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_Giap"; }
  bool LerXml() override;
  bool LerXmlNfse(const TZUZaXmlNode* ANode);
  bool LerXmlRps(const TZUZaXmlNode* ANode) { return LerXmlNfse(ANode); }
};
