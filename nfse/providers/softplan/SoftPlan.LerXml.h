#pragma once
// TNFSeR_SoftPlan: the note SoftPlan's service returns ("xmlNfpse") or the writer's own
// processing document back into a TNFSe; the document element decides which. It reads what
// TNFSeW_SoftPlan writes: the items' activity code from "idCNAE", their rates as written
// (fractions). A note without "homologacao" is of the environment the component is configured
// for, never taken for a production note by the absence.

#include <string>

#include "nfse/core/TNFSeRClass.h"

class TNFSeR_SoftPlan : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_SoftPlan"; }
  bool LerXml() override;

 private:
  using No = const TZUZaXmlNode*;
  void LerTomador(No ARaiz);
  void LerItens(No ARaiz);
};
