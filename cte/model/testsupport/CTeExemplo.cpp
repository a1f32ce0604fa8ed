/*
 * Fills a CT-e tree group by group, gives back stored test files and checks a text against a
 * schema with xmllint. PreencherCTeCompleto passes the tree through one helper per group; the
 * helpers label their long texts with the field's own path, so a value that lands in the wrong
 * field names where it came from. Alternatives that exclude each other in a real document are
 * filled together, and the lists get two items each, so the tree suits copying and dumping, not
 * issuing. Schema checks work in a temporary folder and return an empty string on success.
 */
#include "cte/model/testsupport/CTeExemplo.h"

#include <fstream>
#include <sstream>

#include "platform/testsupport/PastaTemporaria.h"
#include "platform/testsupport/SaidaComando.h"

// Nome is relative to cte/model/testdata. Binary mode keeps the bytes and line ends as stored. A
// file that cannot be opened gives an empty text and no error, so a mistyped name shows only in
// the caller's comparison.
std::string LerFixtureCTe(const std::string& Nome) {
  std::ifstream f(std::string(TESSALY_SOURCE_DIR) + "/cte/model/testdata/" + Nome,
                  std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string ValidarNoEsquemaCTe(const std::string& Xml, const std::string& Esquema) {
  // a folder of its own per call: the tests of a folder run in parallel processes
  teste::TPastaTemporaria pasta("cte_esquema_");
  const std::string arquivo = pasta.Texto() + "documento.xml";
  // The temporary stream is closed at the end of this statement, so xmllint finds the whole text
  // on disk.
  std::ofstream(arquivo, std::ios::binary) << Xml;
  std::string saida =
      teste::SaidaDoComando("xmllint --noout --nonet --schema '" + std::string(TESSALY_SOURCE_DIR) +
                            "/Schemas/CTe/" + Esquema + "' '" + arquivo + "' 2>&1");
  while (!saida.empty() && (saida.back() == '\n' || saida.back() == '\r')) saida.pop_back();
  // The trimmed output has to equal the path followed by validates. A warning printed beside that
  // line is therefore returned as a report, while the batch check of the writer's cases accepts a
  // document once such a line appears.
  return saida == arquivo + " validates" ? "" : saida;
}

namespace {

using namespace cte;

// A text past any small-string buffer, so that a leak of its owner shows.
std::string L(const std::string& campo) {
  // The suffix alone has 51 characters, well above the 15 to 22 that common std::string
  // implementations keep inside the object. The path in front makes texts of different fields
  // differ; the items of one list get equal texts.
  return campo + " - texto longo o bastante para ficar fora do objeto";
}

// The day must lie between 1 and 31, as the month is always January 2024. Hour, minute and second
// are all set and unlike, so a date that loses its time, or only its seconds, no longer compares
// equal.
TDateTime D(int dia) { return TDateTime::EncodeDateTime(2024, 1, dia, 10, 30, 15); }

// The prefix p separates one party's address from another's, as in enderDest.xLgr against
// enderReme.xLgr. Codes, state and CEP are the same for each address, so the texts have to tell
// two of them apart.
void Endereco(TEndereco& e, const std::string& p) {
  e.xLgr = L(p + ".xLgr");
  e.nro = L(p + ".nro");
  e.xCpl = L(p + ".xCpl");
  e.xBairro = L(p + ".xBairro");
  e.cMun = 3550308;
  e.xMun = L(p + ".xMun");
  e.CEP = 1001000;
  e.UF = "SP";
  e.cPais = 1058;
  e.xPais = L(p + ".xPais");
}

// Uses another municipality, state and CEP than Endereco, so data mixed between the two address
// types shows in the numbers too.
void EnderEmit(TEnderEmit& e, const std::string& p) {
  e.xLgr = L(p + ".xLgr");
  e.nro = L(p + ".nro");
  e.xCpl = L(p + ".xCpl");
  e.xBairro = L(p + ".xBairro");
  e.cMun = 3304557;
  e.xMun = L(p + ".xMun");
  e.CEP = 20010000;
  e.UF = "RJ";
  e.fone = L(p + ".fone");
}

void Local(TLocColeta& l, const std::string& p) {
  l.CNPJCPF = L(p + ".CNPJCPF");
  l.xNome = L(p + ".xNome");
  l.xLgr = L(p + ".xLgr");
  l.nro = L(p + ".nro");
  l.xCpl = L(p + ".xCpl");
  l.xBairro = L(p + ".xBairro");
  l.cMun = 4106902;
  l.xMun = L(p + ".xMun");
  l.UF = "PR";
}

// Two items, not one: the second shows whether a copy or a reader takes the whole list or stops
// after the first.
void Lacres(TLacreCollection& l, const std::string& p) {
  for (int i = 0; i < 2; ++i) l.New().nLacre = L(p + ".nLacre");
}

// The prefix grows on the way down. Called directly for infNF, the identifier begins with
// infNF.idUnidCarga; called from UnidTransp it begins with infNF.infUnidCarga.idUnidCarga, so
// cargo units of the document and those inside a transport unit stay distinguishable.
void UnidCarga(TinfUnidCargaCollection& l, const std::string& p) {
  for (int i = 0; i < 2; ++i) {
    TinfUnidCargaCollectionItem& u = l.New();
    u.tpUnidCarga = TpcnUnidCarga::ucPallet;
    u.idUnidCarga = L(p + ".idUnidCarga");
    Lacres(u.lacUnidCarga, p + ".lacUnidCarga");
    u.qtdRat = TDecimal::FromString("1.5");
  }
}

// A template, so that it takes a list of another type as long as its New gives a
// TinfUnidTranspCollectionItem. One call builds 2 transport units with 2 seals each, and in each
// of them 2 cargo units with 2 seals each: 4 transport seals, 4 cargo units and 8 cargo seals.
template <typename Lista>
void UnidTransp(Lista& l, const std::string& p) {
  for (int i = 0; i < 2; ++i) {
    TinfUnidTranspCollectionItem& u = l.New();
    u.tpUnidTransp = TpcnUnidTransp::utVagao;
    u.idUnidTransp = L(p + ".idUnidTransp");
    Lacres(u.lacUnidTransp, p + ".lacUnidTransp");
    UnidCarga(u.infUnidCarga, p + ".infUnidCarga");
    u.qtdRat = TDecimal::FromString("2.25");
  }
}

// The values do not describe one consistent document: the modal is multimodal while the groups of
// the other modals are filled too, and the service type is that of a GTV-e while modelo is 57.
// Code that chooses groups by these fields will therefore see only part of the tree.
void Ide(TIde& ide) {
  ide.cUF = 35;
  ide.cCT = 12345670;
  ide.CFOP = 5353;
  ide.natOp = L("ide.natOp");
  ide.forPag = TpcteFormaPagamento::fpOutros;
  ide.modelo = 57;
  ide.serie = 1;
  ide.nCT = 123;
  ide.dhEmi = D(15);
  ide.tpImp = TpcnTipoImpressao::tiPaisagem;
  ide.tpEmis = TpcnTipoEmissao::teSVCSP;
  ide.cDV = 2;
  ide.tpAmb = TpcnTipoAmbiente::taHomologacao;
  ide.tpCTe = TpcteTipoCTe::tcSubstituto;
  ide.procEmi = TpcnProcessoEmissao::peAvulsaFisco;
  ide.verProc = L("ide.verProc");
  ide.indGlobalizado = TIndicador::tiSim;
  ide.refCTe = L("ide.refCTe");
  ide.cMunEnv = 3550308;
  ide.xMunEnv = L("ide.xMunEnv");
  ide.UFEnv = "SP";
  ide.modal = TpcteModal::mdMultimodal;
  ide.tpServ = TpcteTipoServico::tsGTV;
  ide.cMunIni = 3550308;
  ide.xMunIni = L("ide.xMunIni");
  ide.UFIni = "SP";
  ide.cMunFim = 3304557;
  ide.xMunFim = L("ide.xMunFim");
  ide.UFFim = "RJ";
  ide.retira = TpcteRetira::rtNao;
  ide.xDetRetira = L("ide.xDetRetira");
  ide.indIEToma = TpcnindIEDest::inNaoContribuinte;
  ide.dhSaidaOrig = D(16);
  ide.dhChegadaDest = D(17);
  ide.toma03.Toma = TpcteTomador::tmDestinatario;
  ide.toma4.toma = TpcteTomador::tmOutros;
  ide.toma4.CNPJCPF = L("toma4.CNPJCPF");
  ide.toma4.IE = L("toma4.IE");
  ide.toma4.xNome = L("toma4.xNome");
  ide.toma4.xFant = L("toma4.xFant");
  ide.toma4.fone = L("toma4.fone");
  Endereco(ide.toma4.enderToma, "toma4.enderToma");
  ide.toma4.email = L("toma4.email");
  for (int i = 0; i < 2; ++i) ide.infPercurso.New().UFPer = L("infPercurso.UFPer");
  ide.dhCont = D(18);
  ide.xJust = L("ide.xJust");
}

void Compl(TCompl& c) {
  c.xCaracAd = L("compl.xCaracAd");
  c.xCaracSer = L("compl.xCaracSer");
  c.xEmi = L("compl.xEmi");
  c.fluxo.xOrig = L("fluxo.xOrig");
  for (int i = 0; i < 2; ++i) c.fluxo.pass.New().xPass = L("fluxo.xPass");
  c.fluxo.xDest = L("fluxo.xDest");
  c.fluxo.xRota = L("fluxo.xRota");
  TEntrega& e = c.Entrega;
  // TipoData and TipoHora name one variant each, here noPeriodo and noInter, yet all three date
  // variants and all three hour variants are filled, each with its own tag in tpPer or tpHor.
  e.TipoData = TpcteTipoDataPeriodo::tdNoPeriodo;
  e.TipoHora = TpcteTipoHorarioIntervalo::thNoIntervalo;
  e.semData.tpPer = TpcteTipoDataPeriodo::tdNaoInformado;
  e.comData.tpPer = TpcteTipoDataPeriodo::tdAteData;
  e.comData.dProg = D(20);
  e.noPeriodo.tpPer = TpcteTipoDataPeriodo::tdNoPeriodo;
  e.noPeriodo.dIni = D(21);
  e.noPeriodo.dFim = D(22);
  e.semHora.tpHor = TpcteTipoHorarioIntervalo::thNaoInformado;
  e.comHora.tpHor = TpcteTipoHorarioIntervalo::thAteHorario;
  e.comHora.hProg = D(20);
  e.noInter.tpHor = TpcteTipoHorarioIntervalo::thNoIntervalo;
  e.noInter.hIni = D(21);
  e.noInter.hFim = D(22);
  c.origCalc = L("compl.origCalc");
  c.destCalc = L("compl.destCalc");
  c.xObs = L("compl.xObs");
  // ObsCont and ObsFisco hold items of the same type, so the compiler would not notice a swap; the
  // two prefixes do show it.
  for (int i = 0; i < 2; ++i) {
    TObsContCollectionItem& o = c.ObsCont.New();
    o.xCampo = L("ObsCont.xCampo");
    o.xTexto = L("ObsCont.xTexto");
    TObsContCollectionItem& f = c.ObsFisco.New();
    f.xCampo = L("ObsFisco.xCampo");
    f.xTexto = L("ObsFisco.xTexto");
  }
}

void Partes(TCTe& CTe) {
  TEmit& emit = CTe.emit;
  emit.CNPJ = L("emit.CNPJ");
  emit.IE = L("emit.IE");
  emit.IEST = L("emit.IEST");
  emit.xNome = L("emit.xNome");
  emit.xFant = L("emit.xFant");
  EnderEmit(emit.enderEmit, "enderEmit");
  emit.CRT = TCRT::crtSimplesNacionalMEI;

  TToma& toma = CTe.toma;
  toma.CNPJCPF = L("toma.CNPJCPF");
  toma.IE = L("toma.IE");
  toma.xNome = L("toma.xNome");
  toma.xFant = L("toma.xFant");
  toma.fone = L("toma.fone");
  Endereco(toma.enderToma, "toma.enderToma");
  toma.email = L("toma.email");

  TRem& rem = CTe.rem;
  rem.CNPJCPF = L("rem.CNPJCPF");
  rem.IE = L("rem.IE");
  rem.xNome = L("rem.xNome");
  rem.xFant = L("rem.xFant");
  rem.fone = L("rem.fone");
  Endereco(rem.enderReme, "enderReme");
  rem.email = L("rem.email");
  Local(rem.locColeta, "locColeta");

  TExped& exped = CTe.exped;
  exped.CNPJCPF = L("exped.CNPJCPF");
  exped.IE = L("exped.IE");
  exped.xNome = L("exped.xNome");
  exped.fone = L("exped.fone");
  Endereco(exped.enderExped, "enderExped");
  exped.email = L("exped.email");

  TReceb& receb = CTe.receb;
  receb.CNPJCPF = L("receb.CNPJCPF");
  receb.IE = L("receb.IE");
  receb.xNome = L("receb.xNome");
  receb.fone = L("receb.fone");
  Endereco(receb.enderReceb, "enderReceb");
  receb.email = L("receb.email");

  TDest& dest = CTe.dest;
  dest.CNPJCPF = L("dest.CNPJCPF");
  dest.IE = L("dest.IE");
  dest.xNome = L("dest.xNome");
  dest.fone = L("dest.fone");
  dest.ISUF = L("dest.ISUF");
  Endereco(dest.enderDest, "enderDest");
  dest.email = L("dest.email");
  Local(dest.locEnt, "locEnt");
}

void ValoresEImpostos(TCTe& CTe) {
  CTe.vPrest.vTPrest = TDecimal::FromString("1234.56");
  CTe.vPrest.vRec = TDecimal::FromString("1200.00");
  // Two components of 617.28 make the 1234.56 of vTPrest.
  for (int i = 0; i < 2; ++i) {
    TCompCollectionItem& c = CTe.vPrest.Comp.New();
    c.xNome = L("Comp.xNome");
    c.vComp = TDecimal::FromString("617.28");
  }
  TImp& imp = CTe.imp;
  const TDecimal v = TDecimal::FromString("10.5");
  imp.ICMS.SituTrib = TpcnCSTIcms::cstICMSOutraUF;
  // The brace lists follow the order in which each type declares its members: the CST, then the
  // amounts. A member added at the end of a type compiles without a change here and keeps its
  // default, so it has to be added to the list by hand.
  imp.ICMS.ICMS00 = {TpcnCSTIcms::cst00, v, v, v};
  imp.ICMS.ICMS20 = {TpcnCSTIcms::cst20, v, v, v, v};
  imp.ICMS.ICMS45.CST = TpcnCSTIcms::cst41;
  imp.ICMS.ICMS60 = {TpcnCSTIcms::cst60, v, v, v, v};
  imp.ICMS.ICMS90 = {TpcnCSTIcms::cst90, v, v, v, v, v};
  imp.ICMS.ICMSOutraUF = {TpcnCSTIcms::cstICMSOutraUF, v, v, v, v};
  imp.ICMS.ICMSSN = {TpcnCSTIcms::cstICMSSN, 1};
  imp.vTotTrib = v;
  imp.infAdFisco = L("imp.infAdFisco");
  imp.ICMSUFFim = {v, v, v, v, v, v, v, v};
  imp.infTribFed = {v, v, v, v, v};
}

void Documentos(TInfCTeNorm& n) {
  n.infCarga.vCarga = TDecimal::FromString("5000");
  n.infCarga.proPred = L("infCarga.proPred");
  n.infCarga.xOutCat = L("infCarga.xOutCat");
  for (int i = 0; i < 2; ++i) {
    TInfQCollectionItem& q = n.infCarga.infQ.New();
    q.cUnid = TUnidMed::uMMBTU;
    q.tpMed = L("infQ.tpMed");
    q.qCarga = TDecimal::FromString("150.1234");
  }
  n.infCarga.vCargaAverb = TDecimal::FromString("4500");

  // Each pass adds one invoice, one NF-e and one other document, although a real CT-e names
  // documents of one kind. Each of them carries cargo units in two places, inside its transport
  // units and directly. That makes 4 + 8 + 4 = 16 seals per document.
  for (int i = 0; i < 2; ++i) {
    TInfNFCollectionItem& nf = n.infDoc.infNF.New();
    nf.nRoma = L("infNF.nRoma");
    nf.nPed = L("infNF.nPed");
    nf.modelo = TpcteModeloNF::moNFProdutor;
    nf.serie = L("infNF.serie");
    nf.nDoc = L("infNF.nDoc");
    nf.dEmi = D(10);
    nf.vBC = nf.vICMS = nf.vBCST = nf.vST = nf.vProd = nf.vNF = TDecimal(7);
    nf.nCFOP = 5101;
    nf.nPeso = TDecimal::FromString("12.345");
    nf.PIN = L("infNF.PIN");
    nf.dPrev = D(11);
    UnidTransp(nf.infUnidTransp, "infNF");
    UnidCarga(nf.infUnidCarga, "infNF");

    TInfNFeCollectionItem& nfe = n.infDoc.infNFe.New();
    nfe.chave = L("infNFe.chave");
    nfe.PIN = L("infNFe.PIN");
    nfe.dPrev = D(12);
    UnidTransp(nfe.infUnidTransp, "infNFe");
    UnidCarga(nfe.infUnidCarga, "infNFe");

    TInfOutrosCollectionItem& o = n.infDoc.infOutros.New();
    o.tpDoc = TpcteTipoDocumento::tdOutros;
    o.descOutros = L("infOutros.descOutros");
    o.nDoc = L("infOutros.nDoc");
    o.dEmi = D(13);
    o.vDocFisc = TDecimal(9);
    o.dPrev = D(14);
    UnidTransp(o.infUnidTransp, "infOutros");
    UnidCarga(o.infUnidCarga, "infOutros");
  }

  // Three nested loops give 2 issuers, 4 idDocAnt items and 8 paper plus 8 electronic documents.
  // The innermost loop fills both kinds in the same idDocAnt.
  for (int i = 0; i < 2; ++i) {
    TEmiDocAntCollectionItem& e = n.docAnt.emiDocAnt.New();
    e.CNPJCPF = L("emiDocAnt.CNPJCPF");
    e.IE = L("emiDocAnt.IE");
    e.UF = "MG";
    e.xNome = L("emiDocAnt.xNome");
    for (int j = 0; j < 2; ++j) {
      TIdDocAntCollectionItem& id = e.idDocAnt.New();
      for (int k = 0; k < 2; ++k) {
        TIdDocAntPapCollectionItem& p = id.idDocAntPap.New();
        p.tpDoc = TpcteTipoDocumentoAnterior::daBL;
        p.serie = L("idDocAntPap.serie");
        p.subser = L("idDocAntPap.subser");
        p.nDoc = L("idDocAntPap.nDoc");
        p.dEmi = D(5);
        TIdDocAntEleCollectionItem& el = id.idDocAntEle.New();
        el.chave = L("idDocAntEle.chave");
        el.chCTe = L("idDocAntEle.chCTe");
      }
    }
  }

  for (int i = 0; i < 2; ++i) {
    TSegCollectionItem& s = n.seg.New();
    s.respSeg = TpcteRspSeg::rsTomadorServico;
    s.xSeg = L("seg.xSeg");
    s.nApol = L("seg.nApol");
    s.nAver = L("seg.nAver");
    s.vCarga = TDecimal(3);
  }
}

// Fills both road groups, rodo and rodoOS, side by side in one tree. Similar fields get separate
// prefixes, such as veic.placa and veicOS.placa.
void Rodoviario(TInfCTeNorm& n) {
  TRodo& r = n.rodo;
  r.RNTRC = L("rodo.RNTRC");
  r.dPrev = D(19);
  r.lota = TpcteLotacao::ltSim;
  r.CIOT = L("rodo.CIOT");
  for (int i = 0; i < 2; ++i) {
    TOccCollectionItem& o = r.occ.New();
    o.serie = L("occ.serie");
    o.nOcc = 77;
    o.dEmi = D(3);
    // Positional: CNPJ, cInt, IE, UF and fone. Since all five are texts, a changed member order
    // would compile and put a value under the wrong name, which its label then reveals.
    o.emiOcc = {L("emiOcc.CNPJ"), L("emiOcc.cInt"), L("emiOcc.IE"), "SC", L("emiOcc.fone")};
    TValePedCollectionItem& v = r.valePed.New();
    v.CNPJForn = L("valePed.CNPJForn");
    v.nCompra = L("valePed.nCompra");
    v.CNPJPg = L("valePed.CNPJPg");
    v.vValePed = TDecimal(4);
    TVeicCollectionItem& ve = r.veic.New();
    ve.cInt = L("veic.cInt");
    ve.RENAVAM = L("veic.RENAVAM");
    ve.placa = L("veic.placa");
    ve.tara = 8000;
    ve.capKG = 20000;
    ve.capM3 = 80;
    ve.tpProp = TpcteTipoPropriedade::tpTerceiro;
    ve.tpVeic = TpcteTipoVeiculo::tvReboque;
    ve.tpRod = TpcteTipoRodado::trOutros;
    ve.tpCar = TpcteTipoCarroceria::tcSider;
    ve.UF = "GO";
    ve.Prop = {L("prop.CNPJCPF"),  L("prop.RNTRC"), L("prop.xNome"), L("prop.IE"), "GO",
               TpcteProp::tpOutros};
    r.lacRodo.New().nLacre = L("lacRodo.nLacre");
    TMotoCollectionItem& m = r.moto.New();
    m.xNome = L("moto.xNome");
    m.CPF = L("moto.CPF");
  }

  TRodoOS& os = n.rodoOS;
  os.TAF = L("rodoOS.TAF");
  os.NroRegEstadual = L("rodoOS.NroRegEstadual");
  os.veic.placa = L("veicOS.placa");
  os.veic.RENAVAM = L("veicOS.RENAVAM");
  os.veic.prop = {L("propOS.CNPJCPF"),         L("propOS.TAF"), L("propOS.NroRegEstadual"),
                  L("propOS.xNome"),           L("propOS.IE"),  "BA",
                  TpcteProp::tpTACIndependente};
  os.veic.UF = "BA";
  os.infFretamento.tpFretamento = TtpFretamento::tpContinuo;
  os.infFretamento.dhViagem = D(25);
}

void OutrosModais(TInfCTeNorm& n) {
  TAereo& a = n.aereo;
  a.nMinu = 123456789;
  a.nOCA = L("aereo.nOCA");
  a.dPrevAereo = D(26);
  a.xLAgEmi = L("aereo.xLAgEmi");
  a.IdT = L("aereo.IdT");
  a.tarifa = {L("tarifa.CL"), L("tarifa.cTar"), TDecimal(5)};
  a.natCarga.xDime = L("natCarga.xDime");
  for (int i = 0; i < 2; ++i) a.natCarga.cinfManu.New().nInfManu = TpInfManu::imPI970;
  a.natCarga.cIMP = L("natCarga.cIMP");

  TAquav& q = n.aquav;
  q.vPrest = TDecimal(6);
  q.vAFRMM = TDecimal(1);
  q.nBooking = L("aquav.nBooking");
  q.nCtrl = L("aquav.nCtrl");
  q.xNavio = L("aquav.xNavio");
  q.nViag = L("aquav.nViag");
  q.direc = TpcteDirecao::drOeste;
  q.prtEmb = L("aquav.prtEmb");
  q.prtTrans = L("aquav.prtTrans");
  q.prtDest = L("aquav.prtDest");
  q.tpNav = TTipoNavegacao::tnCabotagem;
  q.irin = L("aquav.irin");
  for (int i = 0; i < 2; ++i) {
    q.balsa.New().xBalsa = L("balsa.xBalsa");
    TdetContCollectionItem& c = q.detCont.New();
    c.nCont = L("detCont.nCont");
    Lacres(c.Lacre, "detCont.lacre");
    // Each container gets two invoices and two NF-e, 4 of each in all. unidRat is 0.5 in one list
    // and 0.25 in the other, so the two are not confused.
    for (int j = 0; j < 2; ++j) {
      TInfNFAquavCollectionItem& nf = c.infDoc.infNF.New();
      nf.serie = L("detCont.infNF.serie");
      nf.nDoc = L("detCont.infNF.nDoc");
      nf.unidRat = TDecimal::FromString("0.5");
      TInfNFeAquavCollectionItem& nfe = c.infDoc.infNFe.New();
      nfe.chave = L("detCont.infNFe.chave");
      nfe.unidRat = TDecimal::FromString("0.25");
    }
  }

  TFerrov& f = n.ferrov;
  f.tpTraf = TpcteTipoTrafego::ttRodoviario;
  f.trafMut = {TpcteTrafegoMutuo::tmDestino, TpcteTrafegoMutuo::tmDestino,
               L("trafMut.chCTeFerroOrigem")};
  f.fluxo = L("ferrov.fluxo");
  f.idTrem = L("ferrov.idTrem");
  f.vFrete = TDecimal(8);
  for (int i = 0; i < 2; ++i) {
    TFerroEnvCollectionItem& e = f.ferroEnv.New();
    e.CNPJ = L("ferroEnv.CNPJ");
    e.cInt = L("ferroEnv.cInt");
    e.IE = L("ferroEnv.IE");
    e.xNome = L("ferroEnv.xNome");
    e.enderFerro = {L("enderFerro.xLgr"),
                    L("enderFerro.nro"),
                    L("enderFerro.xCpl"),
                    L("enderFerro.xBairro"),
                    5300108,
                    L("enderFerro.xMun"),
                    70000000,
                    "DF"};
    TDetVagCollectionItem& v = f.detVag.New();
    v.nVag = 42;
    v.cap = TDecimal(60);
    v.tpVag = L("detVag.tpVag");
    v.pesoR = TDecimal(55);
    v.pesoBC = TDecimal(50);
  }

  n.duto = {TDecimal(2), D(1), D(2)};
  n.multimodal = {L("multimodal.COTM"), TpcnindNegociavel::inNegociavel, L("multimodal.xSeg"),
                  L("multimodal.CNPJ"), L("multimodal.nApol"),           L("multimodal.nAver")};
}

void Fechamento(TInfCTeNorm& n) {
  for (int i = 0; i < 2; ++i) {
    // New puts the item into the list and returns a reference to it, so the assignments from brace
    // lists below replace the whole item in place. With a copy instead of the reference the list
    // would keep its unfilled items.
    TPeriCollectionItem& p = n.peri.New();
    p = {L("peri.nONU"),        L("peri.xNomeAE"),  L("peri.xClaRisco"),
         L("peri.grEmb"),       L("peri.qTotProd"), L("peri.qVolTipo"),
         L("peri.pontoFulgor"), L("peri.qTotEmb"),  TpUniMed::umUnidades};
    TVeicNovosCollectionItem& v = n.veicNovos.New();
    v = {L("veicNovos.chassi"), L("veicNovos.cCor"), L("veicNovos.xCor"),
         L("veicNovos.cMod"),   TDecimal(30000),     TDecimal(300)};
    TDupCollectionItem& d = n.cobr.dup.New();
    d = {L("dup.nDup"), D(28), TDecimal(617)};
    TinfDocRefCollectionItem& r = n.infDocRef.New();
    r = {L("infDocRef.nDoc"), L("infDocRef.serie"), L("infDocRef.subserie"), D(9),
         TDecimal(11),        L("infDocRef.chBPe")};
    n.infServVinc.infCTeMultimodal.New().chCTeMultimodal = L("infCTeMultimodal.chCTeMultimodal");
    TinfGTVeCollectionItem& g = n.infGTVe.New();
    g.chCTe = L("infGTVe.chCTe");
    for (int j = 0; j < 2; ++j) {
      TinfGTVeCompCollectionItem& c = g.Comp.New();
      c = {TtpComp::tcAdValorem, TDecimal(12), L("infGTVe.Comp.xComp")};
    }
  }
  // The amounts fit together: 1234 less 34 is 1200, and the two dup entries of 617 add up to 1234.
  n.cobr.fat = {L("fat.nFat"), TDecimal(1234), TDecimal(34), TDecimal(1200)};
  TInfCteSub& s = n.infCteSub;
  // Both branches, tomaICMS and tomaNaoICMS, are filled, and within tomaICMS all three references;
  // a real substitute carries one.
  s.chCte = L("infCteSub.chCte");
  s.refCteAnu = L("infCteSub.refCteAnu");
  s.tomaICMS.refNFe = L("tomaICMS.refNFe");
  s.tomaICMS.refNF = {L("refNF.CNPJCPF"), L("refNF.modelo"), 1, 2, 3, TDecimal(13), D(4)};
  s.tomaICMS.refCte = L("tomaICMS.refCte");
  s.tomaNaoICMS.refCteAnu = L("tomaNaoICMS.refCteAnu");
  s.indAlteraToma = TIndicador::tiSim;
  n.infGlobalizado.xObs = L("infGlobalizado.xObs");
  n.infServico.xDescServ = L("infServico.xDescServ");
  n.infServico.qCarga = TDecimal(14);
  n.refCTeCanc = L("infCTeNorm.refCTeCanc");
}

void GruposFinais(TCTe& CTe) {
  CTe.infCteComp.chave = L("infCteComp.chave");
  for (int i = 0; i < 2; ++i) {
    CTe.infCteComp10.New().chCTe = L("infCteComp10.chCTe");
    CTe.autXML.New().CNPJCPF = L("autXML.CNPJCPF");
  }
  CTe.infCteAnu = {L("infCteAnu.chCTe"), D(6)};
  CTe.infRespTec = {L("infRespTec.CNPJ"),
                    L("infRespTec.xContato"),
                    L("infRespTec.email"),
                    L("infRespTec.fone"),
                    99,
                    L("infRespTec.hashCSRT")};
  CTe.infCTeSupl.qrCodCTe = L("infCTeSupl.qrCodCTe");
  EnderEmit(CTe.origem, "origem");
  EnderEmit(CTe.destino, "destino");
  for (int i = 0; i < 2; ++i) {
    TinfEspecieCollectionItem& e = CTe.detGTV.infEspecie.New();
    e = {TEspecie::teMoeda, TDecimal(100000), TtpNumerario::tnEstrangeiro,
         L("infEspecie.xMoedaEstr")};
    TinfVeiculoCollectionItem& v = CTe.detGTV.infVeiculo.New();
    v = {L("infVeiculo.placa"), "AM", L("infVeiculo.RNTRC")};
  }
  CTe.detGTV.qCarga = TDecimal(15);

  // A protocol with status 100 whose texts are labels; nothing here ties chCTe or digVal to the
  // document in the same tree.
  TProcCTe& p = CTe.procCTe;
  p.PathCTe = L("procCTe.PathCTe");
  p.PathRetConsReciCTe = L("procCTe.PathRetConsReciCTe");
  p.PathRetConsSitCTe = L("procCTe.PathRetConsSitCTe");
  p.tpAmb = TpcnTipoAmbiente::taHomologacao;
  p.verAplic = L("procCTe.verAplic");
  p.chCTe = L("procCTe.chCTe");
  p.dhRecbto = D(15);
  p.nProt = L("procCTe.nProt");
  p.digVal = L("procCTe.digVal");
  p.cStat = 100;
  p.xMotivo = L("procCTe.xMotivo");
  p.Id = L("procCTe.Id");
  p.Versao = "4.00";
  p.cMsg = 1;
  p.xMsg = L("procCTe.xMsg");
  p.XML_CTe = L("procCTe.XML_CTe");
  p.XML_prot = L("procCTe.XML_prot");
  // Plain labels, not a signature: a tree filled here is not one whose signature can be verified.
  CTe.signature.URI = L("signature.URI");
  CTe.signature.DigestValue = L("signature.DigestValue");
  CTe.signature.SignatureValue = L("signature.SignatureValue");
  CTe.signature.X509Certificate = L("signature.X509Certificate");
}

}  // namespace

// Needs a freshly built tree, because the lists grow through New: a second call would leave four
// items where two are expected. The helpers write to separate groups and read nothing from one
// another, so their order is free. A new field of the model gets its line in the helper of its
// group.
void PreencherCTeCompleto(TCTe& CTe) {
  CTe.infCTe.Id = L("infCTe.Id");
  CTe.infCTe.versao = 4;
  Ide(CTe.ide);
  Compl(CTe.Compl);
  Partes(CTe);
  ValoresEImpostos(CTe);
  Documentos(CTe.infCTeNorm);
  Rodoviario(CTe.infCTeNorm);
  OutrosModais(CTe.infCTeNorm);
  Fechamento(CTe.infCTeNorm);
  GruposFinais(CTe);
}
