#pragma once
// TNFSeR_CTAConsult: CTAConsult's documents are recognised, not read: its RPS ("nfse", as
// TNFSeW_CTAConsult writes it) leaves the TNFSe as it is; any other document is a note, of which
// only the public link is filled.

#include <string>

#include "nfse/core/TNFSeRClass.h"

class TNFSeR_CTAConsult : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_CTAConsult"; }
  bool LerXml() override;
};
