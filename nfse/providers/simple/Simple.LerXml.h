#pragma once
// TNFSeR_Simple: Simple's "Nota" into a TNFSe (an RPS written and a note returned have the same
// form): the RPS, the totals, the taker, the items and the remarks joined again. An item's
// quantity is its total over its unit value, zero for a unit value of zero.

#include <string>

#include "nfse/core/TNFSeRClass.h"

class TNFSeR_Simple : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_Simple"; }
  bool LerXml() override;

 private:
  using No = const TZUZaXmlNode*;
  bool LerXmlNfse(No ARaiz);
};
