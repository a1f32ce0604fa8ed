#pragma once
// TConsCad: the taxpayer-register query ("ConsCad", always in the NF-e namespace). Only one
// identifier of the taxpayer is written: the first non-empty of IE, CNPJ and CPF.
//
// Never raises: problems become alert lines in Gerador.ListaDeAlertas, and GerarXML answers false
// while that list holds any; the message is written anyway.

#include <string>

#include "dfe/xml/pcnGerador.h"

inline constexpr const char* kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";

class TConsCad {
 public:
  TGerador Gerador;
  std::string UF;
  std::string IE;
  std::string CNPJ;
  std::string CPF;
  std::string Versao;  // the NF-e service sends "2.00"

  bool GerarXML();
};
