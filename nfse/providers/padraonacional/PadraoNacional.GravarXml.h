#pragma once
// TNFSeW_PadraoNacional: one TNFSe as the DPS of the national NFS-e standard (<DPS versao=...>
// holding <infDPS Id="DPS...">), the document the national service turns into an NFS-e. The
// identifier (45 characters: "DPS", municipality, CPF/CNPJ type, CNPJ/CPF, series, number) goes
// into NFSe.InfID.ID; every group is written only when the note carries it, the reform group
// IBSCBS only in layout 1.01. Where the issuer's address gives no municipality, cLocEmi and the
// identifier take the one a DPS read named (NFSe.cLocEmi).
//
// The DPS is made as text (text nodes, written as the object model writes the same tree), so
// Document() stays empty: Xml() is the DPS.
//
// Bad or missing values become alerts (ListaDeAlertas), never an exception. An empty XmlRps
// namespace raises the XML layer's "Erro Namespace não pode ser vazio ou nulo".

#include <memory>
#include <string>

#include "nfse/core/TNFSeWClass.h"

class TNFSeW_PadraoNacional : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  std::string NomeClasse() const override { return "TNFSeW_PadraoNacional"; }
  bool GerarXml() override;
  std::string Xml() override { return FXml; }

  // The 45-character identifier of the note's DPS.
  static std::string IdentificadorDPS(const TNFSe& ANFSe);

 protected:
  using No = std::unique_ptr<TZUZaXmlNoTexto>;
  // The party kinds that share one block.
  enum class TParte { Prestador, Tomador, Intermediario, Fornecedor, Destinatario };

  No EscreverInfDPS();
  No EscreverSubstituicao();
  No EscreverParte(TParte AParte, const std::string& ATag, const TIdentificacao& I,
                   const std::string& ARazao, const TEndereco& E, const TContato& C);
  // CNPJ or CPF, else NIF, else cNaoNIF.
  void EscreverIdentificacao(TZUZaXmlNoTexto& AGrupo, const TIdentificacao& I);
  No EscreverEnderecoParte(TParte AParte, const TEndereco& E);
  No EscreverEnderecoLocal(const TEndereco& E);
  // endExt (with cPais for a party), and the street part every address ends with.
  No EscreverExterior(const TEndereco& E, bool APais);
  void EscreverLogradouro(TZUZaXmlNoTexto& AEnd, const TEndereco& E);
  No EscreverRegTrib();
  No EscreverServico();
  No EscreverComExt();
  No EscreverLocacao();
  No EscreverObra();
  No EscreverEvento();
  No EscreverExplRod();
  No EscreverInfoCompl();
  No EscreverValores();
  No EscreverDocDedRed(const TDocDeducaoCollectionItem& D);
  No EscreverTribMun();
  No EscreverTribFed();
  No EscreverTotTrib();
  No EscreverIBSCBS();
  No EscreverDocReeRepRes(const TDocReeRepResCollectionItem& D);

  // A text field ("#1" in alerts); Ocorr 1 always, 0 when filled.
  No Texto(const std::string& Tag, int Min, int Max, int Ocorr, const std::string& Valor,
           const std::string& Desc = "");
  No Dec2(const std::string& Tag, int Max, int Ocorr, const TDecimal& Valor);
  No Data(const std::string& Tag, int Ocorr, const TDateTime& Valor);
  No Inteiro(const std::string& Tag, int Min, int Max, int Ocorr, int Valor);
  No Grupo(const std::string& Tag) { return CriarElementoTexto(Tag); }

  std::string FpVersao;
  std::string FXml;
};
