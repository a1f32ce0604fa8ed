#pragma once
// TNFSeR_eGoverneISS: eGoverneISS' RPS (document element "NotaFiscal") into a TNFSe, or a note
// the service generated (NotaFiscalGerada, NotaFiscalLoteGeradaDTO: number, authenticator and
// link). The document element decides which.

#include <string>

#include "nfse/core/TNFSeRClass.h"

class TNFSeR_eGoverneISS : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_eGoverneISS"; }
  bool LerXml() override;

 private:
  using No = const TZUZaXmlNode*;
  void LerRps(No ARaiz);
  void LerTomador(No ATomador);
};
