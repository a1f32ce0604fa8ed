#pragma once
// TNFSeW_RLZ: the note as RLZ's "nota" document (lower-case names, no namespace): the provider,
// the issuer's key, the note's figures, one "servico" per service item and the "tomador".

#include "nfse/core/TNFSeWClass.h"

class TNFSeW_RLZ : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  std::string NomeClasse() const override { return "TNFSeW_RLZ"; }
  bool GerarXml() override;

 private:
  using No = std::unique_ptr<TZUZaXmlNode>;
  std::vector<No> GerarListaItensServico();
  No GerarServicos();
  No GerarTomador();
};
