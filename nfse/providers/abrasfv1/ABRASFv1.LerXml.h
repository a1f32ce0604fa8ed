#pragma once
// TNFSeR_ABRASFv1: an RPS (<Rps><InfRps>) or an issued NFS-e (CompNfse, Nfse or a wrapper of
// tcCompNfse) of the ABRASF layout 1.00 into a TNFSe. Elements are found by local name; a
// missing one leaves its field as a new note has it. The municipality's figures (net value,
// rate) are kept as read; a code no converter knows is an alert (ListaDeAlertas).
//
// A competence written as a year and month ("2012-01") is that month's first day.
//
// Raises "Arquivo xml não carregado." for an empty text, "Arquivo xml vazio." for a document
// without root, the XML layer's parse error, and "O XML é um lote ou uma resposta (...)" for a
// whole batch or reply given where one note is expected.

#include <string>

#include "nfse/core/TNFSeRClass.h"

class TNFSeR_ABRASFv1 : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_ABRASFv1"; }
  bool LerXml() override;
  bool LerXmlNfse(const TZUZaXmlNode* ANode);
  bool LerXmlRps(const TZUZaXmlNode* ANode);

 protected:
  using No = const TZUZaXmlNode*;
  virtual TDateTime ObterDataCancelamento(No ANode);
  virtual TDateTime ObterDataEmissao(No ANode);
  virtual TDateTime ObterDataEmissaoRps(No ANode);
  virtual TDateTime ObterCompetencia(No ANode);

  void LerComum(No AInf);
  void LerIdentificacaoRps(No ANode, TIdentificacaoRps& ARps, const std::string& AGrupo);
  void LerServico(No ANode);
  void LerValores(No ANode);
  void LerIdentificacaoPrestador(No ANode);
  void LerPrestadorServico(No ANode);
  void LerEndereco(No ANode, TEndereco& AEndereco);
  void LerTomadorServico(No ANode);
  void LerIntermediarioServico(No ANode);
  void LerNfseCancelamento(No ANode);
};
