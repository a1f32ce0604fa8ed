#pragma once
// TNFSeR_Conam: an RPS or an issued NFS-e of Conam's layout into a TNFSe. The document element
// decides: "Reg20Item" is an RPS (what TNFSeW_Conam writes); anything else is an NFS-e, whose
// Reg20Item (or CompNfse) child holds the note's fields, as the batch query's Reg20 does.
// Dates are "dd/mm/yyyy" and amounts take "," or "." as decimal separator, whatever the
// machine's locale.
//
// Raises the frame's "Arquivo xml não carregado." and "Arquivo xml vazio."; a date that is no
// "dd/mm/yyyy" raises, and so does a note without its RPS date (DtEmiRps), which the batch query
// reports as "X999".

#include <string>

#include "nfse/core/TNFSeRClass.h"

namespace conam {
// "dd/mm/yyyy" (a time after it kept) as a moment; zero for an empty text. Raises
// std::runtime_error "Data inválida em <ANome>: ..." for anything else.
TDateTime LerData(const std::string& ATexto, const std::string& ANome);
}  // namespace conam

class TNFSeR_Conam : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_Conam"; }
  bool LerXml() override;

 private:
  using No = const TZUZaXmlNode*;
  void LerXmlNfse(No ANode);
  void LerXmlRps(No ANode);
  void LerReg30(No ANode);
};
