/*
 * Models the invoice as a tree of value members rooted at TNFe: header groups, a Det list whose
 * items pair TProd with TImposto, then totals, transport, billing and payments. Code fills the
 * public fields directly; no total, tax or item number here is derived from another field, so
 * whoever changes one must update those that depend on it. Single groups exist even when the note
 * has no use for them, and their emptiness shows in their field values alone. Groups that take
 * Assign from the macro below copy a newly added field without further code.
 */
#pragma once
// TNFe: one NF-e (model 55) or NFC-e (model 65) held in memory as the national layout groups it.
// Plain data: every group is a class with public fields named after the layout tags and the
// layout's defaults as initialisers; the document owns every group and every list, and each list
// owns its items. Nothing here validates, formats or reads files: the writer (pcnNFeW), the
// readers and the DANFE do that.
//
// Copies are deep: `Assign` (and the copy operations of the group classes) rebuild every list with
// new items, so a copy shares nothing with its source and outlives it. An index outside a list
// raises EListError (platform/ZUDEdAzuvavEzez.h).
//
// Amounts, rates, quantities and unit values are TDecimal; dates TDateTime (zero: no date given).

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "dfe/xml/TNFeCollection.h"
#include "dfe/xml/pcnConversao.h"
#include "dfe/xml/pcnSignature.h"
#include "nfe/model/pcnConversaoNFe.h"
#include "nfe/model/pcnProcNFe.h"
#include "platform/DateTime.h"
#include "platform/Decimal.h"
#include "platform/ZUDEdAzuvavEzez.h"

// Gives a group class the `Assign` of the layouts as a plain deep copy of all its fields.
#define PCN_NFE_ASSIGN(Class)            \
  void Assign(const Class& Source) {     \
    if (this != &Source) *this = Source; \
  }

// ---------------------------------------------------------------------------------------------
// Header groups
// ---------------------------------------------------------------------------------------------

// infNFe: Id and layout version.
class TInfNFe {
 public:
  std::string ID;  // "NFe" + access key; set by the writer

  // The stored version, or 2.0 while it is not positive.
  double GetVersao() const { return FVersao > 0 ? FVersao : 2.0; }
  void SetVersao(double Value) { FVersao = Value; }
  // The attribute text versao="N.NN" of the stored version (versao="2.00" while not positive).
  std::string VersaoStr() const;

  // Copies ID and the version as read: a source without a version gives 2.0.
  void Assign(const TInfNFe& Source);

 private:
  double FVersao = 0;
};

class TRefNF {
 public:
  int cUF = 0;
  std::string AAMM;
  std::string CNPJ;
  int modelo = 0;
  int serie = 0;
  int nNF = 0;
  // Runs the implicit copy assignment, member by member; giving a group an operator= of its own
  // would therefore change what its Assign copies.
  PCN_NFE_ASSIGN(TRefNF)
};

class TRefNFP {
 public:
  int cUF = 0;
  std::string AAMM;
  std::string CNPJCPF;
  std::string IE;
  // Text here but a number in TRefNF: "04" keeps its zero, where an int would hold 4.
  std::string modelo;
  int serie = 0;
  int nNF = 0;
  PCN_NFE_ASSIGN(TRefNFP)
};

class TRefECF {
 public:
  TpcnECFModRef modelo = TpcnECFModRef::ECFModRefVazio;
  std::string nECF;
  std::string nCOO;
  PCN_NFE_ASSIGN(TRefECF)
};

// Holds the kinds of reference side by side with no field saying which one is in use, so code must
// tell from what is filled. The layout takes one kind per item: a second referenced document needs
// a second item.
class TNFrefCollectionItem {
 public:
  std::string refNFe;
  std::string refNFeSig;
  std::string refCTe;
  TRefNF RefNF;
  TRefNFP RefNFP;
  TRefECF RefECF;
  PCN_NFE_ASSIGN(TNFrefCollectionItem)
};

// The empty subclass gives the list a type name of its own and inherits its behaviour, Assign
// included. The other lists below follow the same pattern, except TpagCollection, which adds a
// field and therefore an Assign.
class TNFrefCollection : public TNFeCollection<TNFrefCollectionItem> {};

