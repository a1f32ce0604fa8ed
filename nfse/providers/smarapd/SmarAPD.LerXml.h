#pragma once
// TNFSeR_SmarAPD: an RPS "nfd" or an issued note of SmarAPD into a TNFSe. The document element
// decides: "nfd" is an RPS; anything else (tbnfd or nfdok) is an NFS-e, whose data stand in
// nfdok/NewDataSet/NOTA_FISCAL, the issuer given only as the four lines of its letterhead.
// The RPS reader reads what the writer writes: comma decimals, impostoretido "true" (any case)
// as withheld, fatorgerador "MMYYYY" as the first day of that month.

#include <string>

#include "nfse/core/TNFSeRClass.h"
#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"
#include "nfse/providers/frame/Outros.Comum.h"

namespace smarapd {
// The issuer as a note's letterhead gives it:
//   1: the name;
//   2: "street, number - district";
//   3: "... - city - UF";
//   4: "<21 characters of label>registration CPF/CNPJ: document".
// Positions count characters, not bytes; every part is trimmed; a line without its separators
// gives empty or shortened parts, never an error.
struct TTimbre {
  std::string RazaoSocial, Endereco, Numero, Bairro, xMunicipio, UF, InscricaoMunicipal, CpfCnpj;
};
TTimbre LerTimbre(const std::string& ALinha1, const std::string& ALinha2,
                  const std::string& ALinha3, const std::string& ALinha4);
// fatorgerador: "MMYYYY" as the first day of that month; a "dd/mm/yyyy" date as that date;
// anything else raises.
TDateTime LerFatorGerador(const std::string& ATexto);
}  // namespace smarapd

class TNFSeR_SmarAPD : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_SmarAPD"; }
  bool LerXml() override;

 private:
  using No = const TZUZaXmlNode*;
  bool LerXmlNfse(No ANode);
  bool LerXmlRps(No ANode);
  void LerTbFatura(No ANode);
  void LerFaturas(No ANode);
  void LerTbServico(No ANode);
  void LerServicos(No ANode);
  void LerItensNota(No ANode);
};

// The ABRASF 2.03 and 2.04 notes of SmarAPD: the ABRASF 2 reader as it is.
class TNFSeR_SmarAPD203 final : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TNFSeR_SmarAPD204 final : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
