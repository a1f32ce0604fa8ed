#pragma once
// TNFSeR_Prescon: the XML document of an issued note, as Prescon's note page returns it, into a
// TNFSe. Only that document: the JSON invoice is never read back (it fails as XML). The note is
// not cleared: a document without its header group leaves it as it was. The net value goes to
// ValorLiquidoNfse, so the service value read stays what the server said. Raises "Arquivo xml não
// carregado." for an empty text, "Arquivo xml vazio." without a root and the parser's error for a
// text that does not parse.

#include <string>

#include "nfse/core/TNFSeRClass.h"

class TNFSeR_Prescon : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_Prescon"; }
  bool LerXml() override;
  bool LerXmlNfse(const TZUZaXmlNode* ANode);
};

namespace prescon {
// "2.5%", "2,5" -> 2.5; what is no number -> 0.
TDecimal LerAliquota(const std::string& ATexto);
}  // namespace prescon