// ide: identification.
class TIde {
 public:
  int cUF = 0;
  int cNF = 0;  // 0 or -1: the key draws one; -2: a code that really is zero
  std::string natOp;
  // Starts as ipVista, a real payment term, whereas the same field of a payment starts as
  // ipNenhum; the header cannot show that no term was given.
  TpcnIndicadorPagamento indPag = TpcnIndicadorPagamento::ipVista;
  int modelo = 0;
  int serie = 0;
  int nNF = 0;
  TDateTime dEmi;
  TDateTime dSaiEnt;
  TDateTime hSaiEnt;
  // A new document counts as an entry until told otherwise, so code that issues a sale has to set
  // this.
  TpcnTipoNFe tpNF = TpcnTipoNFe::tnEntrada;
  TpcnDestinoOperacao idDest = TpcnDestinoOperacao::doInterna;
  int cMunFG = 0;
  TNFrefCollection NFref;
  TpcnTipoImpressao tpImp = TpcnTipoImpressao::tiSemGeracao;
  TpcnTipoEmissao tpEmis = TpcnTipoEmissao::teNormal;
  int cDV = 0;
  // Production is the default, so this value alone does not prove that a file stated it;
  // tpAmbInformado tells the two apart. Setting tpAmb in code leaves that flag false.
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  bool tpAmbInformado = false;  // set by the readers: tpAmb held a known code
  TpcnFinalidadeNFe finNFe = TpcnFinalidadeNFe::fnNormal;
  TpcnConsumidorFinal indFinal = TpcnConsumidorFinal::cfNao;
  TpcnPresencaComprador indPres = TpcnPresencaComprador::pcNao;
  TindIntermed indIntermed = TindIntermed::iiSemOperacao;
  TpcnProcessoEmissao procEmi = TpcnProcessoEmissao::peAplicativoContribuinte;
  std::string verProc;
  // Moment of entering contingency, with its reason in xJust; the pair belongs to contingency
  // issue and stays empty for a normal one.
  TDateTime dhCont;
  std::string xJust;
  PCN_NFE_ASSIGN(TIde)
};

// enderEmit and enderDest share their fields; the document sets Brazil in both.
class TEndereco {
 public:
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;
  std::string xMun;
  std::string UF;
  // As an int the postcode loses its leading zeros: 01234567 is held as 1234567 and needs padding
  // back to eight digits when shown.
  int CEP = 0;
  // Zero in an address built on its own; the value 1058 comes from TNFe's constructor and reaches
  // just the issuer and recipient that a document owns.
  int cPais = 0;
  std::string xPais;
  std::string fone;
};

// The implicit assignment behind Assign takes the inherited TEndereco fields along. TenderEmit and
// TenderDest are distinct types, so neither Assign accepts the other's address.
class TenderEmit : public TEndereco {
 public:
  PCN_NFE_ASSIGN(TenderEmit)
};

class TenderDest : public TEndereco {
 public:
  PCN_NFE_ASSIGN(TenderDest)
};

class TEmit {
 public:
  // One field for either number; the length tells them apart, 14 characters for a CNPJ and 11 for
  // a CPF.
  std::string CNPJCPF;
  std::string xNome;
  std::string xFant;
  TenderEmit EnderEmit;
  std::string IE;
  std::string IEST;
  std::string IM;
  std::string CNAE;
  // Decides which code of TICMS counts: the normal regime uses CST, Simples Nacional uses CSOSN.
  // The defaults there, cst00 and csosnVazio, agree with this one.
  TpcnCRT CRT = TpcnCRT::crtRegimeNormal;
  PCN_NFE_ASSIGN(TEmit)
};

// avulsa: issue by a tax-authority office.
class TAvulsa {
 public:
  std::string CNPJ;
  std::string xOrgao;
  std::string matr;
  std::string xAgente;
  std::string fone;
  std::string UF;
  std::string nDAR;
  // Issue date of the DAR, the payment slip, not of the invoice, which has its own dEmi in TIde.
  TDateTime dEmi;
  TDecimal vDAR;
  std::string repEmi;
  TDateTime dPag;
  PCN_NFE_ASSIGN(TAvulsa)
};

class TDest {
 public:
  std::string CNPJCPF;
  // Takes the place of CNPJCPF for a foreign buyer. Both are plain fields: setting one does not
  // clear the other.
  std::string idEstrangeiro;
  std::string xNome;
  TenderDest EnderDest;
  // A real status that goes with a state registration in IE; a buyer without one needs another
  // value set here.
  TpcnindIEDest indIEDest = TpcnindIEDest::inContribuinte;
  std::string IE;
  std::string ISUF;
  std::string IM;
  std::string Email;
  PCN_NFE_ASSIGN(TDest)
};

// retirada and entrega: pick-up and delivery places (no country default).
class TRetirada {
 public:
  std::string CNPJCPF;
  std::string xNome;
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;
  std::string xMun;
  std::string UF;
  int CEP = 0;
  int cPais = 0;
  std::string xPais;
  std::string fone;
  std::string Email;
  std::string IE;
  PCN_NFE_ASSIGN(TRetirada)
};

// Repeats the fields of TRetirada without a common base, so a field added to one must be added to
// the other by hand, and neither can be assigned from the other or from a TEndereco.
class TEntrega {
 public:
  std::string CNPJCPF;
  std::string xNome;
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;
  std::string xMun;
  std::string UF;
  int CEP = 0;
  int cPais = 0;
  std::string xPais;
  std::string fone;
  std::string Email;
  std::string IE;
  PCN_NFE_ASSIGN(TEntrega)
};

// A party allowed to download the document's XML, identified by its number alone.
class TautXMLCollectionItem {
 public:
  std::string CNPJCPF;
  PCN_NFE_ASSIGN(TautXMLCollectionItem)
};

class TautXMLCollection : public TNFeCollection<TautXMLCollectionItem> {};

