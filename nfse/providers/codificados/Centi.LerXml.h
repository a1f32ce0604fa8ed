#pragma once
// Centi's notes: ABRASF 2.02 names in a layout of its own. The RPS number stands in the note's
// IdentificacaoRps itself; the note carries Observacao, Status and IssRetido; its ValoresNfse
// holds the federal taxes, and the declaration's values fill only what the note left at zero.
// The declaration's ValorServicos wins; without one the note's stays. A net value read stays as
// read; only a text without one (an RPS) gets it computed.

#include "nfse/core/TNFSeRClass.h"

class TZUZaXmlNode;

class TNFSeR_Centi202 : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_Centi202"; }
  bool LerXml() override;
  bool LerXmlNfse(const TZUZaXmlNode* ANode);
  bool LerXmlRps(const TZUZaXmlNode* ANode);

 private:
  using No = const TZUZaXmlNode*;
  void LerInfNfse(No ANode);
  void LerValoresNfse(No ANode);
  void LerInfDeclaracaoPrestacaoServico(No ANode);
  void LerRps(No ANode);
  void LerServico(No ANode);
  void LerValores(No ANode);
  void LerPrestador(No ANode);
  void LerTomador(No ANode);
  void LerEnderecoTomador(No ANode);
  void LerContatoTomador(No ANode);
  void LerIntermediario(No ANode);
  void LerConstrucaoCivil(No ANode);
  bool FLiquidoLido = false;  // the note's ValoresNfse gave a net value
};
