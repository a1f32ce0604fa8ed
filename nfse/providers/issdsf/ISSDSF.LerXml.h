#pragma once
// TNFSeR_ISSDSF: an RPS of the DSF layout, or an issued note (a Nota of a reply), into one
// TNFSe; the same reader serves Siat. The kind is the document element's local name ("RPS": an
// RPS; anything else: an issued note), never a word somewhere in the text. Reads the deduction
// types the writer writes; an empty or unknown situation or collection type keeps the note's
// default instead of being taken as cancelled or withheld. Raises "Arquivo xml não carregado."
// for an empty text, "Arquivo xml vazio." without a root and the parser's error otherwise.

#include <string>

#include "nfse/core/TNFSeRClass.h"

class TNFSeR_ISSDSF : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_ISSDSF"; }
  bool LerXml() override;

  bool LerXmlNfse(const TZUZaXmlNode* ANode);
  bool LerXmlRps(const TZUZaXmlNode* ANode);

 private:
  using No = const TZUZaXmlNode*;
  void LerTomador(No e);
  void LerServico(No e);
  void LerDeducoesItens(No e);
};

// Siat reads the layout as it is.
class TNFSeR_Siat final : public TNFSeR_ISSDSF {
 public:
  using TNFSeR_ISSDSF::TNFSeR_ISSDSF;
};