// ---------------------------------------------------------------------------------------------
// Items and product groups
// ---------------------------------------------------------------------------------------------

class TobsItem {
 public:
  std::string xCampo;
  std::string xTexto;
  PCN_NFE_ASSIGN(TobsItem)
};

class TNVECollectionItem {
 public:
  std::string NVE;
  PCN_NFE_ASSIGN(TNVECollectionItem)
};

class TNVECollection : public TNFeCollection<TNVECollectionItem> {};

class TveicProd {
 public:
  TpcnTipoOperacao tpOP = TpcnTipoOperacao::toVendaConcessionaria;
  std::string chassi;
  std::string cCor;
  std::string xCor;
  std::string pot;
  std::string Cilin;
  std::string pesoL;
  std::string pesoB;
  std::string nSerie;
  // Kept as text so that an unknown code survives unchanged; CombDescricao and
  // CombustivelVeiculoDescricao convert it when a name is needed.
  std::string tpComb;
  std::string nMotor;
  std::string CMT;
  std::string dist;
  int anoMod = 0;
  int anoFab = 0;
  std::string tpPint;
  int tpVeic = 0;
  int espVeic = 0;
  // Not the chassis number, which is in chassi, but a one-letter mark: VINDescricao knows "R" for
  // remarked and "N" for normal.
  std::string VIN;
  TpcnCondicaoVeiculo condVeic = TpcnCondicaoVeiculo::cvAcabado;
  std::string cMod;
  std::string cCorDENATRAN;
  int lota = 0;
  // 0 is a real code here, printed as "0-NÃO HÁ"; in tpVeic and espVeic a 0 names nothing and
  // prints as not defined.
  int tpRest = 0;

  // Printable fuel name of tpComb ("06 - ELETRICO/FONTE INTERNA"); any other text unchanged.
  std::string CombDescricao() const;
  PCN_NFE_ASSIGN(TveicProd)
};

class TmedCollectionItem {
 public:
  std::string cProdANVISA;
  std::string xMotivoIsencao;
  // The batch fields from here to dVal have twins in TRastroCollectionItem. Layout 4.00 takes the
  // batch from rastro, so which of the two must be filled depends on the layout version.
  std::string nLote;
  TDecimal qLote;
  TDateTime dFab;
  TDateTime dVal;
  TDecimal vPMC;
  PCN_NFE_ASSIGN(TmedCollectionItem)
};

class TmedCollection : public TNFeCollection<TmedCollectionItem> {};

class TRastroCollectionItem {
 public:
  std::string nLote;
  TDecimal qLote;
  TDateTime dFab;
  TDateTime dVal;
  std::string cAgreg;
  PCN_NFE_ASSIGN(TRastroCollectionItem)
};

class TRastroCollection : public TNFeCollection<TRastroCollectionItem> {};

class TarmaCollectionItem {
 public:
  TpcnTipoArma tpArma = TpcnTipoArma::taUsoPermitido;
  std::string nSerie;
  std::string nCano;
  std::string descr;
  PCN_NFE_ASSIGN(TarmaCollectionItem)
};

class TarmaCollection : public TNFeCollection<TarmaCollectionItem> {};

class TCIDE {
 public:
  TDecimal qBCProd;
  TDecimal vAliqProd;
  // Quantity times a rate per unit, not a percentage: 100 units at 0.10 give 10.00. The caller
  // does the multiplication.
  TDecimal vCIDE;
  PCN_NFE_ASSIGN(TCIDE)
};

// ICMS amounts of the fuel group, separate from the item's TImposto::ICMS; filling one leaves the
// other untouched.
class TICMSComb {
 public:
  TDecimal vBCICMS;
  TDecimal vICMS;
  TDecimal vBCICMSST;
  TDecimal vICMSST;
  PCN_NFE_ASSIGN(TICMSComb)
};

class TICMSInter {
 public:
  TDecimal vBCICMSSTDest;
  TDecimal vICMSSTDest;
  PCN_NFE_ASSIGN(TICMSInter)
};

class TICMSCons {
 public:
  TDecimal vBCICMSSTCons;
  TDecimal vICMSSTCons;
  std::string UFcons;
  PCN_NFE_ASSIGN(TICMSCons)
};

class Tencerrante {
 public:
  int nBico = 0;
  int nBomba = 0;
  int nTanque = 0;
  // Pump meter readings before and after the sale: 1000 and 1040 mean 40 units delivered. Nothing
  // here compares them with the item's quantity.
  TDecimal vEncIni;
  TDecimal vEncFin;
  PCN_NFE_ASSIGN(Tencerrante)
};

class TorigCombCollectionItem {
 public:
  TindImport indImport = TindImport::iiNacional;
  int cUFOrig = 0;
  TDecimal pOrig;
  PCN_NFE_ASSIGN(TorigCombCollectionItem)
};

class TorigCombCollection : public TNFeCollection<TorigCombCollectionItem> {};

