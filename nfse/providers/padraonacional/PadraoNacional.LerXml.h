#pragma once
// TNFSeR_PadraoNacional: a DPS or an NFS-e of the national NFS-e standard into one TNFSe. The
// kind is the root element's local name: "NFSe" is an issued note (its infNFSe, the issuer from
// emit and the DPS inside it, whose prest gives only the tax regime), "DPS" a declaration (its
// prest group gives the provider). The DPS's cLocEmi is kept in NFSe.cLocEmi, and the 1.01
// reform group IBSCBS in NFSe.IBSCBS, so that a note read is written back as it came.
//
// The note is cleared first, so reading twice gives the same note (no deduction document twice).
// Raises "Arquivo xml não carregado." for an empty text, "Arquivo xml vazio." without a root,
// "O XML não é uma DPS nem uma NFS-e do padrão nacional: <root>." for any other document (an
// event, a request), the parser's error for a text that does not parse and the XML layer's error
// for an impossible date. A code the converters do not know leaves its field as the cleared note
// has it and is an alert (ListaDeAlertas).

#include <memory>
#include <string>

#include "nfse/core/TNFSeRClass.h"

class TNFSeR_PadraoNacional : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string NomeClasse() const override { return "TNFSeR_PadraoNacional"; }
  bool LerXml() override;

  bool LerXmlNfse(const TZUZaXmlNode* ANode);
  bool LerXmlRps(const TZUZaXmlNode* ANode);

 protected:
  using No = const TZUZaXmlNode*;
  void LerInfNFSe(No AInf);
  void LerEmitente(No AEmit);
  void LerValoresNFSe(No AValores);
  void LerInfDPS(No AInf);
  void LerParte(No AParte, TIdentificacao& I, std::string& ARazao, TEndereco& E, TContato& C,
                bool ABuscarMunicipio);
  void LerEnderecoLocal(No AEnd, TEndereco& E);
  void LerServico(No AServ);
  void LerValores(No AValores);
  void LerDocDedRed(No ADoc, TDocDeducaoCollectionItem& D);
  void LerTribMun(No ATrib);
  void LerTribFed(No ATrib);
  void LerTotTrib(No ATrib);
  void LerIBSCBS(No AGrupo);

  bool FpLerPrestador = true;
};
