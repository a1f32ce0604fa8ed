#pragma once
// TNFSeR_ISSSaoPaulo: an RPS of São Paulo's layout, or an issued note (the NFe element of a
// reply), into one TNFSe. The kind is the document element's local name ("NFe": an issued
// note; anything else: an RPS), never a word somewhere in the text. The note is cleared first.
// Raises "Arquivo xml não carregado." for an empty text, "Arquivo xml vazio." without a root and
// the parser's error for a text that does not parse.

#include <string>

#include "nfse/core/TNFSeRClass.h"

class TNFSeR_ISSSaoPaulo : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_ISSSaoPaulo"; }
  bool LerXml() override;

  bool LerXmlNfse(const TZUZaXmlNode* ANode);
  bool LerXmlRps(const TZUZaXmlNode* ANode);

 private:
  using No = const TZUZaXmlNode*;
  void LerChaveRps(No ANode);
  void LerChaveNFe(No ANode);
  void LerEndereco(No ANode, TEndereco& E);
  void LerComuns(No ANode);
};
