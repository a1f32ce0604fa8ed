#pragma once
// TNFSeR_Infisc: an Infisc note "NFS-e" (version 1.00 or 1.01; the RPS and the issued note have
// the same form) into a TNFSe. It reads what the writers write: the remarks from xInf (1.00) or
// from the infAdic pieces (1.01, which then replace them), the instalments of cobr (1.00) and
// faturas (1.01), each expense of despesas, the withheld taxes of both versions' names.

#include <string>

#include "nfse/core/TNFSeRClass.h"
#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"
#include "nfse/providers/frame/Outros.Comum.h"

class TNFSeR_Infisc : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_Infisc"; }
  bool LerXml() override;

 private:
  using No = const TZUZaXmlNode*;
  bool LerXmlNfse(No ANode);
  bool LerXmlRps(No ANode) { return LerXmlNfse(ANode); }
  void LerIdentificacao(No AGrupo);
  void LerPrestador(No AGrupo);
  void LerTomador(No AGrupo);
  void LerEndereco(No AEnd, TEndereco& AEndereco);
  void LerServicos(No AGrupo);
  void LerTotal(No AGrupo);
  void LerDespesas(No AGrupo);
  void LerTransportadora(No AGrupo);
  void LerParcelas(No AGrupo);
};

// The ABRASF 2.01 and 2.03 notes of Infisc: the ABRASF 2 reader as it is.
class TNFSeR_Infisc201 final : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TNFSeR_Infisc203 final : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
