#pragma once
// TNFSeW_Prescon: one note as Prescon's JSON invoice, an array of one object with the 46 members
// the server expects, every one always present and in its order. The text is the writer's text
// content (ConteudoTxt), so the note's XmlRps holds the JSON followed by CR LF. Written by a JSON
// encoder: texts from outside never change its structure. The writer checks nothing.

#include <string>

#include "nfse/core/TNFSeWClass.h"

class TNFSeW_Prescon : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  std::string NomeClasse() const override { return "TNFSeW_Prescon"; }
  bool GerarXml() override;

 protected:
  void DefinirRegrasEscrita() override;
};

namespace prescon {
// The invoice of one note, on one line.
std::string JsonNota(TNFSe& ANFSe);
// A decimal as a JSON number in its shortest form: 1500.00 -> 1500, 12.50 -> 12.5.
std::string NumeroJson(const TDecimal& AValor);
}  // namespace prescon
