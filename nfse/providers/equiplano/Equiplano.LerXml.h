#pragma once
// TNFSeR_Equiplano: an RPS "rps" or an NFS-e of Equiplano into a TNFSe. The document element
// decides: "rps" is an RPS; anything else (compNfse, nfse, or a reply part) is an NFS-e, whose
// nfse element holds the note's fields followed by those of the RPS it answers. The service
// lines become items and the note's totals are rebuilt from them, so a note read back means
// what the writer wrote.

#include <string>

#include "nfse/core/TNFSeRClass.h"

class TNFSeR_Equiplano : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_Equiplano"; }
  bool LerXml() override;

 private:
  using No = const TZUZaXmlNode*;
  void LerRps(No ANode);
  void LerTomador(No ANode);
  void LerRetencoes(No ANode);
  void LerServicos(No ANode);
};