class TComb {
 public:
  int cProdANP = 0;
  TDecimal pMixGN;
  std::string descANP;
  TDecimal pGLP;
  TDecimal pGNn;
  TDecimal pGNi;
  TDecimal vPart;
  std::string CODIF;
  TDecimal qTemp;
  std::string UFcons;
  TCIDE CIDE;
  TICMSComb ICMS;
  TICMSInter ICMSInter;
  TICMSCons ICMSCons;
  Tencerrante encerrante;
  TDecimal pBio;
  TorigCombCollection origComb;
  PCN_NFE_ASSIGN(TComb)
};

class TAdiCollectionItem {
 public:
  int nAdicao = 0;
  int nSeqAdi = 0;
  std::string cFabricante;
  TDecimal vDescDI;
  std::string nDraw;
  PCN_NFE_ASSIGN(TAdiCollectionItem)
};

class TAdiCollection : public TNFeCollection<TAdiCollectionItem> {};

class TDICollectionItem {
 public:
  std::string nDi;
  TDateTime dDi;
  std::string xLocDesemb;
  std::string UFDesemb;
  TDateTime dDesemb;
  // The braces set the enum to ordinal zero; without them a new item would hold an indeterminate
  // value. The same holds for the other enum fields written with empty braces.
  TpcnTipoViaTransp tpViaTransp{};
  TDecimal vAFRMM;
  TpcnTipoIntermedio tpIntermedio{};
  std::string CNPJ;
  std::string UFTerceiro;
  std::string cExportador;
  // A list inside a list item: copying a TProd rebuilds DI and, within each declaration, its
  // additions.
  TAdiCollection adi;
  PCN_NFE_ASSIGN(TDICollectionItem)
};

class TDICollection : public TNFeCollection<TDICollectionItem> {};

class TdetExportCollectionItem {
 public:
  std::string nDraw;
  std::string nRE;
  std::string chNFe;
  TDecimal qExport;
  PCN_NFE_ASSIGN(TdetExportCollectionItem)
};

class TdetExportCollection : public TNFeCollection<TdetExportCollectionItem> {};

class TProd {
 public:
  std::string cProd;
  // Nothing here ties this number to the item's place in Det, so code that inserts or reorders
  // items has to set it again.
  int nItem = 0;
  std::string cEAN;
  std::string cBarra;
  std::string xProd;
  std::string NCM;
  TNVECollection NVE;
  std::string EXTIPI;
  std::string CFOP;
  std::string uCom;
  TDecimal qCom;
  // Price per commercial unit. The uTrib, qTrib and vUnTrib fields describe the same goods in the
  // taxable unit, and both must lead to vProd: 2 boxes at 60.00 and 24 bottles at 5.00 are each
  // 120.00.
  TDecimal vUnCom;
  TDecimal vProd;
  std::string cEANTrib;
  std::string cBarraTrib;
  std::string uTrib;
  TDecimal qTrib;
  TDecimal vUnTrib;
  TDecimal vFrete;
  TDecimal vSeg;
  TDecimal vDesc;
  TDecimal vOutro;
  // Says whether vProd counts towards the total of the note.
  TpcnIndicadorTotal IndTot{};
  TDICollection DI;
  std::string xPed;
  std::string nItemPed;
  TdetExportCollection detExport;
  TRastroCollection rastro;
  // A single group, so each product has one even when it is no vehicle; the same goes for comb.
  // Medicines, weapons, batches and import declarations are lists instead, where an item count
  // answers the question.
  TveicProd veicProd;
  TmedCollection med;
  TarmaCollection arma;
  TComb comb;
  std::string nRECOPI;
  std::string nFCI;
  std::string CEST;
  TpcnIndEscala indEscala = TpcnIndEscala::ieNenhum;
  std::string CNPJFab;
  std::string cBenef;
  PCN_NFE_ASSIGN(TProd)
};

// ---------------------------------------------------------------------------------------------
// Item taxes
// ---------------------------------------------------------------------------------------------

