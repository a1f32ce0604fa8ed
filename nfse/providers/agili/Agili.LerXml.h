#pragma once
// TNFSeR_Agili: an issued Agili note ("Nfse": number, authenticity code, status, issuing body,
// issuer and its declaration) or an RPS ("Rps" holding "InfDeclaracaoPrestacaoServico", or a
// bare declaration) into a TNFSe. The document element decides: "Nfse" is a note, anything else
// an RPS. The declaration is read as TNFSeW_Agili writes it: the items (their CNAE and service
// item give the note's, from the last item), the totals, the codes through the provider's
// converters.

#include <string>

#include "nfse/core/TNFSeRClass.h"

class TNFSeR_Agili : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_Agili"; }
  bool LerXml() override;
  bool LerXmlNfse(const TZUZaXmlNode* ANode);
  bool LerXmlRps(const TZUZaXmlNode* ANode);

 private:
  using No = const TZUZaXmlNode*;
  void LerDeclaracao(No D);
  void LerEndereco(No AGrupo, TEndereco& AEndereco);
  std::string FpCodCNAE;
  std::string FpCodLCServ;
};
