#pragma once
// TNFSeR_EL: an RPS or an issued NFS-e of EL's own layout (version 1.00) into a TNFSe. The
// document element decides what it is: "Rps" is an RPS, anything else (a note, or the note part
// of a reply: notasFiscais, nfeRpsNotaFiscal, beside the RPS it answers when the document
// holds one) is read as an NFS-e. It reads what TNFSeW_EL
// writes: rates back in percent, an item's ValorServico as the item's total (the unit value is
// the total over the quantity), ValorOutrasRetencoes, the RPS identifier into InfID.ID, the
// intermediary and the place of service. A missing element leaves its field as a new note has
// it; a code the converters do not know becomes an alert.
//
// TNFSeR_EL204: the ABRASF 2.04 reader of EL's municipalities on that version.

#include <string>

#include "nfse/core/TNFSeRClass.h"
#include "nfse/providers/abrasfv2/ABRASFv2.LerXml.h"

class TNFSeR_EL : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_EL"; }
  bool LerXml() override;

 private:
  using No = const TZUZaXmlNode*;
  void LerXmlRps(No ANode);
  void LerXmlNfse(No ANode);
  void LerIdentificacaoRps(No ANode, const std::string& AGrupo);
  void LerDadosPrestador(No ANode);
  void LerDadosTomador(No ANode);
  void LerIntermediario(No ANode);
  void LerIdentificacao(No ANode, const std::string& AGrupo, TIdentificacao& AId);
  void LerEndereco(No ANode, TEndereco& AEndereco);
  void LerContato(No ANode, TContato& AContato);
  void LerServicos(No ANode);
  void LerValores(No ANode);
  void LerComuns(No ANode);
  // The text of an element, or of an element of the same name inside it.
  static std::string TextoAninhado(No ANode, const std::string& ANome);
};

class TNFSeR_EL204 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  std::string NomeClasse() const override { return "TNFSeR_EL204"; }
};