class TICMS {
 public:
  TpcnOrigemMercadoria orig = TpcnOrigemMercadoria::oeNacional;
  // Selects which of the many fields below have a meaning; the rest are not cleared when it
  // changes. Since cst00 is a real code, an item whose tax was never filled looks like one taxed
  // in full.
  TpcnCSTIcms CST = TpcnCSTIcms::cst00;
  TpcnCSOSNIcms CSOSN = TpcnCSOSNIcms::csosnVazio;
  TpcnDeterminacaoBaseIcms modBC = TpcnDeterminacaoBaseIcms::dbiMargemValorAgregado;
  // Percentages are held as such, 18 and not 0.18. A value of 1000.00 with a reduction of 10 gives
  // vBC 900.00, and at a pICMS of 18 vICMS is 162.00.
  TDecimal pRedBC;
  TDecimal vBC;
  TDecimal pICMS;
  TDecimal vICMS;
  TpcnDeterminacaoBaseIcmsST modBCST = TpcnDeterminacaoBaseIcmsST::dbisPrecoTabelado;
  // Margin added to reach the substitution base: 100.00 with 40 gives vBCST 140.00. At 18 percent
  // that is 25.20, less the 18.00 of own ICMS, so vICMSST is 7.20.
  TDecimal pMVAST;
  TDecimal pRedBCST;
  TDecimal vBCST;
  TDecimal pICMSST;
  TDecimal vICMSST;
  std::string UFST;
  TDecimal pBCOp;
  TDecimal vBCSTRet;
  TDecimal vICMSSTRet;
  // mdiTaxi is a real reason, so this field cannot show whether there is any relief; look at
  // vICMSDeson. motDesICMSST stands in the same relation to vICMSSTDeson.
  TpcnMotivoDesoneracaoICMS motDesICMS = TpcnMotivoDesoneracaoICMS::mdiTaxi;
  TDecimal pCredSN;
  TDecimal vCredICMSSN;
  TDecimal vBCSTDest;
  TDecimal vICMSSTDest;
  TDecimal vICMSDeson;
  // ICMS before deferral: 180.00 with a pDif of 50 puts 90.00 in vICMSDif and leaves 90.00 for
  // vICMS.
  TDecimal vICMSOp;
  TDecimal pDif;
  TDecimal vICMSDif;
  TDecimal vBCFCP;
  TDecimal pFCP;
  TDecimal vFCP;
  TDecimal vBCFCPST;
  TDecimal pFCPST;
  TDecimal vFCPST;
  TDecimal vBCFCPSTRet;
  TDecimal pFCPSTRet;
  TDecimal vFCPSTRet;
  TDecimal pST;
  TDecimal pRedBCEfet;
  TDecimal vBCEfet;
  TDecimal pICMSEfet;
  TDecimal vICMSEfet;
  TDecimal vICMSSubstituto;
  TDecimal vICMSSTDeson;
  TpcnMotivoDesoneracaoICMS motDesICMSST = TpcnMotivoDesoneracaoICMS::mdiTaxi;
  TDecimal pFCPDif;
  TDecimal vFCPDif;
  TDecimal vFCPEfet;
  // Rate in money per unit, unlike pICMS: a qBCMono of 100 at 1.50 gives a vICMSMono of 150.00.
  // The Reten and Ret fields repeat the trio for retained and previously retained tax.
  TDecimal adRemICMS;
  TDecimal vICMSMono;
  TDecimal qBCMono;
  TDecimal adRemICMSReten;
  TDecimal vICMSMonoReten;
  TDecimal qBCMonoReten;
  TDecimal pRedAdRem;
  // Starts at a real reason, so it means something only together with a pRedAdRem that is not
  // zero.
  TmotRedAdRem motRedAdRem = TmotRedAdRem::motTranspColetivo;
  TDecimal vICMSMonoOp;
  TDecimal vICMSMonoDif;
  TDecimal adRemICMSRet;
  TDecimal vICMSMonoRet;
  TDecimal qBCMonoRet;
  PCN_NFE_ASSIGN(TICMS)
};

class TIPI {
 public:
  std::string clEnq;
  std::string CNPJProd;
  std::string cSelo;
  int qSelo = 0;
  std::string cEnq;
  TpcnCstIpi CST{};
  TDecimal vBC;
  // Second way to the tax: vIPI is either vBC times pIPI percent or qUnid times vUnid. 200.00 at 5
  // percent and 40 units at 0.25 both give 10.00; the layout takes one pair, not both.
  TDecimal qUnid;
  TDecimal vUnid;
  TDecimal pIPI;
  TDecimal vIPI;
  PCN_NFE_ASSIGN(TIPI)
};

class TII {
 public:
  TDecimal vBc;
  TDecimal vDespAdu;
  TDecimal vII;
  TDecimal vIOF;
  PCN_NFE_ASSIGN(TII)
};

class TPIS {
 public:
  TpcnCstPis CST{};
  TDecimal vBC;
  TDecimal pPIS;
  TDecimal vPIS;
  // As with IPI, quantity times vAliqProd is the alternative to vBC times pPIS percent. TCOFINS
  // and the two substitution groups offer the same choice.
  TDecimal qBCProd;
  TDecimal vAliqProd;
  PCN_NFE_ASSIGN(TPIS)
};

class TPISST {
 public:
  // Spelled vBc, and the rate pPis, unlike vBC and pPIS in TPIS; TII also has vBc. Code that
  // treats these groups alike has to mind the case.
  TDecimal vBc;
  TDecimal pPis;
  TDecimal qBCProd;
  TDecimal vAliqProd;
  TDecimal vPIS;
  // Tells whether the substitution PIS goes into the total of the note; indSomaCOFINSST does so
  // for COFINS.
  TIndSomaPISST indSomaPISST{};
  PCN_NFE_ASSIGN(TPISST)
};

class TCOFINS {
 public:
  TpcnCstCofins CST{};
  TDecimal vBC;
  TDecimal pCOFINS;
  TDecimal vCOFINS;
  TDecimal vBCProd;  // held and copied; no layout tag
  TDecimal vAliqProd;
  TDecimal qBCProd;
  PCN_NFE_ASSIGN(TCOFINS)
};

