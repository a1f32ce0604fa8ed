#pragma once
// TNFSeR_ABRASFv2: an RPS or an issued NFS-e of the ABRASF layouts 2.00 to 2.04 into a TNFSe.
// Tolerant: elements are found by local name whatever their prefix, and a missing element
// leaves its field as a new note has it. An issued note is read in two layers: InfNfse first,
// then the declaration it carries, which fills what the first left empty. The municipality's own
// figures (ValorLiquidoNfse, rates) are kept as read.
//
// A competence written as a year and month ("2012-01") is that month's first day.
//
// Raises "Arquivo xml não carregado." for an empty text, "Arquivo xml vazio." for a document
// without root, the XML layer's parse error, and "O XML é um lote ou uma resposta (...)" for a
// whole batch or reply given where one note is expected. A code no converter knows becomes an alert
// (ListaDeAlertas) and leaves its field unchanged.

#include <string>

#include "nfse/core/TNFSeRClass.h"

class TNFSeR_ABRASFv2 : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_ABRASFv2"; }
  bool LerXml() override;
  bool LerXmlRps(const TZUZaXmlNode* ANode);
  virtual bool LerXmlNfse(const TZUZaXmlNode* ANode);

 protected:
  using No = const TZUZaXmlNode*;
  virtual TDateTime ObterDataCancelamento(No ANode);
  virtual TDateTime ObterDataConfirmacaoCancelamento(No ANode);
  virtual TDateTime ObterDataEmissao(No ANode);
  virtual TDateTime ObterDataEmissaoRps(No ANode);
  virtual TDateTime ObterCompetencia(No ANode);
  virtual void ObterEnderecoPrestador(No ANode, const std::string& AGrupo);
  virtual void ObterListaServicos(No ANode);
  virtual void ObterServicosDaLista(No ANode);
  virtual void ObterEnderecoTomador(No ANode);

  void LerInfNfse(No ANode);
  void LerValoresNfse(No ANode);
  void LerDeclaracaoPrestacaoServico(No ANode);
  void LerInfDeclaracaoPrestacaoServico(No ANode);
  void LerRps(No ANode);
  void LerIdentificacaoRps(No ANode, TIdentificacaoRps& ARps, const std::string& AGrupo);
  void LerServico(No ANode);
  void LerValores(No ANode);
  void LerPrestador(No ANode);
  void LerPrestadorServico(No ANode);
  void LerIdentificacaoPrestador(No ANode);
  void LerTomadorServico(No ANode);
  void LerIdentificacaoTomador(No ANode);
  void LerContatoTomador(No ANode);
  void LerIntermediario(No ANode);
  void LerOrgaoGerador(No ANode);
  void LerConstrucaoCivil(No ANode);
  void LerNfseCancelamento(No ANode);
  void LerNfseSubstituicao(No ANode);
};
