#pragma once
// TNFSeR_WebFisco: WebFisco's EnvNfe message (an RPS) or a note as the query returns it (the
// reply's item with nfenumero, nfedata, the taker, instalments, values and service items) into
// a TNFSe. The document element decides: EnvNfe is an RPS, anything else a note.

#include <string>

#include "nfse/core/TNFSeRClass.h"

class TNFSeR_WebFisco : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_WebFisco"; }
  bool LerXml() override;

 private:
  using No = const TZUZaXmlNode*;
  void LerXmlNfse(No ARaiz);
  void LerXmlRps(No ARaiz);
};
