#pragma once
// TNFSeR_IPM: IPM's own document (an RPS as TNFSeW_IPM writes it, or a note of a reply) into a
// TNFSe. The note element is the root's child "nfse" or the root itself; the groups rps, itens,
// nf, prestador, tomador and forma_pagamento are read when present. It is a note when its nf
// group carries a note number. Values take a decimal comma or point.

#include <string>

#include "nfse/core/TNFSeRClass.h"
#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"

class TNFSeR_IPM : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_IPM"; }
  bool LerXml() override;
  void LerXmlNfse(const TZUZaXmlNode* ANode);
  void LerXmlRps(const TZUZaXmlNode* ANode) { LerXmlNfse(ANode); }

 private:
  using No = const TZUZaXmlNode*;
  void LerRps(No ANode);
  void LerItens(No ANode);
  void LerNf(No ANode);
  void LerPrestador(No ANode);
  void LerTomador(No ANode);
  void LerFormaPagamento(No ANode);
  TDecimal Valor(No ANode, const std::string& ANome);
};

class TNFSeR_IPM101 : public TNFSeR_IPM {
 public:
  using TNFSeR_IPM::TNFSeR_IPM;
  std::string NomeClasse() const override { return "TNFSeR_IPM101"; }
};

// TNFSeR_IPM204: the ABRASF 2.04 reader of IPM's cities on that version.
// A CompNfse may hold its Nfse inside an "item"; the public link is not filled in.
class TNFSeR_IPM204 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  std::string NomeClasse() const override { return "TNFSeR_IPM204"; }
  bool LerXmlNfse(const TZUZaXmlNode* ANode) override;
};