class TCOFINSST {
 public:
  TDecimal vBC;
  TDecimal pCOFINS;
  TDecimal qBCProd;
  TDecimal vAliqProd;
  TDecimal vCOFINS;
  TIndSomaCOFINSST indSomaCOFINSST{};
  PCN_NFE_ASSIGN(TCOFINSST)
};

class TISSQN {
 public:
  TDecimal vBC;
  // A percentage despite the prefix that elsewhere marks amounts: a vBC of 500.00 at 5 gives a
  // vISSQN of 25.00.
  TDecimal vAliq;
  TDecimal vISSQN;
  int cMunFG = 0;
  std::string cListServ;
  TpcnISSQNcSitTrib cSitTrib{};
  TDecimal vDeducao;
  TDecimal vOutro;
  TDecimal vDescIncond;
  TDecimal vDescCond;
  TpcnindISSRet indISSRet{};
  TDecimal vISSRet;
  TpcnindISS indISS{};
  std::string cServico;
  int cMun = 0;
  int cPais = 0;
  std::string nProcesso;
  TpcnindIncentivo indIncentivo{};
  PCN_NFE_ASSIGN(TISSQN)
};

class TICMSUFDest {
 public:
  TDecimal vBCUFDest;
  TDecimal vBCFCPUFDest;
  TDecimal pFCPUFDest;
  TDecimal pICMSUFDest;
  TDecimal pICMSInter;
  // Destination state's share of the difference between the two rates, in percent. On 1000.00 with
  // rates of 18 and 12 the difference is 60.00; a share of 100 puts it all in vICMSUFDest and
  // leaves vICMSUFRemet at zero.
  TDecimal pICMSInterPart;
  TDecimal vFCPUFDest;
  TDecimal vICMSUFDest;
  TDecimal vICMSUFRemet;
  PCN_NFE_ASSIGN(TICMSUFDest)
};

// Carries goods taxes and the service tax together. No field records which applies, so an item
// under ISSQN still holds a TICMS with its defaults.
class TImposto {
 public:
  TDecimal vTotTrib;
  TICMS ICMS;
  TIPI IPI;
  TII II;
  TPIS PIS;
  TPISST PISST;
  TCOFINS COFINS;
  TCOFINSST COFINSST;
  TISSQN ISSQN;
  TICMSUFDest ICMSUFDest;
  PCN_NFE_ASSIGN(TImposto)
};

class TDetCollectionItem {
 public:
  TProd Prod;
  TImposto Imposto;
  // Percentage of the goods being returned, with the IPI given back in vIPIDevol: returning half
  // of an item that bore 10.00 of IPI gives 50 and 5.00.
  TDecimal pDevol;
  TDecimal vIPIDevol;
  std::string infAdProd;
  TobsItem obsCont;
  TobsItem obsFisco;
  PCN_NFE_ASSIGN(TDetCollectionItem)
};

class TDetCollection : public TNFeCollection<TDetCollectionItem> {};

// ---------------------------------------------------------------------------------------------
// Totals, transport, billing, payments and closing groups
// ---------------------------------------------------------------------------------------------

class TICMSTot {
 public:
  TDecimal vBC;
  TDecimal vICMS;
  TDecimal vICMSDeson;
  TDecimal vFCPUFDest;
  TDecimal vICMSUFDest;
  TDecimal vICMSUFRemet;
  TDecimal vFCP;
  TDecimal vBCST;
  // Sum of the items' vICMSST, under a shorter name.
  TDecimal vST;
  TDecimal vFCPST;
  TDecimal vFCPSTRet;
  TDecimal vProd;
  TDecimal vFrete;
  TDecimal vSeg;
  TDecimal vDesc;
  TDecimal vII;
  TDecimal vIPI;
  TDecimal vIPIDevol;
  TDecimal vPIS;
  TDecimal vCOFINS;
  TDecimal vOutro;
  // Not the plain sum of vProd: discounts come off, and freight, insurance, other costs, IPI and
  // substitution tax go on. Products of 100.00, less 10.00 discount, plus 5.00 freight and 9.50
  // IPI, make 104.50.
  TDecimal vNF;
  TDecimal vTotTrib;
  TDecimal vICMSMono;
  TDecimal vICMSMonoReten;
  TDecimal vICMSMonoRet;
  TDecimal qBCMono;
  TDecimal qBCMonoReten;
  TDecimal qBCMonoRet;
  PCN_NFE_ASSIGN(TICMSTot)
};

class TISSQNtot {
 public:
  TDecimal vServ;
  TDecimal vBC;
  TDecimal vISS;
  TDecimal vPIS;
  TDecimal vCOFINS;
  TDateTime dCompet;
  TDecimal vDeducao;
  TDecimal vOutro;
  TDecimal vDescIncond;
  TDecimal vDescCond;
  TDecimal vISSRet;
  TpcnRegTribISSQN cRegTrib{};
  PCN_NFE_ASSIGN(TISSQNtot)
};

