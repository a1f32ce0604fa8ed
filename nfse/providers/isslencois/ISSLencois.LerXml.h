#pragma once
// TNFSeR_ISSLencois: ISSLencois' RPS (a "Nota" holding PASNF) or the note the service returns
// (a "Nota" holding Numero, Prestador, PAS ...) into a TNFSe; PASNF decides which.

#include <string>

#include "nfse/core/TNFSeRClass.h"

class TNFSeR_ISSLencois : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_ISSLencois"; }
  bool LerXml() override;

 private:
  using No = const TZUZaXmlNode*;
  bool LerXmlRps(No ARaiz);
  bool LerXmlNfse(No ARaiz);
  void LerPASNF(No ARaiz);
  void LerTomador(No ARaiz);
  void LerEnderecoTomador(No ATomador);
  void LerRecolhimentoFora(No ARaiz);
  void LerInformacoes(No ARaiz);
};
