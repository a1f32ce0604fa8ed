#pragma once
// TCTe: one transport document held in memory as the national CT-e layouts group it, the one tree
// for the three models (CT-e 57, CT-e OS 67, GTV-e 64) and the layouts 2.00, 3.00 and 4.00. Which
// groups a document uses follows from ide.modelo, ide.tpCTe, ide.tpServ, ide.modal and
// infCTe.versao; the others stay empty. Plain data: fields are named after the layout tags (a
// CNPJCPF field stands for the CNPJ or the CPF element), defaults are zero, empty text and the
// first value of each enumeration unless a field says otherwise; nothing here validates, formats
// or reads files (the reader pcteCTeR, the writer pcteCTeW and the DACTE do that).
//
// Ownership: every group and list is a member of the object that holds it, so the tree is
// complete from construction and is released with its root; each list owns its items, which it
// creates itself (New or Add) with their own groups and lists. The tree cannot be copied. An
// index outside a list raises EListError (platform/ZUDEdAzuvavEzez.h).
//
// Amounts, rates and quantities are TDecimal; dates and times TDateTime (zero: not given). The
// classes that share a name with the NF-e model (TIde, TEmit, TDest, TICMS, TCobr, ...) are kept
// apart by namespace `cte`.

#include <string>

#include "cte/model/pcteConversaoCTe.h"
#include "cte/model/pcteProcCTe.h"
#include "dfe/xml/pcnConversao.h"
#include "dfe/xml/pcnSignature.h"
#include "platform/DateTime.h"
#include "platform/Decimal.h"
#include "platform/ZUDEdAzuvavEzez.h"

namespace cte {

// ---------------------------------------------------------------------------------------------
// Identification
// ---------------------------------------------------------------------------------------------

// Attributes of infCte.
class TInfCTe {
 public:
  std::string Id;     // "CTe" + access key; set by the writer with ide.cDV and ide.cCT
  double versao = 0;  // 2, 3 or 4; 0 until set