// Amounts withheld at source, kept apart from the tax totals in ICMSTot and ISSQNtot.
class TretTrib {
 public:
  TDecimal vRetPIS;
  TDecimal vRetCOFINS;
  TDecimal vRetCSLL;
  TDecimal vBCIRRF;
  TDecimal vIRRF;
  TDecimal vBCRetPrev;
  TDecimal vRetPrev;
  PCN_NFE_ASSIGN(TretTrib)
};

class TTotal {
 public:
  TICMSTot ICMSTot;
  TISSQNtot ISSQNtot;
  TretTrib retTrib;
  PCN_NFE_ASSIGN(TTotal)
};

class TTransporta {
 public:
  std::string CNPJCPF;
  std::string xNome;
  std::string IE;
  std::string xEnder;
  std::string xMun;
  std::string UF;
  PCN_NFE_ASSIGN(TTransporta)
};

class TretTransp {
 public:
  TDecimal vServ;
  TDecimal vBCRet;
  TDecimal pICMSRet;
  TDecimal vICMSRet;
  std::string CFOP;
  int cMunFG = 0;
  PCN_NFE_ASSIGN(TretTransp)
};

class TveicTransp {
 public:
  std::string placa;
  std::string UF;
  std::string RNTC;
  PCN_NFE_ASSIGN(TveicTransp)
};

// Same fields as TveicTransp but a list item, since one towing vehicle may pull several trailers.
class TreboqueCollectionItem {
 public:
  std::string placa;
  std::string UF;
  std::string RNTC;
  PCN_NFE_ASSIGN(TreboqueCollectionItem)
};

class TreboqueCollection : public TNFeCollection<TreboqueCollectionItem> {};

class TLacresCollectionItem {
 public:
  std::string nLacre;
  PCN_NFE_ASSIGN(TLacresCollectionItem)
};

class TLacresCollection : public TNFeCollection<TLacresCollectionItem> {};

class TVolCollectionItem {
 public:
  int qVol = 0;
  std::string esp;
  std::string marca;
  std::string nVol;
  // Net weight, with the gross weight in pesoB. Both are decimals here, while the fields of the
  // same names in TveicProd are text.
  TDecimal pesoL;
  TDecimal pesoB;
  TLacresCollection Lacres;
  PCN_NFE_ASSIGN(TVolCollectionItem)
};

class TVolCollection : public TNFeCollection<TVolCollectionItem> {};

class TTransp {
 public:
  // A real arrangement, not "no freight": a note without transport has to be set to mfSemFrete.
  TpcnModalidadeFrete modFrete = TpcnModalidadeFrete::mfContaEmitente;
  TTransporta Transporta;
  TretTransp retTransp;
  TveicTransp veicTransp;
  TVolCollection Vol;
  TreboqueCollection Reboque;
  std::string vagao;
  std::string balsa;
  PCN_NFE_ASSIGN(TTransp)
};

class TFat {
 public:
  std::string nFat;
  TDecimal vOrig;
  TDecimal vDesc;
  // Original value less discount: 100.00 less 10.00 leaves 90.00, which the instalments in Dup
  // share out.
  TDecimal vLiq;
  PCN_NFE_ASSIGN(TFat)
};

class TDupCollectionItem {
 public:
  std::string nDup;
  TDateTime dVenc;
  TDecimal vDup;
  PCN_NFE_ASSIGN(TDupCollectionItem)
};

class TDupCollection : public TNFeCollection<TDupCollectionItem> {};

class TCobr {
 public:
  TFat Fat;
  TDupCollection Dup;
  PCN_NFE_ASSIGN(TCobr)
};

// One detPag group. The card brand starts at the ordinal 255, which names no brand and writes
// as an empty code.
class TpagCollectionItem {
 public:
  TpcnIndicadorPagamento indPag = TpcnIndicadorPagamento::ipNenhum;
  TpcnFormaPagamento tPag{};
  std::string xPag;
  TDecimal vPag;
  TtpIntegra tpIntegra{};
  std::string CNPJ;
  TpcnBandeiraCartao tBand = ValorNaoInformado<TpcnBandeiraCartao>();
  std::string cAut;
  PCN_NFE_ASSIGN(TpagCollectionItem)
};

class TpagCollection : public TNFeCollection<TpagCollectionItem> {
 public:
  // Belongs to the payment group as a whole, not to one payment: 50.00 handed over for a note of
  // 43.50 gives 6.50.
  TDecimal vTroco;  // change given

  // Hides the inherited Assign, which knows the items but not vTroco; the qualified call below
  // copies the items, and without the line before it the change would be lost.
  void Assign(const TpagCollection& Source) {
    if (this == &Source) return;
    vTroco = Source.vTroco;
    TNFeCollection<TpagCollectionItem>::Assign(Source);
  }
};

// The marketplace that brokered the sale; goes with indIntermed in TIde, which a caller sets
// separately.
class TinfIntermed {
 public:
  std::string CNPJ;
  std::string idCadIntTran;
  PCN_NFE_ASSIGN(TinfIntermed)
};

