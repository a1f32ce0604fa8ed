#pragma once
// TNFSeR_AssessorPublico: a NOTA of AssessorPublico into a TNFSe. Every document of the dialect,
// the RPS included, holds a NOTA element, so such a text is read as a note; a text without one
// is read as an RPS. Dates are read in the dialect's "dd/MM/yyyy" and "hh:nn:ss", never in the
// machine's locale.

#include <string>

#include "nfse/core/TNFSeRClass.h"

namespace assessorpublico {
// "dd/MM/yyyy hh:nn:ss" (the time may be missing); zero when it is no such date.
TDateTime LerDataHora(const std::string& AData, const std::string& AHora);
}  // namespace assessorpublico

class TNFSeR_AssessorPublico : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_AssessorPublico"; }
  bool LerXml() override;

 private:
  using No = const TZUZaXmlNode*;
  void LerXmlNfse(No ARaiz);
  void LerXmlRps(No ARaiz);
};
