#pragma once
// TNFSeR_Governa: Governa's RPS ("tcRps" > "tcInfRps", or "tcInfRps" alone) or an issued note
// (a document whose "Nfse" child holds the note's fields) into a TNFSe. The document element
// decides which. The RPS's items are read at quantity 1 and the totals rebuilt from them.

#include <string>

#include "nfse/core/TNFSeRClass.h"

class TNFSeR_Governa : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_Governa"; }
  bool LerXml() override;

 private:
  using No = const TZUZaXmlNode*;
  bool LerXmlRps(No ARaiz);
  bool LerXmlNfse(No ARaiz);
};
