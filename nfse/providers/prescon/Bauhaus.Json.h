#pragma once
// Bauhaus: the RPS as a JSON object (TNFSeW_Bauhaus) and the reader of that object and of the
// note the server returns (TNFSeR_Bauhaus), both over a JSON encoder and parser: outside texts
// never change the structure. The reader reads a note ("DadosNfse") or an RPS ("DadosNota") and
// returns false when that object is missing; reading the same text twice gives the same note
// (its service items are replaced, not appended). A text that is no JSON object raises the
// parser's error.

#include <string>

#include "nfse/core/TNFSeRClass.h"
#include "nfse/core/TNFSeWClass.h"

class TNFSeW_Bauhaus : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  std::string NomeClasse() const override { return "TNFSeW_Bauhaus"; }
  bool GerarXml() override;
};

class TNFSeR_Bauhaus : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_Bauhaus"; }
  bool LerXml() override;
};

namespace bauhaus {
// The RPS object of one note, on one line.
std::string JsonRps(TNFSe& ANFSe);
// "yyyy-mm-dd", with "Thh:mm:ss..." after it or not; anything else: no date.
TDateTime DataIsoBauhaus(const std::string& ATexto);
}  // namespace bauhaus