class TobsContCollectionItem {
 public:
  std::string xCampo;
  std::string xTexto;
  PCN_NFE_ASSIGN(TobsContCollectionItem)
};

class TobsContCollection : public TNFeCollection<TobsContCollectionItem> {};

class TobsFiscoCollectionItem {
 public:
  std::string xCampo;
  std::string xTexto;
  PCN_NFE_ASSIGN(TobsFiscoCollectionItem)
};

class TobsFiscoCollection : public TNFeCollection<TobsFiscoCollectionItem> {};

class TprocRefCollectionItem {
 public:
  std::string nProc;
  TpcnIndicadorProcesso indProc = TpcnIndicadorProcesso::ipSEFAZ;
  TtpAto tpAto = TtpAto::taNenhum;
  PCN_NFE_ASSIGN(TprocRefCollectionItem)
};

class TprocRefCollection : public TNFeCollection<TprocRefCollectionItem> {};

class TInfAdic {
 public:
  std::string infAdFisco;
  std::string infCpl;
  TobsContCollection obsCont;
  TobsFiscoCollection obsFisco;
  TprocRefCollection procRef;
  PCN_NFE_ASSIGN(TInfAdic)
};

class TExporta {
 public:
  // Layout 2.00 uses this pair for the place of embarkation, later layouts use UFSaidaPais and
  // xLocExporta. Filling one pair does not fill the other.
  std::string UFembarq;
  std::string xLocEmbarq;
  std::string UFSaidaPais;
  std::string xLocExporta;
  std::string xLocDespacho;
  PCN_NFE_ASSIGN(TExporta)
};

class TCompra {
 public:
  std::string xNEmp;
  std::string xPed;
  std::string xCont;
  PCN_NFE_ASSIGN(TCompra)
};

class TForDiaCollectionItem {
 public:
  int dia = 0;
  TDecimal qtde;
  PCN_NFE_ASSIGN(TForDiaCollectionItem)
};

class TForDiaCollection : public TNFeCollection<TForDiaCollectionItem> {};

class TDeducCollectionItem {
 public:
  std::string xDed;
  TDecimal vDed;
  PCN_NFE_ASSIGN(TDeducCollectionItem)
};

class TDeducCollection : public TNFeCollection<TDeducCollectionItem> {};

class TCana {
 public:
  std::string safra;
  std::string ref;
  TForDiaCollection fordia;
  TDecimal qTotMes;
  TDecimal qTotAnt;
  // Month's quantity plus what came before it: 300 in qTotMes and 700 in qTotAnt make 1000.
  TDecimal qTotGer;
  TDeducCollection deduc;
  TDecimal vFor;
  TDecimal vTotDed;
  // Supply value less deductions: a vFor of 5000.00 and a vTotDed of 200.00 leave 4800.00.
  TDecimal vLiqFor;
  PCN_NFE_ASSIGN(TCana)
};

// infRespTec. The readers fill idCSRT and hashCSRT from a document; the writer ignores them and
// derives both from its own settings.
class TinfRespTec {
 public:
  std::string CNPJ;
  std::string xContato;
  std::string email;
  std::string fone;
  int idCSRT = 0;
  std::string hashCSRT;
  PCN_NFE_ASSIGN(TinfRespTec)
};

class TinfNFeSupl {
 public:
  std::string qrCode;
  std::string urlChave;
  PCN_NFE_ASSIGN(TinfNFeSupl)
};

// ---------------------------------------------------------------------------------------------
// The document
// ---------------------------------------------------------------------------------------------

class TNFe {
 public:
  TNFe();
  // Deleting the copy operations also stops the compiler from making move operations, so a
  // document is shared by reference or pointer and copied through Assign, which also settles the
  // version.
  TNFe(const TNFe&) = delete;
  TNFe& operator=(const TNFe&) = delete;
  ~TNFe() = default;

  TInfNFe infNFe;
  TIde Ide;
  TEmit Emit;
  TAvulsa Avulsa;
  TDest Dest;
  TRetirada Retirada;
  TEntrega Entrega;
  TautXMLCollection autXML;
  TDetCollection Det;
  TTotal Total;
  TTransp Transp;
  TCobr Cobr;
  TpagCollection pag;
  TinfIntermed infIntermed;
  TInfAdic InfAdic;
  TExporta exporta;
  TCompra compra;
  TCana cana;
  TinfNFeSupl infNFeSupl;
  // Assign copies the signature and the protocol too; once a copy is changed, both still speak for
  // the source's content and need replacing.
  TSignature signature;
  TProcNFe procNFe;
  TinfRespTec infRespTec;

  // Makes this document a deep copy of Source.
  void Assign(const TNFe& Source);
  // Fills this document from an NF-e XML text through the NF-e reader (pcnNFeR, which defines
  // this); raises what the reader raises, and then leaves the document as it was.
  void SetXMLString(const std::string& AValue);
};

#undef PCN_NFE_ASSIGN
