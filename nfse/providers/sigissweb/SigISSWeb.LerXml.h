#pragma once
// TNFSeR_SigISSWeb: SigISSWeb's RPS ("notafiscal", as TNFSeW_SigISSWeb writes it) or the note
// its service returns into a TNFSe. A document whose element holds "numero_nf" is a note (its
// issuer, number and verification code are read too); any other is an RPS. Values with a
// decimal comma, dates as "dd/mm/yyyy". The base of calculation is read from the first of its
// five elements ("bc_pis" ... "bc_inss") that the document carries, so a note with only one of
// them keeps it.

#include <string>

#include "nfse/core/TNFSeRClass.h"

class TNFSeR_SigISSWeb : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_SigISSWeb"; }
  bool LerXml() override;

 private:
  using No = const TZUZaXmlNode*;
  void LerComuns(No ARaiz, bool ANota);
};