  // versao="N.NN" as the writer puts it into opening tags, with a point whatever the locale;
  // versao="2.00" while versao is not above 0.
  std::string VersaoStr() const;
};

// Address of the parties of the service (enderToma, enderReme, enderExped, enderReceb,
// enderDest); no country default: the writer puts Brazil where cPais is 0.
class TEndereco {
 public:
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;
  std::string xMun;
  int CEP = 0;
  std::string UF;
  int cPais = 0;  // BACEN code
  std::string xPais;
};

// toma03 (2.00), toma3 (later layouts of model 57), toma (model 64).
class TToma03 {
 public:
  TpcteTomador Toma = TpcteTomador::tmRemetente;  // tag toma
};

// toma4 (model 57), tomaTerceiro (model 64): a taker that is none of the parties.
class TToma4 {
 public:
  TpcteTomador toma = TpcteTomador::tmRemetente;  // tmOutros for another party
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string xFant;
  std::string fone;
  TEndereco enderToma;
  std::string email;
};

class TinfPercursoCollectionItem {
 public:
  std::string UFPer;
};

class TinfPercursoCollection : public ZUDEdAzuvavEzez<TinfPercursoCollectionItem> {};

class TIde {
 public:
  int cUF = 0;
  int cCT = 0;
  int CFOP = 0;
  std::string natOp;
  TpcteFormaPagamento forPag = TpcteFormaPagamento::fpPago;  // layout 2.00 only
  int modelo = 0;                                            // tag mod: 57, 67 or 64
  int serie = 0;
  int nCT = 0;
  TDateTime dhEmi;
  TpcnTipoImpressao tpImp = TpcnTipoImpressao::tiSemGeracao;
  TpcnTipoEmissao tpEmis = TpcnTipoEmissao::teNormal;
  int cDV = 0;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  TpcteTipoCTe tpCTe = TpcteTipoCTe::tcNormal;
  TpcnProcessoEmissao procEmi = TpcnProcessoEmissao::peAplicativoContribuinte;
  std::string verProc;
  TIndicador indGlobalizado = TIndicador::tiNao;  // model 57, layouts 3.00 and 4.00
  std::string refCTe;                             // layout 2.00, tag refCTE
  int cMunEnv = 0;
  std::string xMunEnv;
  std::string UFEnv;
  TpcteModal modal = TpcteModal::mdRodoviario;
  TpcteTipoServico tpServ = TpcteTipoServico::tsNormal;
  int cMunIni = 0;
  std::string xMunIni;
  std::string UFIni;
  int cMunFim = 0;
  std::string xMunFim;
  std::string UFFim;
  TpcteRetira retira = TpcteRetira::rtSim;                  // model 57
  std::string xDetRetira;                                   // model 57
  TpcnindIEDest indIEToma = TpcnindIEDest::inContribuinte;  // layouts 3.00 and 4.00
  TDateTime dhSaidaOrig;                                    // model 64
  TDateTime dhChegadaDest;                                  // model 64
  TToma03 toma03;
  TToma4 toma4;
  TinfPercursoCollection infPercurso;  // model 67
  TDateTime dhCont;
  std::string xJust;
};

// ---------------------------------------------------------------------------------------------
// Complement
// ---------------------------------------------------------------------------------------------

class TPassCollectionItem {
 public:
  std::string xPass;
};

class TPassCollection : public ZUDEdAzuvavEzez<TPassCollectionItem> {};

class TFluxo {
 public:
  std::string xOrig;
  TPassCollection pass;
  std::string xDest;
  std::string xRota;
};

class TSemData {
 public:
  TpcteTipoDataPeriodo tpPer = TpcteTipoDataPeriodo::tdSemData;
};

class TComData {
 public:
  TpcteTipoDataPeriodo tpPer = TpcteTipoDataPeriodo::tdSemData;
  TDateTime dProg;
};

class TNoPeriodo {
 public:
  TpcteTipoDataPeriodo tpPer = TpcteTipoDataPeriodo::tdSemData;
  TDateTime dIni;
  TDateTime dFim;
};

class TSemHora {
 public:
  TpcteTipoHorarioIntervalo tpHor = TpcteTipoHorarioIntervalo::thSemHorario;
};

class TComHora {
 public:
  TpcteTipoHorarioIntervalo tpHor = TpcteTipoHorarioIntervalo::thSemHorario;
  TDateTime hProg;
};

class TNoInter {
 public:
  TpcteTipoHorarioIntervalo tpHor = TpcteTipoHorarioIntervalo::thSemHorario;
  TDateTime hIni;
  TDateTime hFim;
};

// Entrega. TipoData and TipoHora have no tag: they choose the date group (semData; comData for
// tdNaData, tdAteData, tdApartirData; noPeriodo) and the time group (semHora; comHora for
// thNoHorario, thAteHorario, thApartirHorario; noInter) in force, and either one at its
// not-informed value leaves the delivery group out. The groups carry the codes written.
class TEntrega {
 public:
  TpcteTipoDataPeriodo TipoData = TpcteTipoDataPeriodo::tdSemData;
  TpcteTipoHorarioIntervalo TipoHora = TpcteTipoHorarioIntervalo::thSemHorario;
  TSemData semData;
  TComData comData;
  TNoPeriodo noPeriodo;
  TSemHora semHora;
  TComHora comHora;
  TNoInter noInter;
};

// One ObsCont or ObsFisco element.
class TObsContCollectionItem {
 public:
  std::string xCampo;  // the attribute xCampo
  std::string xTexto;
};

class TObsContCollection : public ZUDEdAzuvavEzez<TObsContCollectionItem> {};

// compl, held as TCTe::Compl.
class TCompl {
 public:
  std::string xCaracAd;
  std::string xCaracSer;
  std::string xEmi;
  TFluxo fluxo;
  TEntrega Entrega;
  std::string origCalc;
  std::string destCalc;
  std::string xObs;
  TObsContCollection ObsCont;
  TObsContCollection ObsFisco;
};

// ---------------------------------------------------------------------------------------------
// Parties
// ---------------------------------------------------------------------------------------------

// enderEmit of the issuer; also the GTV-e origem and destino (written only when xLgr is set).
class TEnderEmit {
 public:
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;
  std::string xMun;
  int CEP = 0;
  std::string UF;
  std::string fone;
};

class TEmit {
 public:
  std::string CNPJ;
  std::string IE;
  std::string IEST;
  std::string xNome;
  std::string xFant;
  TEnderEmit enderEmit;
  TCRT CRT = TCRT::crtNenhum;
};

// The taker of a CT-e OS (group toma).
class TToma {
 public:
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string xFant;
  std::string fone;
  TEndereco enderToma;
  std::string email;
};

// locColeta of the sender (layout 2.00; read when present, not written).
class TLocColeta {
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
};

// locEnt of the addressee (layout 2.00): the fields of locColeta.
class TLocEnt : public TLocColeta {};

class TRem {
 public:
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string xFant;
  std::string fone;
  TEndereco enderReme;
  std::string email;
  TLocColeta locColeta;
};

class TExped {
 public:
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string fone;
  TEndereco enderExped;
  std::string email;
};

class TReceb {
 public:
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string fone;
  TEndereco enderReceb;
  std::string email;
};

class TDest {
 public:
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string fone;
  std::string ISUF;  // SUFRAMA
  TEndereco enderDest;
  std::string email;
  TLocEnt locEnt;
};

// ---------------------------------------------------------------------------------------------
// Value of the service and taxes
// ---------------------------------------------------------------------------------------------

class TCompCollectionItem {
 public:
  std::string xNome;
  TDecimal vComp;
};

class TCompCollection : public ZUDEdAzuvavEzez<TCompCollectionItem> {};

class TVPrest {
 public:
  TDecimal vTPrest;
  TDecimal vRec;
  TCompCollection Comp;
};

// The situation groups of ICMS. Their CST starts as cst00, the first situation in the layouts'
// order (this layer's enumeration begins with cstVazio).
class TCST00 {
 public:
  TpcnCSTIcms CST = TpcnCSTIcms::cst00;
  TDecimal vBC;
  TDecimal pICMS;
  TDecimal vICMS;
};

class TCST20 {
 public:
  TpcnCSTIcms CST = TpcnCSTIcms::cst00;
  TDecimal pRedBC;
  TDecimal vBC;
  TDecimal pICMS;
  TDecimal vICMS;
};

// ICMS45: situations 40, 41 and 51.
class TCST45 {
 public:
  TpcnCSTIcms CST = TpcnCSTIcms::cst00;
};

class TCST60 {
 public:
  TpcnCSTIcms CST = TpcnCSTIcms::cst00;
  TDecimal vBCSTRet;
  TDecimal vICMSSTRet;
  TDecimal pICMSSTRet;
  TDecimal vCred;
};

class TCST90 {
 public:
  TpcnCSTIcms CST = TpcnCSTIcms::cst00;
  TDecimal pRedBC;
  TDecimal vBC;
  TDecimal pICMS;
  TDecimal vICMS;
  TDecimal vCred;
};

class TICMSOutraUF {
 public:
  TpcnCSTIcms CST = TpcnCSTIcms::cst00;
  TDecimal pRedBCOutraUF;
  TDecimal vBCOutraUF;
  TDecimal pICMSOutraUF;
  TDecimal vICMSOutraUF;
};

class TICMSSN {
 public:
  TpcnCSTIcms CST = TpcnCSTIcms::cst00;
  int indSN = 0;
};

// SituTrib has no tag: it chooses the one group in force (cst00 ICMS00, cst20 ICMS20; cst40,
// cst41 and cst51 ICMS45; cst60 ICMS60; cst90 ICMS90; cstICMSOutraUF; cstICMSSN; any other
// situation none). Every group is always present.
class TICMS {
 public:
  TpcnCSTIcms SituTrib = TpcnCSTIcms::cst00;
  TCST00 ICMS00;
  TCST20 ICMS20;
  TCST45 ICMS45;
  TCST60 ICMS60;
  TCST90 ICMS90;
  TICMSOutraUF ICMSOutraUF;
  TICMSSN ICMSSN;
};

class TICMSUFFim {
 public:
  TDecimal vBCUFFim;
  TDecimal pFCPUFFim;
  TDecimal pICMSUFFim;
  TDecimal pICMSInter;
  TDecimal pICMSInterPart;
  TDecimal vFCPUFFim;
  TDecimal vICMSUFFim;
  TDecimal vICMSUFIni;
};

class TinfTribFed {
 public:
  TDecimal vPIS;
  TDecimal vCOFINS;
  TDecimal vIR;
  TDecimal vINSS;
  TDecimal vCSLL;
};

class TImp {
 public:
  TICMS ICMS;
  TDecimal vTotTrib;
  std::string infAdFisco;
  TICMSUFFim ICMSUFFim;
  TinfTribFed infTribFed;
};

// ---------------------------------------------------------------------------------------------
// Cargo and the documents carried (model 57)
// ---------------------------------------------------------------------------------------------

class TInfQCollectionItem {
 public:
  TUnidMed cUnid = TUnidMed::uM3;
  std::string tpMed;
  TDecimal qCarga;
};

class TInfQCollection : public ZUDEdAzuvavEzez<TInfQCollectionItem> {};

class TInfCarga {
 public:
  TDecimal vCarga;
  std::string proPred;
  std::string xOutCat;
  TInfQCollection infQ;
  TDecimal vCargaAverb;  // layouts 3.00 and 4.00
};

// A seal: lacUnidTransp, lacUnidCarga, lacRodo, lacre.
class TLacreCollectionItem {
 public:
  std::string nLacre;
};

class TLacreCollection : public ZUDEdAzuvavEzez<TLacreCollectionItem> {};

class TinfUnidCargaCollectionItem {
 public:
  TpcnUnidCarga tpUnidCarga = TpcnUnidCarga::ucContainer;
  std::string idUnidCarga;
  TLacreCollection lacUnidCarga;
  TDecimal qtdRat;
};

class TinfUnidCargaCollection : public ZUDEdAzuvavEzez<TinfUnidCargaCollectionItem> {};

class TinfUnidTranspCollectionItem {
 public:
  TpcnUnidTransp tpUnidTransp = TpcnUnidTransp::utRodoTracao;
  std::string idUnidTransp;
  TLacreCollection lacUnidTransp;
  TinfUnidCargaCollection infUnidCarga;
  TDecimal qtdRat;
};

// The transport units of an invoice (paper or NF-e) and of another document: two list classes
// over one item class.
class TinfUnidTranspNFCollection : public ZUDEdAzuvavEzez<TinfUnidTranspCollectionItem> {};
class TinfUnidTranspOutrosCollection : public ZUDEdAzuvavEzez<TinfUnidTranspCollectionItem> {};

class TInfNFCollectionItem {
 public:
  std::string nRoma;
  std::string nPed;
  TpcteModeloNF modelo = TpcteModeloNF::moNF011AAvulsa;  // tag mod
  std::string serie;
  std::string nDoc;
  TDateTime dEmi;
  TDecimal vBC;
  TDecimal vICMS;
  TDecimal vBCST;
  TDecimal vST;
  TDecimal vProd;
  TDecimal vNF;
  int nCFOP = 0;
  TDecimal nPeso;
  std::string PIN;
  TDateTime dPrev;
  TinfUnidTranspNFCollection infUnidTransp;
  TinfUnidCargaCollection infUnidCarga;
};

class TInfNFCollection : public ZUDEdAzuvavEzez<TInfNFCollectionItem> {};

class TInfNFeCollectionItem {
 public:
  std::string chave;
  std::string PIN;
  TDateTime dPrev;
  TinfUnidTranspNFCollection infUnidTransp;
  TinfUnidCargaCollection infUnidCarga;
};

class TInfNFeCollection : public ZUDEdAzuvavEzez<TInfNFeCollectionItem> {};

class TInfOutrosCollectionItem {
 public:
  TpcteTipoDocumento tpDoc = TpcteTipoDocumento::tdDeclaracao;
  std::string descOutros;
  std::string nDoc;
  TDateTime dEmi;
  TDecimal vDocFisc;
  TDateTime dPrev;
  TinfUnidTranspOutrosCollection infUnidTransp;
  TinfUnidCargaCollection infUnidCarga;
};

class TInfOutrosCollection : public ZUDEdAzuvavEzez<TInfOutrosCollectionItem> {};

class TInfDoc {
 public:
  TInfNFCollection infNF;
  TInfNFeCollection infNFe;
  TInfOutrosCollection infOutros;
};

// ---------------------------------------------------------------------------------------------
// Previous documents and insurance
// ---------------------------------------------------------------------------------------------

class TIdDocAntPapCollectionItem {
 public:
  TpcteTipoDocumentoAnterior tpDoc = TpcteTipoDocumentoAnterior::daCTRC;
  std::string serie;
  std::string subser;
  std::string nDoc;
  TDateTime dEmi;
};

class TIdDocAntPapCollection : public ZUDEdAzuvavEzez<TIdDocAntPapCollectionItem> {};

class TIdDocAntEleCollectionItem {
 public:
  std::string chave;  // layout 2.00
  std::string chCTe;  // layouts 3.00 and 4.00
};

class TIdDocAntEleCollection : public ZUDEdAzuvavEzez<TIdDocAntEleCollectionItem> {};

class TIdDocAntCollectionItem {
 public:
  TIdDocAntPapCollection idDocAntPap;
  TIdDocAntEleCollection idDocAntEle;
};

class TIdDocAntCollection : public ZUDEdAzuvavEzez<TIdDocAntCollectionItem> {};

class TEmiDocAntCollectionItem {
 public:
  std::string CNPJCPF;
  std::string IE;
  std::string UF;
  std::string xNome;
  TIdDocAntCollection idDocAnt;
};

class TEmiDocAntCollection : public ZUDEdAzuvavEzez<TEmiDocAntCollectionItem> {};

class TDocAnt {
 public:
  TEmiDocAntCollection emiDocAnt;
};

class TSegCollectionItem {
 public:
  TpcteRspSeg respSeg = TpcteRspSeg::rsRemetente;
  std::string xSeg;
  std::string nApol;
  std::string nAver;  // model 57
  TDecimal vCarga;
};

class TSegCollection : public ZUDEdAzuvavEzez<TSegCollectionItem> {};

// ---------------------------------------------------------------------------------------------
// Road modal of a CT-e (in layouts 3.00 and 4.00 only RNTRC and occ; the rest is 2.00)
// ---------------------------------------------------------------------------------------------

class TEmiOCC {
 public:
  std::string CNPJ;
  std::string cInt;
  std::string IE;
  std::string UF;
  std::string fone;
};

class TOccCollectionItem {
 public:
  std::string serie;
  int nOcc = 0;
  TDateTime dEmi;
  TEmiOCC emiOcc;
};

class TOccCollection : public ZUDEdAzuvavEzez<TOccCollectionItem> {};

class TValePedCollectionItem {
 public:
  std::string CNPJForn;
  std::string nCompra;
  std::string CNPJPg;
  TDecimal vValePed;
};

class TValePedCollection : public ZUDEdAzuvavEzez<TValePedCollectionItem> {};

// prop of a vehicle.
class TProp {
 public:
  std::string CNPJCPF;
  std::string RNTRC;
  std::string xNome;
  std::string IE;
  std::string UF;
  TpcteProp tpProp = TpcteProp::tpTACAgregado;
};

class TVeicCollectionItem {
 public:
  std::string cInt;
  std::string RENAVAM;
  std::string placa;
  int tara = 0;
  int capKG = 0;
  int capM3 = 0;
  TpcteTipoPropriedade tpProp = TpcteTipoPropriedade::tpProprio;
  TpcteTipoVeiculo tpVeic = TpcteTipoVeiculo::tvTracao;
  TpcteTipoRodado tpRod = TpcteTipoRodado::trNaoAplicavel;
  TpcteTipoCarroceria tpCar = TpcteTipoCarroceria::tcNaoAplicavel;
  std::string UF;
  TProp Prop;  // group prop
};

class TVeicCollection : public ZUDEdAzuvavEzez<TVeicCollectionItem> {};

class TMotoCollectionItem {
 public:
  std::string xNome;
  std::string CPF;
};

class TMotoCollection : public ZUDEdAzuvavEzez<TMotoCollectionItem> {};

class TRodo {
 public:
  std::string RNTRC;  // or "ISENTO"
  TDateTime dPrev;
  TpcteLotacao lota = TpcteLotacao::ltNao;
  std::string CIOT;
  TOccCollection occ;
  TValePedCollection valePed;
  TVeicCollection veic;
  TLacreCollection lacRodo;
  TMotoCollection moto;
};

// ---------------------------------------------------------------------------------------------
// Road modal of a CT-e OS
// ---------------------------------------------------------------------------------------------

class TPropOS {
 public:
  std::string CNPJCPF;
  std::string TAF;
  std::string NroRegEstadual;
  std::string xNome;
  std::string IE;
  std::string UF;
  TpcteProp tpProp = TpcteProp::tpTACAgregado;
};

class TVeicOS {
 public:
  std::string placa;
  std::string RENAVAM;
  TPropOS prop;
  std::string UF;
};

// tfNenhum: no infFretamento group (it belongs to tsTranspPessoas).
class TinfFretamento {
 public:
  TtpFretamento tpFretamento = TtpFretamento::tfNenhum;
  TDateTime dhViagem;  // with tfEventual
};

class TRodoOS {
 public:
  std::string TAF;             // written when not empty
  std::string NroRegEstadual;  // written otherwise
  TVeicOS veic;
  TinfFretamento infFretamento;
};

// ---------------------------------------------------------------------------------------------
// Air modal
// ---------------------------------------------------------------------------------------------

class TTarifa {
 public:
  std::string CL;
  std::string cTar;
  TDecimal vTar;
};

// cInfManu: two-digit codes in 3.00 and 4.00, one-digit codes in 2.00.
class TpInfManuCollectionItem {
 public:
  TpInfManu nInfManu = TpInfManu::imCEEAV;
};

class TpInfManuCollection : public ZUDEdAzuvavEzez<TpInfManuCollectionItem> {};

class TNatCarga {
 public:
  std::string xDime;
  TpInfManuCollection cinfManu;
  std::string cIMP;  // layout 2.00
};

class TAereo {
 public:
  int nMinu = 0;
  std::string nOCA;
  TDateTime dPrevAereo;
  std::string xLAgEmi;  // layout 2.00
  std::string IdT;      // layout 2.00
  TTarifa tarifa;
  TNatCarga natCarga;
};

// ---------------------------------------------------------------------------------------------
// Waterway modal
// ---------------------------------------------------------------------------------------------

class TBalsaCollectionItem {
 public:
  std::string xBalsa;
};

class TBalsaCollection : public ZUDEdAzuvavEzez<TBalsaCollectionItem> {};

class TInfNFAquavCollectionItem {
 public:
  std::string serie;
  std::string nDoc;
  TDecimal unidRat;
};

class TInfNFAquavCollection : public ZUDEdAzuvavEzez<TInfNFAquavCollectionItem> {};

class TInfNFeAquavCollectionItem {
 public:
  std::string chave;
  TDecimal unidRat;
};

class TInfNFeAquavCollection : public ZUDEdAzuvavEzez<TInfNFeAquavCollectionItem> {};

// infDoc of a container: not the document list of infCTeNorm.
class TInfDocAquav {
 public:
  TInfNFAquavCollection infNF;
  TInfNFeAquavCollection infNFe;
};

class TdetContCollectionItem {
 public:
  std::string nCont;
  TLacreCollection Lacre;  // group lacre
  TInfDocAquav infDoc;
};

class TdetContCollection : public ZUDEdAzuvavEzez<TdetContCollectionItem> {};

class TAquav {
 public:
  TDecimal vPrest;
  TDecimal vAFRMM;
  std::string nBooking;  // layout 2.00
  std::string nCtrl;     // layout 2.00
  std::string xNavio;
  TBalsaCollection balsa;
  std::string nViag;
  TpcteDirecao direc = TpcteDirecao::drNorte;
  std::string prtEmb;    // layout 2.00
  std::string prtTrans;  // layout 2.00
  std::string prtDest;   // layout 2.00
  TTipoNavegacao tpNav = TTipoNavegacao::tnInterior;
  std::string irin;
  TdetContCollection detCont;
};

// ---------------------------------------------------------------------------------------------
// Rail modal (in 3.00 and 4.00 vFrete, chCTeFerroOrigem and ferroEnv go inside trafMut; idTrem
// and detVag are 2.00 only)
// ---------------------------------------------------------------------------------------------

class TTrafMut {
 public:
  TpcteTrafegoMutuo respFat = TpcteTrafegoMutuo::tmOrigem;
  TpcteTrafegoMutuo ferrEmi = TpcteTrafegoMutuo::tmOrigem;
  std::string chCTeFerroOrigem;
};

class TEnderFerro {
 public:
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;
  std::string xMun;
  int CEP = 0;
  std::string UF;
};

class TFerroEnvCollectionItem {
 public:
  std::string CNPJ;
  std::string cInt;
  std::string IE;
  std::string xNome;
  TEnderFerro enderFerro;
};

class TFerroEnvCollection : public ZUDEdAzuvavEzez<TFerroEnvCollectionItem> {};

class TDetVagCollectionItem {
 public:
  int nVag = 0;
  TDecimal cap;
  std::string tpVag;
  TDecimal pesoR;
  TDecimal pesoBC;
};

class TDetVagCollection : public ZUDEdAzuvavEzez<TDetVagCollectionItem> {};

class TFerrov {
 public:
  TpcteTipoTrafego tpTraf = TpcteTipoTrafego::ttProprio;
  TTrafMut trafMut;  // written with ttMutuo
  std::string fluxo;
  std::string idTrem;
  TDecimal vFrete;
  TFerroEnvCollection ferroEnv;
  TDetVagCollection detVag;
};

// ---------------------------------------------------------------------------------------------
// Pipeline and multimodal
// ---------------------------------------------------------------------------------------------

class TDuto {
 public:
  TDecimal vTar;
  TDateTime dIni;
  TDateTime dFim;
};

// The insurance fields are seg/infSeg (xSeg, CNPJ) and seg (nApol, nAver) of the multimodal
// group, written in 3.00 and 4.00 when xSeg is set; never an item of infCTeNorm.seg.
class TMultimodal {
 public:
  std::string COTM;
  TpcnindNegociavel indNegociavel = TpcnindNegociavel::inNaoNegociavel;
  std::string xSeg;
  std::string CNPJ;
  std::string nApol;
  std::string nAver;
};

// ---------------------------------------------------------------------------------------------
// Dangerous goods, new vehicles, billing
// ---------------------------------------------------------------------------------------------

// peri: inside infCTeNorm in 2.00, inside the air modal in 3.00 and 4.00.
class TPeriCollectionItem {
 public:
  std::string nONU;
  std::string xNomeAE;
  std::string xClaRisco;
  std::string grEmb;
  std::string qTotProd;
  std::string qVolTipo;
  std::string pontoFulgor;
  std::string qTotEmb;
  TpUniMed uniAP = TpUniMed::umKG;
};

class TPeriCollection : public ZUDEdAzuvavEzez<TPeriCollectionItem> {};

class TVeicNovosCollectionItem {
 public:
  std::string chassi;
  std::string cCor;
  std::string xCor;
  std::string cMod;
  TDecimal vUnit;
  TDecimal vFrete;
};

class TVeicNovosCollection : public ZUDEdAzuvavEzez<TVeicNovosCollectionItem> {};

class TFat {
 public:
  std::string nFat;
  TDecimal vOrig;
  TDecimal vDesc;
  TDecimal vLiq;
};

class TDupCollectionItem {
 public:
  std::string nDup;
  TDateTime dVenc;
  TDecimal vDup;
};

class TDupCollection : public ZUDEdAzuvavEzez<TDupCollectionItem> {};

// cobr: left out by the writer when all of it is empty.
class TCobr {
 public:
  TFat fat;
  TDupCollection dup;
};

// ---------------------------------------------------------------------------------------------
// Substitution, globalised and linked services, CT-e OS references
// ---------------------------------------------------------------------------------------------

class TRefNF {
 public:
  std::string CNPJCPF;
  std::string modelo;  // tag mod
  int serie = 0;
  int subserie = 0;
  int nro = 0;
  TDecimal valor;
  TDateTime dEmi;
};

// The taker's document: refNFe, else refNF when its CNPJCPF is set, else refCte.
class TTomaICMS {
 public:
  std::string refNFe;
  TRefNF refNF;
  std::string refCte;
};

class TTomaNaoICMS {
 public:
  std::string refCteAnu;
};

class TInfCteSub {
 public:
  std::string chCte;
  std::string refCteAnu;                         // layout 3.00
  TTomaICMS tomaICMS;                            // layouts 2.00 and 3.00
  TTomaNaoICMS tomaNaoICMS;                      // layout 2.00
  TIndicador indAlteraToma = TIndicador::tiNao;  // layouts 3.00 and 4.00
};

class TinfGlobalizado {
 public:
  std::string xObs;
};

class TinfCTeMultimodalCollectionItem {
 public:
  std::string chCTeMultimodal;
};

class TinfCTeMultimodalCollection : public ZUDEdAzuvavEzez<TinfCTeMultimodalCollectionItem> {};

class TinfServVinc {
 public:
  TinfCTeMultimodalCollection infCTeMultimodal;
};

// infServico of a CT-e OS; qCarga is written as infQ/qCarga when above 0.
class TinfServico {
 public:
  std::string xDescServ;
  TDecimal qCarga;
};

// A document referenced by a CT-e OS; a set chBPe is written instead of the other fields.
class TinfDocRefCollectionItem {
 public:
  std::string nDoc;
  std::string serie;
  std::string subserie;
  TDateTime dEmi;
  TDecimal vDoc;
  std::string chBPe;
};

class TinfDocRefCollection : public ZUDEdAzuvavEzez<TinfDocRefCollectionItem> {};

class TinfGTVeCompCollectionItem {
 public:
  TtpComp tpComp = TtpComp::tcCustodia;
  TDecimal vComp;
  std::string xComp;
};

class TinfGTVeCompCollection : public ZUDEdAzuvavEzez<TinfGTVeCompCollectionItem> {};

class TinfGTVeCollectionItem {
 public:
  std::string chCTe;  // the GTV-e
  TinfGTVeCompCollection Comp;
};

class TinfGTVeCollection : public ZUDEdAzuvavEzez<TinfGTVeCollectionItem> {};

// ---------------------------------------------------------------------------------------------
// Content of a normal or substitute document
// ---------------------------------------------------------------------------------------------

// ide.modal chooses the modal group in force: rodo (model 57) or rodoOS (model 67), aereo,
// aquav, ferrov, duto or multimodal.
class TInfCTeNorm {
 public:
  TInfCarga infCarga;
  TInfDoc infDoc;
  TDocAnt docAnt;
  TSegCollection seg;  // model 57 in 2.00; model 67
  TRodo rodo;
  TRodoOS rodoOS;
  TAereo aereo;
  TAquav aquav;
  TFerrov ferrov;
  TDuto duto;
  TMultimodal multimodal;
  TPeriCollection peri;
  TVeicNovosCollection veicNovos;
  TCobr cobr;
  TInfCteSub infCteSub;
  TinfGlobalizado infGlobalizado;
  TinfServVinc infServVinc;
  TinfDocRefCollection infDocRef;
  TinfServico infServico;
  std::string refCTeCanc;  // model 67 with tsTranspValores
  TinfGTVeCollection infGTVe;
};

// ---------------------------------------------------------------------------------------------
// Complement, annulment and closing groups
// ---------------------------------------------------------------------------------------------

// infCteComp of layouts 2.00 and 3.00: tag chave in 2.00, chCTe in 3.00.
class TInfCteComp {
 public:
  std::string chave;
};

// One infCteComp of layout 4.00.
class TInfCteCompCollectionItem {
 public:
  std::string chCTe;
};

class TInfCteCompCollection : public ZUDEdAzuvavEzez<TInfCteCompCollectionItem> {};

class TInfCteAnu {
 public:
  std::string chCTe;  // tag chCte
  TDateTime dEmi;
};

class TautXMLCollectionItem {
 public:
  std::string CNPJCPF;
};

class TautXMLCollection : public ZUDEdAzuvavEzez<TautXMLCollectionItem> {};

// idCSRT and hashCSRT hold what a read document carries; the writer takes the identifier from
// its settings and computes the hash itself.
class TinfRespTec {
 public:
  std::string CNPJ;
  std::string xContato;
  std::string email;
  std::string fone;
  int idCSRT = 0;
  std::string hashCSRT;
};

class TinfCTeSupl {
 public:
  std::string qrCodCTe;
};

// ---------------------------------------------------------------------------------------------
// GTV-e detail (model 64)
// ---------------------------------------------------------------------------------------------

class TinfEspecieCollectionItem {
 public:
  TEspecie tpEspecie = TEspecie::teNumerario;
  TDecimal vEspecie;
  TtpNumerario tpNumerario = TtpNumerario::tnNacional;
  std::string xMoedaEstr;
};

class TinfEspecieCollection : public ZUDEdAzuvavEzez<TinfEspecieCollectionItem> {};

class TinfVeiculoCollectionItem {
 public:
  std::string placa;
  std::string UF;
  std::string RNTRC;
};

class TinfVeiculoCollection : public ZUDEdAzuvavEzez<TinfVeiculoCollectionItem> {};

class TdetGTV {
 public:
  TinfEspecieCollection infEspecie;
  TDecimal qCarga;
  TinfVeiculoCollection infVeiculo;
};

// ---------------------------------------------------------------------------------------------
// The document
// ---------------------------------------------------------------------------------------------

// Groups by model: toma only in 67; rem and dest in 57 and 64; exped and receb in 57; vPrest and
// imp in 57 and 67; infCTeNorm for tcNormal and tcSubstituto; infCteComp (2.00, 3.00) or
// infCteComp10 (4.00) for tcComplemento; infCteAnu for tcAnulacao (2.00, 3.00); origem, destino
// and detGTV in 64. procCTe holds the protocol once nProt is set; signature the XML signature.
class TCTe {
 public:
  TCTe() = default;
  TCTe(const TCTe&) = delete;
  TCTe& operator=(const TCTe&) = delete;

  TInfCTe infCTe;
  TIde ide;
  TCompl Compl;  // group compl ("compl" is a reserved alternative token of C++)
  TEmit emit;
  TToma toma;
  TRem rem;
  TExped exped;
  TReceb receb;
  TDest dest;
  TVPrest vPrest;
  TImp imp;
  TInfCTeNorm infCTeNorm;
  TInfCteComp infCteComp;
  TInfCteCompCollection infCteComp10;
  TInfCteAnu infCteAnu;
  TautXMLCollection autXML;
  TinfRespTec infRespTec;
  TinfCTeSupl infCTeSupl;
  TEnderEmit origem;
  TEnderEmit destino;
  TdetGTV detGTV;
  TProcCTe procCTe;
  TSignature signature;
};

}  // namespace cte
