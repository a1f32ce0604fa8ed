/*
 * Checks the TXT invoice reader by feeding it lines and files and looking at the document it
 * fills, the errors it raises and the XML that the writer makes of the result. Twin documents are
 * built in the model by the Preencher functions and also kept as TXT files; both pass through the
 * writer and must give the same XML. The smaller tests mostly build the lines in memory, read them
 * with LerTxt and inspect single fields. The import checks run apart, on lines that LerTxt has not
 * yet prepared, because LerTxt changes them in place. The time zone setting is shared, so the
 * fixture fixes it before each of its tests.
 */
#include "nfe/model/pcnNFeRTXT.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "dfe/xml/TimeZoneConf.h"
#include "nfe/model/pcnNFeW.h"
#include "nfe/model/testsupport/NFeExemplo.h"
#include "platform/TextFile.h"
#include "platform/testsupport/FusoDaMaquina.h"

namespace {

// Exact decimal from its text. A double literal such as 18.05 has no exact binary form, so
// fractional amounts are given as strings; whole numbers are assigned directly.
TDecimal D(const char* s) { return TDecimal::FromString(s); }

// The path starts at the source directory given by the build, so the tests find their files
// whatever the working directory is.
std::string Testdata(const std::string& nome) {
  return std::string(TESSALY_SOURCE_DIR) + "/nfe/model/testdata/" + nome;
}

// The document's XML as the writer gives it, with the fixed signature values the writer
// fixtures use (the TXT layout carries no signature).
std::string XmlDoEscritor(TNFe& n) {
  // These values must be set before GerarXml. Both sides of a twin get the same three, so the
  // signature cannot be the cause of a difference between them.
  n.signature.DigestValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
  n.signature.SignatureValue = "AAAA";
  n.signature.X509Certificate = "AAAA";
  TNFeW W(n);
  W.GerarXml();
  return W.Gerador.ArquivoFormatoXML;
}

// One element per line, so that a difference reads as a diff.
std::string UmElementoPorLinha(const std::string& xml) {
  std::string r;
  for (std::size_t k = 0; k < xml.size(); ++k) {
    r += xml[k];
    // Breaks only where one tag ends and the next begins at once, so text is left alone:
    // "<a><b>1</b></a>" becomes three lines, with "<b>1</b>" whole on the second. The bound on k +
    // 1 keeps the last character from looking past the end.
    if (xml[k] == '>' && k + 1 < xml.size() && xml[k + 1] == '<') r += '\n';
  }
  return r;
}

class TNFeRTXTTest : public ::testing::Test {
 protected:
  // Date-times are written with an offset, so the zone is fixed here; otherwise expectations such
  // as "-03:00" would depend on the machine and on what an earlier test left set.
  void SetUp() override { FixarFusoDosTestes(); }

  // Reads the lines as a TXT file; the lines get their "NOTA FISCAL" and A lines first.
  bool Ler(const std::vector<std::string>& registros, const std::string& versao = "4.00") {
    R.ConteudoArquivo = {"NOTA FISCAL|1", "A|" + versao + "|NFe" + std::string(44, '1')};
    for (const auto& r : registros) R.ConteudoArquivo.push_back(r);
    return R.LerTxt();
  }

  // Declared before the reader because members are constructed in this order and the reader is
  // bound to the document by reference.
  TNFe NFe;
  TNFeRTXT R{NFe};
};

// ---------------------------------------------------------------------------------------------
// Twins of the writer's documents: the same invoice built in the model and written by hand as
// TXT from the layout must give the same XML.

void PreencherDocumento400(TNFe& n) {
  n.infNFe.SetVersao(4.0);
  TIde& Ide = n.Ide;
  PreencherIdeExemplo(Ide);
  Ide.idDest = TpcnDestinoOperacao::doInterestadual;
  // Each New() below makes a separate reference entry and fills just one kind of it: an access
  // key, an older invoice, a rural producer's invoice and a fiscal coupon. In the TXT each is a
  // record of its own, so the order here must be the order of the records in the file.
  Ide.NFref.New().refNFe = "35191112345678000195550010000001231234567890";
  TRefNF& nf = Ide.NFref.New().RefNF;
  nf.cUF = 35;
  nf.AAMM = "1912";
  nf.CNPJ = "12345678000195";
  nf.modelo = 1;
  nf.serie = 2;
  nf.nNF = 345;
  TRefNFP& nfp = Ide.NFref.New().RefNFP;
  nfp.cUF = 35;
  nfp.AAMM = "1911";
  nfp.IE = "123456789110";
  nfp.modelo = "04";
  nfp.serie = 1;
  nfp.nNF = 77;
  nfp.CNPJCPF = "11144477735";
  TRefECF& ecf = Ide.NFref.New().RefECF;
  ecf.modelo = TpcnECFModRef::ECFModRef2D;
  ecf.nECF = "001";
  ecf.nCOO = "000123";

  TEmit& Emit = n.Emit;
  Emit.CNPJCPF = "12345678000195";
  Emit.xNome = "EMPRESA TESTE LTDA";
  Emit.xFant = "TESTE";
  Emit.EnderEmit.xLgr = "RUA DAS FLORES";
  Emit.EnderEmit.nro = "100";
  Emit.EnderEmit.xBairro = "CENTRO";
  Emit.EnderEmit.cMun = 3550308;
  Emit.EnderEmit.xMun = "Sao Paulo";
  Emit.EnderEmit.UF = "SP";
  // The postcode is an integer, so a leading zero is not held: 01001000 is 1001000 in the model.
  Emit.EnderEmit.CEP = 1001000;
  Emit.EnderEmit.cPais = 1058;
  Emit.EnderEmit.xPais = "BRASIL";
  Emit.EnderEmit.fone = "1133334444";
  Emit.IE = "123456789110";
  Emit.CRT = TpcnCRT::crtRegimeNormal;

  TDest& Dest = n.Dest;
  Dest.CNPJCPF = "11144477735";
  Dest.xNome = "FULANO DE TAL";
  Dest.Email = "fulano@teste.com.br";
  Dest.EnderDest.xLgr = "AV BRASIL";
  Dest.EnderDest.nro = "1";
  Dest.EnderDest.xCpl = "APTO 2";
  Dest.EnderDest.xBairro = "JARDIM";
  Dest.EnderDest.cMun = 3304557;
  Dest.EnderDest.xMun = "Rio de Janeiro";
  Dest.EnderDest.UF = "RJ";
  Dest.EnderDest.CEP = 20000000;
  Dest.EnderDest.cPais = 1058;
  Dest.EnderDest.xPais = "BRASIL";
  Dest.EnderDest.fone = "2122223333";
  Dest.indIEDest = TpcnindIEDest::inNaoContribuinte;

  TRetirada& Ret = n.Retirada;
  Ret.CNPJCPF = "12345678000195";
  Ret.xNome = "DEPOSITO CENTRAL";
  Ret.xLgr = "RUA DO DEPOSITO";
  Ret.nro = "10";
  Ret.xBairro = "CENTRO";
  Ret.cMun = 3550308;
  Ret.xMun = "Sao Paulo";
  Ret.UF = "SP";
  Ret.CEP = 1002000;
  Ret.cPais = 1058;
  Ret.xPais = "BRASIL";
  TEntrega& Ent = n.Entrega;
  Ent.CNPJCPF = "11144477735";
  Ent.xLgr = "RUA DA ENTREGA";
  Ent.nro = "20";
  Ent.xBairro = "CENTRO";
  Ent.cMun = 3304557;
  Ent.xMun = "Rio de Janeiro";
  Ent.UF = "RJ";
  Ent.CEP = 20001000;
  Ent.cPais = 1058;
  Ent.xPais = "BRASIL";
  n.autXML.New().CNPJCPF = "99999999000191";
  n.autXML.New().CNPJCPF = "11144477735";

  TDetCollectionItem& d1 = n.Det.New();
  // The entity is part of the text. The reader decodes nothing, so the model must hold these same
  // characters for the twins to agree.
  d1.infAdProd = "Produto &amp; brinde";
  TProd& p = d1.Prod;
  p.nItem = 1;
  p.cProd = "001";
  p.cEAN = "SEM GTIN";
  p.xProd = "CAMISETA";
  p.NCM = "61091000";
  p.CFOP = "5102";
  p.uCom = "UN";
  p.qCom = 2;
  // Given as text to stay exact: 2 × 50.125 = 100.25, the product's value below.
  p.vUnCom = D("50.125");
  p.vProd = D("100.25");
  p.cEANTrib = "SEM GTIN";
  p.uTrib = "UN";
  p.qTrib = 2;
  p.vUnTrib = D("50.125");
  p.IndTot = TpcnIndicadorTotal::itSomaTotalNFe;
  p.xPed = "PED1";
  p.nItemPed = "1";
  p.NVE.New().NVE = "AA0001";
  p.CEST = "2806300";
  TRastroCollectionItem& ra = p.rastro.New();
  ra.nLote = "LOTE1";
  ra.qLote = 2;
  ra.dFab = TDateTime::EncodeDate(2020, 1, 1);
  ra.dVal = TDateTime::EncodeDate(2022, 1, 1);
  TarmaCollectionItem& arma = p.arma.New();
  arma.tpArma = TpcnTipoArma::taUsoPermitido;
  // Serial and barrel hold letters and leading zeros, which a passage through a number would lose
  // or refuse.
  arma.nSerie = "0075A";
  arma.nCano = "00C99";
  arma.descr = "ARMA DE TESTE";
  d1.Imposto.vTotTrib = 10;
  TICMS& i1 = d1.Imposto.ICMS;
  i1.CST = TpcnCSTIcms::cst00;
  i1.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
  i1.vBC = D("100.25");
  i1.pICMS = 18;
  // 18% of 100.25 is 18.045, held as 18.05. The model takes the amounts as given, so the same
  // rounded figure must stand in the TXT twin.
  i1.vICMS = D("18.05");
  TIPI& ipi = d1.Imposto.IPI;
  ipi.cEnq = "999";
  ipi.CST = TpcnCstIpi::ipi50;
  ipi.vBC = 100;
  ipi.pIPI = 5;
  ipi.vIPI = 5;
  d1.Imposto.PIS.CST = TpcnCstPis::pis01;
  d1.Imposto.PIS.vBC = D("100.25");
  d1.Imposto.PIS.pPIS = D("1.65");
  d1.Imposto.PIS.vPIS = D("1.65");
  d1.Imposto.COFINS.CST = TpcnCstCofins::cof01;
  d1.Imposto.COFINS.vBC = D("100.25");
  d1.Imposto.COFINS.pCOFINS = D("7.6");
  // 7.6% of 100.25 is 7.619, held as 7.62.
  d1.Imposto.COFINS.vCOFINS = D("7.62");

  // The first item is complete before this one is made, so nothing here relies on a reference to
  // an item staying good after another New().
  TDetCollectionItem& d2 = n.Det.New();
  TProd& q = d2.Prod;
  q.nItem = 2;
  q.cProd = "002";
  q.cEAN = "SEM GTIN";
  q.xProd = "GASOLINA";
  q.NCM = "27101259";
  q.CFOP = "5656";
  q.uCom = "L";
  q.qCom = 10;
  q.vUnCom = 5;
  q.vProd = 50;
  q.cEANTrib = "SEM GTIN";
  q.uTrib = "L";
  q.qTrib = 10;
  q.vUnTrib = 5;
  q.IndTot = TpcnIndicadorTotal::itSomaTotalNFe;
  q.comb.cProdANP = 320102001;
  q.comb.descANP = "GASOLINA C COMUM";
  q.comb.UFcons = "SP";
  q.comb.CIDE.qBCProd = 10;
  q.comb.CIDE.vAliqProd = D("0.1");
  q.comb.CIDE.vCIDE = 1;
  q.comb.encerrante.nBico = 1;
  q.comb.encerrante.nBomba = 2;
  q.comb.encerrante.nTanque = 3;
  // The pump's counter runs from 100 to 110, which is the 10 litres sold in qCom.
  q.comb.encerrante.vEncIni = 100;
  q.comb.encerrante.vEncFin = 110;
  TICMS& i2 = d2.Imposto.ICMS;
  i2.CST = TpcnCSTIcms::cst10;
  i2.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
  i2.vBC = 50;
  i2.pICMS = 18;
  i2.vICMS = 9;
  i2.modBCST = TpcnDeterminacaoBaseIcmsST::dbisMargemValorAgregado;
  i2.pMVAST = 40;
  // The figures follow from each other: a 40% margin on 50 gives the base 70, 18% of it is 12.60,
  // and less the item's own 9.00 leaves the 3.60 of vICMSST.
  i2.vBCST = 70;
  i2.pICMSST = 18;
  i2.vICMSST = D("3.6");
  TICMSUFDest& uf = d2.Imposto.ICMSUFDest;
  uf.vBCUFDest = 50;
  uf.vBCFCPUFDest = 50;
  uf.pFCPUFDest = 2;
  uf.pICMSUFDest = 18;
  uf.pICMSInter = 12;
  // The whole rate difference goes to the destination state: 18% − 12% = 6% of 50, or 3.00, and
  // the poverty fund's 2% of 50 is 1.00.
  uf.pICMSInterPart = 100;
  uf.vFCPUFDest = 1;
  uf.vICMSUFDest = 3;
  d2.Imposto.IPI.CST = TpcnCstIpi::ipi53;
  d2.Imposto.PIS.CST = TpcnCstPis::pis07;
  d2.Imposto.COFINS.CST = TpcnCstCofins::cof07;

  TICMSTot& t = n.Total.ICMSTot;
  t.vBC = D("150.25");
  t.vICMS = D("27.05");
  t.vBCST = 70;
  t.vST = D("3.6");
  t.vProd = D("150.25");
  t.vIPI = 5;
  t.vPIS = D("1.65");
  t.vCOFINS = D("7.62");
  // 150.25 of products + 5.00 of IPI + 3.60 of ST = 158.85. A change to an item's amounts has to
  // be carried into this group and into the TXT twin by hand, since nothing here adds them up.
  t.vNF = D("158.85");
  t.vTotTrib = 10;
  t.vFCPUFDest = 1;
  t.vICMSUFDest = 3;

  TTransp& tr = n.Transp;
  tr.modFrete = TpcnModalidadeFrete::mfContaEmitente;
  tr.Transporta.CNPJCPF = "12345678000195";
  tr.Transporta.xNome = "TRANSPORTADORA X";
  tr.Transporta.IE = "123456789110";
  tr.Transporta.xEnder = "RUA Y 1";
  tr.Transporta.xMun = "Sao Paulo";
  tr.Transporta.UF = "SP";
  tr.veicTransp.placa = "ABC1234";
  tr.veicTransp.UF = "SP";
  TreboqueCollectionItem& rb = tr.Reboque.New();
  rb.placa = "XYZ9876";
  rb.UF = "SP";
  TVolCollectionItem& vol = tr.Vol.New();
  vol.qVol = 1;
  vol.esp = "CAIXA";
  vol.marca = "MARCA";
  vol.nVol = "1";
  vol.pesoL = D("2.5");
  vol.pesoB = 3;
  vol.Lacres.New().nLacre = "LACRE1";
  vol.Lacres.New().nLacre = "LACRE2";

  n.Cobr.Fat.nFat = "FAT1";
  n.Cobr.Fat.vOrig = D("158.85");
  n.Cobr.Fat.vLiq = D("158.85");
  TDupCollectionItem& dup = n.Cobr.Dup.New();
  dup.nDup = "001";
  dup.dVenc = TDateTime::EncodeDate(2020, 2, 15);
  dup.vDup = D("158.85");

  TpagCollectionItem& pag = n.pag.New();
  pag.indPag = TpcnIndicadorPagamento::ipVista;
  pag.tPag = TpcnFormaPagamento::fpCartaoCredito;
  // The card pays 168.85 and vTroco below gives 10.00 back, which leaves the invoice's 158.85.
  pag.vPag = D("168.85");
  pag.tpIntegra = TtpIntegra::tiPagIntegrado;
  pag.CNPJ = "12345678000195";
  pag.tBand = TpcnBandeiraCartao::bcVisa;
  pag.cAut = "AUT123";
  n.pag.vTroco = 10;

  n.InfAdic.infAdFisco = "FISCO";
  n.InfAdic.infCpl = "Complemento do contribuinte";
  TobsContCollectionItem& oc = n.InfAdic.obsCont.New();
  oc.xCampo = "CAMPO1";
  oc.xTexto = "Texto 1";
  TobsFiscoCollectionItem& of = n.InfAdic.obsFisco.New();
  of.xCampo = "CAMPO2";
  of.xTexto = "Texto 2";
  TprocRefCollectionItem& pr = n.InfAdic.procRef.New();
  pr.nProc = "123";
  pr.indProc = TpcnIndicadorProcesso::ipSEFAZ;
  n.exporta.UFSaidaPais = "SP";
  n.exporta.xLocExporta = "SANTOS";
  n.compra.xNEmp = "EMP1";
  n.compra.xPed = "PED1";
  n.compra.xCont = "CONT1";
  n.infRespTec.CNPJ = "12345678000195";
  n.infRespTec.xContato = "FULANO";
  n.infRespTec.email = "fulano@teste.com.br";
  n.infRespTec.fone = "11999999999";
}

// The writer's documents of the older layouts (its golden files): the frame, a simple item, a good
// with ST passed on to the destination state, a service and the old product groups.
void PreencherDocumentoEscritor(TNFe& n, double versao) {
  PreencherVendaUmItem(n, versao);
  PreencherItensAntigos(n);
}

void PreencherDocumento310(TNFe& n) {
  PreencherDocumentoEscritor(n, 3.1);
  // Index 2 is the third item, so the base document has to be built first and must hold at least
  // three items; on a list still empty the index would raise EListError.
  n.Det[2].Imposto.ISSQN.cListServ = "14.01";
  n.Ide.indPag = TpcnIndicadorPagamento::ipPrazo;
}

void PreencherDocumento200(TNFe& n) {
  PreencherDocumentoEscritor(n, 2.0);
  // A date without a time of day. This and the vehicle below change what the call above built, so
  // they have to come after it: Det[0] exists only from then on.
  n.Ide.dEmi = TDateTime::EncodeDate(2010, 3, 1);
  TveicProd& v = n.Det[0].Prod.veicProd;
  v.chassi = "9BWZZZ377VT004251";
  v.cCor = "1";
  v.xCor = "BRANCO";
  v.pot = "100";
  v.Cilin = "1600";
  v.tpComb = "16";
  v.CMT = "1500";
  v.anoMod = 2010;
  v.anoFab = 2009;
  v.tpVeic = 6;
  v.espVeic = 1;
  v.cCorDENATRAN = "16";
  v.lota = 5;
}

// A 4.00 invoice of the simplified regime: tax-office issue, import and export details, a
// vehicle, a medicine, the other item taxes, retained taxes, an independent carrier and cane.
void PreencherDocumentoSimples400(TNFe& n) {
  n.infNFe.SetVersao(4.0);
  TIde& Ide = n.Ide;
  Ide.cUF = 35;
  Ide.cNF = 11223344;
  Ide.natOp = "VENDA SIMPLES";
  Ide.modelo = 55;
  Ide.serie = 2;
  Ide.nNF = 20;
  Ide.dEmi = TDateTime::EncodeDateTime(2021, 6, 1, 8, 0, 0);
  Ide.dSaiEnt = TDateTime::EncodeDateTime(2021, 6, 1, 9, 0, 0);
  Ide.tpNF = TpcnTipoNFe::tnSaida;
  Ide.cMunFG = 3550308;
  Ide.tpImp = TpcnTipoImpressao::tiRetrato;
  Ide.indPres = TpcnPresencaComprador::pcOutros;
  Ide.verProc = "Tessaly 1.0";

  TEmit& Emit = n.Emit;
  Emit.CNPJCPF = "12345678000195";
  Emit.xNome = "EMPRESA SIMPLES ME";
  Emit.EnderEmit.xLgr = "RUA DAS FLORES";
  Emit.EnderEmit.nro = "100";
  Emit.EnderEmit.xBairro = "CENTRO";
  Emit.EnderEmit.cMun = 3550308;
  Emit.EnderEmit.xMun = "Sao Paulo";
  Emit.EnderEmit.UF = "SP";
  Emit.EnderEmit.CEP = 1001000;
  Emit.IE = "123456789110";
  Emit.CRT = TpcnCRT::crtSimplesNacional;

  TAvulsa& Av = n.Avulsa;
  Av.CNPJ = "12345678000195";
  Av.xOrgao = "SEFAZ SP";
  Av.matr = "123";
  Av.xAgente = "AGENTE";
  Av.fone = "1133334444";
  Av.UF = "SP";
  Av.nDAR = "123456";
  Av.dEmi = TDateTime::EncodeDate(2021, 6, 1);
  Av.vDAR = 10;
  Av.repEmi = "REP";
  Av.dPag = TDateTime::EncodeDate(2021, 6, 1);

  TDest& Dest = n.Dest;
  Dest.CNPJCPF = "99999999000191";
  Dest.xNome = "COMPRADORA LTDA";
  Dest.indIEDest = TpcnindIEDest::inContribuinte;
  Dest.IE = "110042490114";
  Dest.EnderDest.xLgr = "AV PAULISTA";
  Dest.EnderDest.nro = "1000";
  Dest.EnderDest.xBairro = "BELA VISTA";
  Dest.EnderDest.cMun = 3550308;
  Dest.EnderDest.xMun = "Sao Paulo";
  Dest.EnderDest.UF = "SP";
  Dest.EnderDest.CEP = 1310100;

  // Adds an item with the fields common to the three products and returns it by reference, so that
  // the caller goes on filling the same entry. The value v is passed in and not worked out from q
  // × vUn; the unit, quantity and price serve both the commercial and the taxable fields.
  auto Produto = [&](const char* cProd, const char* xProd, const char* NCM, const char* CFOP,
                     const char* u, TDecimal q, TDecimal vUn, TDecimal v) -> TDetCollectionItem& {
    TDetCollectionItem& d = n.Det.New();
    TProd& p = d.Prod;
    // Count() already includes the item just made, so the numbers run from 1 as the H records of
    // the TXT do.
    p.nItem = n.Det.Count();
    p.cProd = cProd;
    p.cEAN = "SEM GTIN";
    p.xProd = xProd;
    p.NCM = NCM;
    p.CFOP = CFOP;
    p.uCom = u;
    p.qCom = q;
    p.vUnCom = vUn;
    p.vProd = v;
    p.cEANTrib = "SEM GTIN";
    p.uTrib = u;
    p.qTrib = q;
    p.vUnTrib = vUn;
    p.IndTot = TpcnIndicadorTotal::itSomaTotalNFe;
    return d;
  };

  TDetCollectionItem& d1 =
      Produto("IMP1", "MAQUINA IMPORTADA", "84713012", "5102", "UN", 1, 1000, 1000);
  TDICollectionItem& di = d1.Prod.DI.New();
  di.nDi = "DI2100001";
  di.dDi = TDateTime::EncodeDate(2021, 5, 20);
  di.xLocDesemb = "SANTOS";
  di.UFDesemb = "SP";
  di.dDesemb = TDateTime::EncodeDate(2021, 5, 25);
  di.tpViaTransp = TpcnTipoViaTransp::tvMaritima;
  di.vAFRMM = 10;
  di.tpIntermedio = TpcnTipoIntermedio::tiContaOrdem;
  di.CNPJ = "11222333000181";
  di.UFTerceiro = "SP";
  di.cExportador = "EXP01";
  TAdiCollectionItem& adi = di.adi.New();
  adi.nAdicao = 1;
  adi.nSeqAdi = 1;
  adi.cFabricante = "FAB01";
  adi.nDraw = "20210001";
  TdetExportCollectionItem& ex = d1.Prod.detExport.New();
  ex.nDraw = "20210002";
  ex.nRE = "123456789012";
  ex.chNFe = "35210612345678000195550020000000191112233441";
  ex.qExport = 1;
  TICMS& i1 = d1.Imposto.ICMS;
  i1.CST = TpcnCSTIcms::cst00;
  i1.CSOSN = TpcnCSOSNIcms::csosn101;
  i1.pCredSN = D("2.5");
  // 2.5% of the item's 1000 gives a credit of 25.
  i1.vCredICMSSN = 25;
  TII& ii = d1.Imposto.II;
  ii.vBc = 1000;
  ii.vDespAdu = 50;
  ii.vII = 100;
  ii.vIOF = 10;
  d1.Imposto.PIS.CST = TpcnCstPis::pis03;
  // Taxed by quantity: 1 unit at 1.50 gives 1.50, with no base or percentage. The second item uses
  // base and percentage instead, so the document goes through both forms.
  d1.Imposto.PIS.qBCProd = 1;
  d1.Imposto.PIS.vAliqProd = D("1.5");
  d1.Imposto.PIS.vPIS = D("1.5");
  d1.Imposto.COFINS.CST = TpcnCstCofins::cof03;
  d1.Imposto.COFINS.qBCProd = 1;
  d1.Imposto.COFINS.vAliqProd = 7;
  d1.Imposto.COFINS.vCOFINS = 7;

  TDetCollectionItem& d2 = Produto("VEIC1", "AUTOMOVEL", "87032310", "5102", "UN", 1, 50000, 50000);
  TveicProd& v = d2.Prod.veicProd;
  v.tpOP = TpcnTipoOperacao::toVendaConcessionaria;
  v.chassi = "9BWZZZ377VT004251";
  v.cCor = "1";
  v.xCor = "BRANCO";
  v.pot = "100";
  v.Cilin = "1600";
  v.pesoL = "1000";
  v.pesoB = "1200";
  v.nSerie = "SERIE1";
  v.tpComb = "16";
  v.nMotor = "MOTOR1";
  v.CMT = "1500";
  v.dist = "2500";
  v.anoMod = 2021;
  v.anoFab = 2021;
  v.tpPint = "M";
  v.tpVeic = 6;
  v.espVeic = 1;
  v.VIN = "N";
  v.condVeic = TpcnCondicaoVeiculo::cvAcabado;
  v.cMod = "123456";
  v.cCorDENATRAN = "16";
  v.lota = 5;
  v.tpRest = 0;
  TICMS& i2 = d2.Imposto.ICMS;
  i2.CST = TpcnCSTIcms::cst00;
  i2.CSOSN = TpcnCSOSNIcms::csosn102;
  TIPI& ipi = d2.Imposto.IPI;
  ipi.cEnq = "999";
  ipi.CST = TpcnCstIpi::ipi50;
  ipi.qUnid = 1;
  ipi.vUnid = 10;
  ipi.vIPI = 10;
  TPIS& pis = d2.Imposto.PIS;
  pis.CST = TpcnCstPis::pis99;
  pis.vBC = 100;
  pis.pPIS = 5;
  pis.vPIS = 5;
  TPISST& pisst = d2.Imposto.PISST;
  pisst.vBc = 100;
  pisst.pPis = 1;
  pisst.vPIS = 1;
  TCOFINS& cof = d2.Imposto.COFINS;
  cof.CST = TpcnCstCofins::cof99;
  cof.vBC = 100;
  cof.pCOFINS = 7;
  cof.vCOFINS = 7;
  TCOFINSST& cofst = d2.Imposto.COFINSST;
  cofst.vBC = 100;
  cofst.pCOFINS = 2;
  cofst.vCOFINS = 2;
  d2.pDevol = 50;
  d2.vIPIDevol = 5;

  TDetCollectionItem& d3 = Produto("MED1", "REMEDIO", "30049099", "5405", "CX", 3, 10, 30);
  TmedCollectionItem& med = d3.Prod.med.New();
  med.cProdANVISA = "1234567890123";
  med.xMotivoIsencao = "ISENTO POR LEI";
  med.vPMC = D("35.9");
  TICMS& i3 = d3.Imposto.ICMS;
  i3.CST = TpcnCSTIcms::cst00;
  i3.CSOSN = TpcnCSOSNIcms::csosn500;
  i3.vBCSTRet = 20;
  i3.pST = 18;
  i3.vICMSSubstituto = D("3.6");
  // The tax withheld earlier is 18% of the base 20, or 3.60, and the fund's part below is 2% of
  // 20, or 0.40. That 0.40 is repeated in the totals.
  i3.vICMSSTRet = D("3.6");
  i3.vBCFCPSTRet = 20;
  i3.pFCPSTRet = 2;
  i3.vFCPSTRet = D("0.4");
  d3.Imposto.PIS.CST = TpcnCstPis::pis07;
  d3.Imposto.COFINS.CST = TpcnCstCofins::cof07;

  TICMSTot& t = n.Total.ICMSTot;
  t.vFCPSTRet = D("0.4");
  // 1000 + 50000 + 30 from the three items. PIS below is 1.50 + 5.00 = 6.50 and COFINS is 7 + 7 =
  // 14, both without the separate ST amounts.
  t.vProd = 51030;
  t.vII = 100;
  t.vIPI = 10;
  t.vIPIDevol = 5;
  t.vPIS = D("6.5");
  t.vCOFINS = 14;
  t.vNF = 51150;
  TretTrib& rt = n.Total.retTrib;
  rt.vRetPIS = 1;
  rt.vRetCOFINS = 2;
  rt.vRetCSLL = 3;
  rt.vBCIRRF = 4;
  rt.vIRRF = 5;
  rt.vBCRetPrev = 6;
  rt.vRetPrev = 7;

  TTransp& tr = n.Transp;
  tr.modFrete = TpcnModalidadeFrete::mfContaDestinatario;
  tr.Transporta.CNPJCPF = "11144477735";
  tr.Transporta.xNome = "TRANSPORTADOR AUTONOMO";
  tr.Transporta.xEnder = "RUA Z";
  tr.Transporta.xMun = "Campinas";
  tr.Transporta.UF = "SP";
  tr.retTransp.vServ = 100;
  tr.retTransp.vBCRet = 100;
  tr.retTransp.pICMSRet = 12;
  // 12% of the 100 in vBCRet.
  tr.retTransp.vICMSRet = 12;
  tr.retTransp.CFOP = "5353";
  tr.retTransp.cMunFG = 3509502;
  tr.vagao = "VAGAO1";
  TVolCollectionItem& vol = tr.Vol.New();
  vol.qVol = 3;
  vol.esp = "VOLUME";
  vol.pesoL = 100;
  vol.pesoB = 120;

  TDupCollectionItem& dup = n.Cobr.Dup.New();
  dup.nDup = "001";
  dup.dVenc = TDateTime::EncodeDate(2021, 7, 1);
  dup.vDup = 51150;
  TpagCollectionItem& pag = n.pag.New();
  pag.indPag = TpcnIndicadorPagamento::ipPrazo;
  pag.tPag = TpcnFormaPagamento::fpDinheiro;
  pag.vPag = 51150;

  n.InfAdic.infCpl = "Informacoes complementares";
  TCana& cana = n.cana;
  cana.safra = "2020/2021";
  cana.ref = "06/2021";
  // The two days below deliver 10 + 90 = 100 this month, which with the earlier 200 gives the 300
  // of qTotGer. In money, 1000 less the deduction of 100 leaves 900.
  cana.qTotMes = 100;
  cana.qTotAnt = 200;
  cana.qTotGer = 300;
  cana.vFor = 1000;
  cana.vTotDed = 100;
  cana.vLiqFor = 900;
  TForDiaCollectionItem& f1 = cana.fordia.New();
  f1.dia = 1;
  f1.qtde = 10;
  TForDiaCollectionItem& f2 = cana.fordia.New();
  f2.dia = 2;
  f2.qtde = 90;
  TDeducCollectionItem& ded = cana.deduc.New();
  ded.xDed = "TAXA";
  ded.vDed = 100;
  n.infRespTec.CNPJ = "12345678000195";
  n.infRespTec.xContato = "FULANO";
  n.infRespTec.email = "fulano@teste.com.br";
  n.infRespTec.fone = "11999999999";
}

// One document in both forms. The two pointers at the end may be null, and the test then leaves
// out that comparison: the 4.00 documents have no golden file and the 2.00 one has no schema.
struct TGemeo {
  const char* nome;
  const char* arquivo;
  std::function<void(TNFe&)> preencher;
  const char* golden;   // the writer's own file of the document, where it keeps one
  const char* esquema;  // the official schema of the layout, where there is one here
};

std::string LerArquivo(const std::string& caminho) {
  // Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives an
  // empty text, which then shows up as a difference in the comparison.
  std::ifstream f(caminho, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Checks the reader through the writer's eyes: a field put in the wrong place, or not read at all,
// shows as a different line of XML. A field that the writer leaves out of the XML for a given
// version would not be noticed here.
TEST_F(TNFeRTXTTest, GemeosTXTDosDocumentosDoEscritorDaoOMesmoXML) {
  const TGemeo gemeos[] = {
      {"leiaute 4.00 completo", "nfe_v4.00.txt", PreencherDocumento400, nullptr, "nfe_v4.00.xsd"},
      {"leiaute 4.00 do Simples com avulsa, importacao, veiculo e cana", "nfe_v4.00_simples.txt",
       PreencherDocumentoSimples400, nullptr, "nfe_v4.00.xsd"},
      {"leiaute 3.10 com ST repassada, servico e grupos antigos", "nfe_v3.10.txt",
       PreencherDocumento310, "nfe_v3.10.xml", "nfe_v3.10.xsd"},
      {"leiaute 2.00 com veiculo", "nfe_v2.00.txt", PreencherDocumento200, "nfe_v2.00.xml",
       nullptr},
  };
  for (const auto& g : gemeos) {
    SCOPED_TRACE(g.nome);
    // Fresh documents for each twin, because reading adds to the lists of the document and does
    // not start by emptying them.
    TNFe Esperado;
    g.preencher(Esperado);
    const std::string xmlEsperado = XmlDoEscritor(Esperado);

    TNFe Lido;
    TNFeRTXT Leitor(Lido);
    ASSERT_TRUE(Leitor.CarregarArquivo(Testdata(g.arquivo)));
    ASSERT_TRUE(Leitor.LerTxt());
    const std::string xmlLido = XmlDoEscritor(Lido);
    // Expected and read go through the same writer. A fault of the writer itself would be equal on
    // both sides, which is why the schema and the golden file are consulted as well.
    EXPECT_EQ(UmElementoPorLinha(xmlLido), UmElementoPorLinha(xmlEsperado));
    if (g.esquema) {
      EXPECT_EQ(ValidarNoEsquemaNFe(xmlLido, g.esquema), "");
    }
    if (g.golden) {
      // The golden file keeps one element to a line and ends with a line break, which the rebuilt
      // text lacks.
      EXPECT_EQ(UmElementoPorLinha(xmlLido) + "\n", LerArquivo(Testdata(g.golden)));
    }
  }
}

TEST_F(TNFeRTXTTest, EscritorMontaOGemeoTXTSoQuandoPedido) {
  TNFe n;
  PreencherDocumento400(n);
  TNFeW W(n);
  W.GerarXml();
  // Without the option the TXT stays empty. The same writer then runs again with it, so the second
  // run must not depend on a fresh object.
  EXPECT_EQ(W.Gerador.ArquivoFormatoTXT, "");

  W.Opcoes.GerarTXTSimultaneamente = true;
  W.GerarXml();
  std::vector<std::string> linhas;
  // Empty lines are dropped so that the indices below count records only.
  for (auto& l : DividirLinhas(W.Gerador.ArquivoFormatoTXT))
    if (!l.empty()) linhas.push_back(l);
  ASSERT_GE(linhas.size(), 3u);
  // The writer's TXT starts at the A record, with no "NOTA FISCAL" line. The key is made of the
  // document's fields: 35, 2001 (year and month), 12345678000195, 55, 001, 000000001, 1, 87654321
  // and the check digit 5.
  EXPECT_EQ(linhas[0], "A|4.00|NFe35200112345678000195550010000000011876543215");
  // Empty fields keep their bars, since the reader finds a field by its position. The gap after
  // the issue moment is the exit moment that the document does not give, and the 2 two fields
  // later is the interstate destination.
  EXPECT_EQ(linhas[1],
            "B|35|87654321|VENDA DE MERCADORIA|55|1|1|2020-01-15T10:30:00-03:00||1|2|3550308|1|1|5"
            "|1|1|1|1||0|Tessaly 1.0||");
  EXPECT_EQ(linhas[2], "C|EMPRESA TESTE LTDA|TESTE|123456789110||||3");
}

// The offset of a date-time in the TXT stays with it: written in the XML as read, whatever the
// settings and the machine's zone.
TEST_F(TNFeRTXTTest, DataHoraGuardaOFusoLido) {
  // The machine is put in UTC, away from the -03:00 of the text, so an offset taken from the
  // machine would show as +00:00.
  teste::TFusoDaMaquina fuso("UTC0");
  TNFe n;
  PreencherDocumento400(n);
  TNFeW W(n);
  W.Opcoes.GerarTXTSimultaneamente = true;
  W.GerarXml();
  R.ConteudoArquivo.clear();
  for (auto& l : DividirLinhas(W.Gerador.ArquivoFormatoTXT))
    if (!l.empty()) R.ConteudoArquivo.push_back(l);
  // The writer does not give this line, and without it LerTxt would answer false.
  R.ConteudoArquivo.insert(R.ConteudoArquivo.begin(), "NOTA FISCAL|1");
  TTimeZoneConf maquina;
  maquina.SetModoDeteccao(TTimeZoneModoDeteccao::tzSistema);
  // The switch to the machine's zone comes after the TXT was written and before it is read, so the
  // -03:00 in the text comes from the tests' zone and anything filled in on reading would come
  // from UTC.
  InstanciaTimeZoneConf().Assign(maquina);
  ASSERT_TRUE(R.LerTxt());
  ASSERT_TRUE(NFe.Ide.dEmi.OffsetMinutes.has_value());
  // Minutes from UTC, negative to the west: -3 × 60.
  EXPECT_EQ(*NFe.Ide.dEmi.OffsetMinutes, -180);
  TNFeW W2(NFe);
  W2.GerarXml();
  const std::string escrito = W2.Gerador.ArquivoFormatoXML;
  const size_t a = escrito.find("<dhEmi>"), b = escrito.find("</dhEmi>");
  // A missing opening tag gives npos, which is below nothing, so the test stops here before
  // cutting the text. The 8 below is the length of "</dhEmi>".
  ASSERT_LT(a, b);
  EXPECT_EQ(escrito.substr(a, b + 8 - a), "<dhEmi>2020-01-15T10:30:00-03:00</dhEmi>");
  // Puts the shared setting back. If an assertion above ends the test early this line is not
  // reached, but SetUp sets it again before the fixture's next test.
  FixarFusoDosTestes();
}

// ---------------------------------------------------------------------------------------------
// What is a TXT NF-e: refusals answer false and leave the document as it was.

TEST_F(TNFeRTXTTest, ConteudoQueNaoEhNFeTXTRespondeFalsoSemMexerNoDocumento) {
  const std::string id = "NFe" + std::string(44, '1');
  // Shows where the line is drawn. Blanks before the first line, a missing space in it and a
  // missing count are accepted, while lower case is not. The version has to be four characters
  // long and known, and an A line too short to hold one is refused without an error.
  struct Caso {
    const char* nome;
    std::vector<std::string> linhas;
    bool aceito;
  } casos[] = {
      {"vazio", {}, false},
      {"uma linha so", {"NOTA FISCAL|1"}, false},
      {"primeira linha em minusculas", {"notafiscal|1", "A|4.00|" + id}, false},
      {"primeira linha de outro formato", {"<NFe>", "A|4.00|" + id}, false},
      {"branco antes de NOTAFISCAL|", {" NOTAFISCAL|1", "A|4.00|" + id}, true},
      {"NOTAFISCAL sem barra", {"NOTAFISCAL", "A|4.00|" + id}, true},
      {"versao de tres caracteres", {"NOTA FISCAL|1", "A|4.0|" + id}, false},
      {"versao desconhecida", {"NOTA FISCAL|1", "A|5.00|" + id}, false},
      {"linha A curta demais", {"NOTA FISCAL|1", "A|4"}, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n;
    // A mark that only a real reading replaces.
    n.Emit.xNome = "ANTES";
    TNFeRTXT r(n);
    r.ConteudoArquivo = c.linhas;
    r.ConteudoArquivo.push_back("C|DEPOIS");
    // The extra record would give the two shortest cases a second or first line and so change what
    // they test; they get their own lines back.
    if (c.linhas.size() < 2) r.ConteudoArquivo = c.linhas;
    EXPECT_EQ(r.LerTxt(), c.aceito);
    EXPECT_EQ(n.Emit.xNome, c.aceito ? "DEPOIS" : "ANTES");
    if (!c.aceito) {
      EXPECT_EQ(n.infNFe.ID, "");
    }
  }
}

TEST_F(TNFeRTXTTest, IdEVersaoDaLinhaA) {
  R.ConteudoArquivo = {"NOTA FISCAL|1", "A|3.10|NFe123|"};
  ASSERT_TRUE(R.LerTxt());
  // The identifier is all that follows the version, a closing bar included. It is not split into
  // fields or checked while reading.
  EXPECT_EQ(NFe.infNFe.ID, "NFe123|");
  EXPECT_EQ(NFe.infNFe.VersaoStr(), "versao=\"3.10\"");
  // the prepared content no longer holds the version where the A line had it
  EXPECT_FALSE(R.LerTxt());

  // An A line without a key is still read, with an empty identifier. Refusing such a key is left
  // to ConferirChave.
  TNFe n;
  TNFeRTXT r(n);
  r.ConteudoArquivo = {"NOTA FISCAL|1", "A|4.00|"};
  ASSERT_TRUE(r.LerTxt());
  EXPECT_EQ(n.infNFe.ID, "");
}

TEST_F(TNFeRTXTTest, CarregarArquivoLeWindows1252SemBOMEUTF8ComBOM) {
  const std::string ansi = testing::TempDir() + "nfe_ansi.txt";
  const std::string utf8 = testing::TempDir() + "nfe_utf8.txt";
  // In Windows-1252 these bytes are Ã, Ç and ç. As UTF-8 the text is not valid, since \xC3 calls
  // for a continuation byte and an "O" follows, and that is what makes the reader fall back. The
  // lines end in CR LF here and in LF in the other file.
  std::ofstream(ansi, std::ios::binary)
      << "NOTA FISCAL|1\r\nA|4.00|NFe1\r\nC|JO\xC3O DA CONCEI\xC7\xC3O|A\xE7o & cia\r\n";
  // If the three bytes of the mark stayed in the text, the first line would no longer begin with
  // "NOTA FISCAL" and LerTxt would answer false.
  std::ofstream(utf8, std::ios::binary) << "\xEF\xBB\xBFNOTA FISCAL|1\nA|4.00|NFe1\nC|JOÃO|Aço\n";
  for (const auto& [arquivo, nome, fantasia] :
       {std::tuple{ansi, "JOÃO DA CONCEIÇÃO", "Aço & cia"}, std::tuple{utf8, "JOÃO", "Aço"}}) {
    SCOPED_TRACE(arquivo);
    TNFe n;
    TNFeRTXT r(n);
    ASSERT_TRUE(r.CarregarArquivo(arquivo));
    ASSERT_TRUE(r.LerTxt());
    EXPECT_EQ(n.Emit.xNome, nome);
    EXPECT_EQ(n.Emit.xFant, fantasia);
    std::remove(arquivo.c_str());
  }
  // A missing file is an answer and not an error, unlike a file that exists but cannot be read.
  EXPECT_FALSE(R.CarregarArquivo(testing::TempDir() + "nao_existe.txt"));
  EXPECT_TRUE(R.ConteudoArquivo.empty());
}

// ---------------------------------------------------------------------------------------------
// Fields by their type.

TEST_F(TNFeRTXTTest, CamposPorTipo) {
  ASSERT_TRUE(Ler({
      "B|35|1|VENDA|55|1|1|2019-05-10T14:30:00-03:00|",
      "BA02|  3519  ",
      "BA03|35|19 12|&amp;1",
      "C|A &amp; B| &lt;X&gt; |IE 1",
      "C05|RUA|1||BAIRRO| 0123 ||SP|-5|",
      "H|1|",
      "I|P1||||||5.102|UN|1.234,56|1,234.5678|0,5",
      "L|0|0075A|99999999999|ARMA",
  }));
  EXPECT_EQ(NFe.Ide.dEmi, TDateTime::EncodeDateTime(2019, 5, 10, 14, 30, 0));
  // An empty date field reads as the zero date-time and raises nothing, while a date that is there
  // but incomplete is an error.
  EXPECT_EQ(NFe.Ide.dSaiEnt, TDateTime());
  EXPECT_EQ(NFe.Ide.NFref[0].refNFe, "3519  ");  // leading blanks go, the rest stays
  EXPECT_EQ(NFe.Ide.NFref[1].RefNF.AAMM, "19 12");
  EXPECT_EQ(NFe.Ide.NFref[1].RefNF.CNPJ, "&amp;1");
  EXPECT_EQ(NFe.Emit.xNome, "A &amp; B");  // literal: no entity is decoded
  // This field loses the blanks on both sides, whereas refNFe above keeps the trailing ones: the
  // two are read as different kinds of text.
  EXPECT_EQ(NFe.Emit.xFant, "&lt;X&gt;");
  EXPECT_EQ(NFe.Emit.IE, "IE 1");
  EXPECT_EQ(NFe.Emit.EnderEmit.cMun, 123);  // blanks and leading zeros carry nothing
  EXPECT_EQ(NFe.Emit.EnderEmit.CEP, -5);    // the sign is kept
  // The C05 line ends before the country, yet the document holds the Brazilian code and name.
  EXPECT_EQ(NFe.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(NFe.Emit.EnderEmit.xPais, "BRASIL");
  const TProd& p = NFe.Det[0].Prod;
  // A text field, so the dot stays as it was written.
  EXPECT_EQ(p.CFOP, "5.102");
  // When both marks appear the last one is the decimal mark and the other only groups: "1.234,56"
  // and "1,234.5678" give 1234.56 and 1234.5678. A comma alone is decimal too, so "0,5" is one
  // half.
  EXPECT_EQ(p.qCom, D("1234.56"));
  EXPECT_EQ(p.vUnCom, D("1234.5678"));
  EXPECT_EQ(p.vProd, D("0.5"));
  EXPECT_EQ(p.arma[0].nSerie, "0075A");
  // Too large for a 32-bit integer; it survives because it is read as text.
  EXPECT_EQ(p.arma[0].nCano, "99999999999");
}

// An absent or unknown environment reads as production and says it was not given.
TEST_F(TNFeRTXTTest, AmbienteNaoInformadoVemMarcado) {
  const struct {
    const char* name;
    std::string tpAmb;
    TpcnTipoAmbiente ambiente;
    bool informado;
  } casos[] = {
      {"homologacao", "2", TpcnTipoAmbiente::taHomologacao, true},
      {"producao", "1", TpcnTipoAmbiente::taProducao, true},
      {"ausente", "", TpcnTipoAmbiente::taProducao, false},
      {"desconhecido", "7", TpcnTipoAmbiente::taProducao, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    // Starts from the opposite of the expected answer, since the same document serves all the
    // cases and a flag left over from the case before could otherwise pass for one that was read.
    NFe.Ide.tpAmbInformado = !c.informado;
    ASSERT_TRUE(Ler({"B|35|1|VENDA|55|1|1|2019-05-10T14:30:00-03:00||1|2|3550308|1|1|5|" + c.tpAmb +
                     "|1|1|1|0|0|X|"}));
    EXPECT_EQ(NFe.Ide.tpAmb, c.ambiente);
    EXPECT_EQ(NFe.Ide.tpAmbInformado, c.informado);
  }
}

TEST_F(TNFeRTXTTest, CampoAchadoPeloNomeInteiroNoLeiaute) {
  // A prepared layout line: "§" and the record, then each field's name closed by "¨".
  const std::string O = "§O|CNPJPROD¨|CSELO¨|QSELO¨|CENQ¨";
  // CNPJ is only the beginning of CNPJPROD. If a part of a name were enough, the first field would
  // be taken for another one.
  EXPECT_EQ(TNFeRTXT::LocalizarPosicaoTAG("CNPJ", O), 0);
  EXPECT_EQ(TNFeRTXT::LocalizarPosicaoTAG("CNPJPROD", O), 1);
  // Blanks around the name are ignored; its case is not.
  EXPECT_EQ(TNFeRTXT::LocalizarPosicaoTAG(" CENQ ", O), 4);
  EXPECT_EQ(TNFeRTXT::LocalizarPosicaoTAG("cenq", O), 0);  // the layout is upper case

  ASSERT_TRUE(Ler({"H|1|", "O|CNPJ1|SELO"}));
  // The last record read stays current after LerTxt, which lets the field routines be called on it
  // here.
  EXPECT_EQ(R.ID, "O");
  // Mixed case works in this call, unlike in LocalizarPosicaoTAG, which expects the name already
  // in upper case.
  EXPECT_EQ(R.RetornarConteudoTag("cSelo"), "SELO");
  // The 4.00 record has the four fields of the line above, so this third one is in the layout but
  // beyond the two values given.
  EXPECT_EQ(R.RetornarConteudoTag("qSelo"), "");    // past the end of the line
  EXPECT_EQ(R.RetornarConteudoTag("clEnq"), "§O");  // not in the 4.00 line: the line's start
  EXPECT_EQ(std::get<std::string>(R.LerCampo(TpcnTipoCampo::tcStr, "clEnq")), "");
  EXPECT_EQ(std::get<int>(R.LerCampo(TpcnTipoCampo::tcInt, "clEnq")), 0);
}

TEST_F(TNFeRTXTTest, CamposAusentesLeemComoVazios) {
  // Version 1.10 has a payment field after the nature of the operation and plain dates in the B
  // record. Both lines stop early, and the fields that they do not reach must read as empty
  // without an error.
  ASSERT_TRUE(
      Ler({"B|35|1|VENDA|1|55|1|1|2010-01-02|2010-01-03|||1|3550308", "W17|1.00|2.00"}, "1.10"));
  EXPECT_EQ(NFe.Ide.dEmi, TDateTime::EncodeDate(2010, 1, 2));
  EXPECT_EQ(NFe.Ide.dSaiEnt, TDateTime::EncodeDate(2010, 1, 3));
  EXPECT_EQ(NFe.Ide.hSaiEnt, TDateTime());
  EXPECT_EQ(NFe.Ide.dhCont, TDateTime());
  EXPECT_EQ(NFe.Total.ISSQNtot.vServ, D("1"));
  EXPECT_EQ(NFe.Total.ISSQNtot.vBC, D("2"));
  EXPECT_EQ(NFe.Total.ISSQNtot.dCompet, TDateTime());
}

TEST_F(TNFeRTXTTest, RegrasDosRegistros) {
  ASSERT_TRUE(Ler({
      "",
      "C02|12345678000195",
      "C02|99999999000191",
      " C|COM BRANCO NA FRENTE",
      "H|1|",
      "H|2|",
      "I|SEGUNDO",
      "O|CNPJ|SELO|3|999",
      "N10a|0|10",
      "U|1.00|2.00|3.00|3550308|1401||||||1|||||2",
      "H|3|",
      "N10b|0|60",
      "O10|1.00|2.00|",
      "x25a|VAGAO 1",
      "X25B|BALSA 1",
      "ZZ9|desconhecido",
  }));
  // The second C02 does not replace the number that the first one gave.
  EXPECT_EQ(NFe.Emit.CNPJCPF, "12345678000195");
  // A blank before the identifier makes the record unknown, so it is passed over, although a blank
  // before "NOTAFISCAL" is accepted.
  EXPECT_EQ(NFe.Emit.xNome, "");
  ASSERT_EQ(NFe.Det.Count(), 3);
  EXPECT_EQ(NFe.Det[0].Prod.nItem, 1);
  EXPECT_EQ(NFe.Det[1].Prod.nItem, 2);
  EXPECT_EQ(NFe.Det[0].Prod.cProd, "");
  EXPECT_EQ(NFe.Det[1].Prod.cProd, "SEGUNDO");
  EXPECT_EQ(NFe.Det[1].Imposto.IPI.clEnq, "");  // 4.00 has no class of framing
  EXPECT_EQ(NFe.Det[1].Imposto.IPI.cSelo, "SELO");
  EXPECT_EQ(NFe.Det[1].Imposto.IPI.CNPJProd, "CNPJ");
  EXPECT_EQ(NFe.Det[1].Imposto.IPI.qSelo, 3);
  // The code 10 means something else in this record than in the ordinary one: N10a gives the
  // shared-taxation variant, and N10b further down gives the passed-on variant of 60.
  EXPECT_EQ(NFe.Det[1].Imposto.ICMS.CST, TpcnCSTIcms::cstPart10);
  // From the 1 in field 11 of the U record; the 2 in field 16 gives the "no" of the incentive on
  // the next line. The bars between them carry the position.
  EXPECT_EQ(NFe.Det[1].Imposto.ISSQN.indISS, TpcnindISS::iiExigivel);
  EXPECT_EQ(NFe.Det[1].Imposto.ISSQN.indIncentivo, TpcnindIncentivo::iiNao);
  EXPECT_EQ(NFe.Det[2].Imposto.ICMS.CST, TpcnCSTIcms::cstRep60);
  EXPECT_EQ(NFe.Det[2].Imposto.IPI.vBC, D("1"));
  // The identifier was "x25a" in the file; identifiers are compared in upper case.
  EXPECT_EQ(NFe.Transp.vagao, "VAGAO 1");
  EXPECT_EQ(NFe.Transp.balsa, "BALSA 1");

  TNFe n;
  TNFeRTXT r(n);
  r.ConteudoArquivo = {"NOTA FISCAL|1", "A|3.10|NFe1",     "H|1|",          "O|CLASSE|CNPJ",
                       "O07|50|5.00",   "O10|100.00|5.00", "UA||2.50||1.25"};
  ASSERT_TRUE(r.LerTxt());
  // The first field of O is the class in 3.10 and the producer's CNPJ in 4.00, so the same
  // position fills a different field by version.
  EXPECT_EQ(n.Det[0].Imposto.IPI.clEnq, "CLASSE");
  EXPECT_EQ(n.Det[0].Imposto.IPI.vIPI, D("5"));  // O10 of 3.10 has no value: O07's stays
  EXPECT_EQ(n.Det[0].pDevol, D("2.5"));
  EXPECT_EQ(n.Det[0].vIPIDevol, D("1.25"));
}

// ---------------------------------------------------------------------------------------------
// Malformed files: the error of the record, and everything read before it kept.

TEST_F(TNFeRTXTTest, ArquivosMalFormados) {
  // Each case stops the reading at a known place. An integer field accepts a sign but nothing else
  // beside digits, and must fit its type; a decimal refuses the minus sign. An empty integer field
  // normally reads as 0, yet the empty municipality of X11 is an error, so a file cut off there is
  // noticed, while one cut between records reads to the end without complaint.
  struct Caso {
    const char* nome;
    std::vector<std::string> registros;
    const char* erro;  // empty: read to the end
    bool erroDeLista;
    int itens;             // items read
    const char* emitente;  // Emit.xNome afterwards
  } casos[] = {
      {"registro desconhecido passa", {"C|EMITENTE", "QQ|1|2|3", "H|1|"}, "", false, 1, "EMITENTE"},
      {"campos demais sao ignorados",
       {"C|EMITENTE|FANT|IE|IEST|IM|CNAE|3|EXTRA|MAIS", "H|1|"},
       "",
       false,
       1,
       "EMITENTE"},
      {"numero invalido",
       {"C|EMITENTE", "H|1|", "I|P1||||||5102|UN|1x2"},
       "Erro ao ler o campo qCom. Conteúdo inválido = 1x2 (registro I, linha 5)",
       false,
       1,
       "EMITENTE"},
      {"decimal negativo",
       {"C|EMITENTE", "W02|-1.5"},
       "Erro ao ler o campo vBC. Conteúdo inválido = -1.5 (registro W02, linha 4)",
       false,
       0,
       "EMITENTE"},
      {"data sem segundos",
       {"C|EMITENTE", "B|35|1|VENDA|55|1|1|2019-05-10T14:30"},
       "Erro ao ler o campo dhEmi. Conteúdo inválido = 2019-05-10T14:30 (registro B, linha 4)",
       false,
       0,
       "EMITENTE"},
      {"data e hora sem hora",
       {"C|EMITENTE", "B|35|1|VENDA|55|1|1|2019-05-10"},
       "Erro ao ler o campo dhEmi. Conteúdo inválido = 2019-05-10 (registro B, linha 4)",
       false,
       0,
       "EMITENTE"},
      {"data que nao existe",
       {"C|EMITENTE", "Y07|1|2019-02-30|1.00"},
       "Erro ao ler o campo dVenc. Conteúdo inválido = 2019-02-30 (registro Y07, linha 4)",
       false,
       0,
       "EMITENTE"},
      {"inteiro com letra",
       {"C|EMITENTE", "C05|RUA|1||BAIRRO|12a3"},
       "Erro ao ler o campo cMun. Conteúdo inválido = 12a3 (registro C05, linha 4)",
       false,
       0,
       "EMITENTE"},
      {"inteiro com ponto",
       {"C|EMITENTE", "H|1|", "I80|L|1", "X26|1.5"},
       "Erro ao ler o campo qVol. Conteúdo inválido = 1.5 (registro X26, linha 6)",
       false,
       1,
       "EMITENTE"},
      {"inteiro com letra no meio",
       {"C|EMITENTE", "H|1|", "I80|L|1", "X26|1a2"},
       "Erro ao ler o campo qVol. Conteúdo inválido = 1a2 (registro X26, linha 6)",
       false,
       1,
       "EMITENTE"},
      {"so o sinal",
       {"C|EMITENTE", "H|1|", "I80|L|1", "X26|-"},
       "Erro ao ler o campo qVol. Conteúdo inválido = - (registro X26, linha 6)",
       false,
       1,
       "EMITENTE"},
      {"inteiro grande demais",
       {"C|EMITENTE", "H|1|", "I80|L|1", "X26|99999999999"},
       "Erro ao ler o campo qVol. Conteúdo inválido = 99999999999 (registro X26, linha 6)",
       false,
       1,
       "EMITENTE"},
      {"item sem o registro H",
       {"C|EMITENTE", "I|P1"},
       "Índice da lista fora dos limites (-1) (registro I, linha 4)",
       true,
       0,
       "EMITENTE"},
      {"adicao sem declaracao de importacao",
       {"C|EMITENTE", "H|1|", "I25|1|1"},
       "Índice da lista fora dos limites (-1) (registro I25, linha 5)",
       true,
       1,
       "EMITENTE"},
      {"lacre sem volume",
       {"C|EMITENTE", "X33|L1"},
       "Índice da lista fora dos limites (-1) (registro X33, linha 4)",
       true,
       0,
       "EMITENTE"},
      {"cartao sem pagamento",
       {"C|EMITENTE", "YA04|12345678000195|01|A"},
       "Índice da lista fora dos limites (-1) (registro YA04, linha 4)",
       true,
       0,
       "EMITENTE"},
      {"arquivo truncado no municipio do transporte",
       {"C|EMITENTE", "H|1|", "X11|10.00|10.00|12.00|1.20|5353"},
       "Erro ao ler o campo cMunFG. Conteúdo inválido =  (registro X11, linha 5)",
       false,
       1,
       "EMITENTE"},
      {"arquivo truncado no meio de uma data",
       {"C|EMITENTE", "H|1|", "Y07|1|2020-0"},
       "Erro ao ler o campo dVenc. Conteúdo inválido = 2020-0 (registro Y07, linha 5)",
       false,
       1,
       "EMITENTE"},
      {"arquivo truncado entre registros",
       {"C|EMITENTE", "H|1|", "I|P1||PRODUTO"},
       "",
       false,
       1,
       "EMITENTE"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n;
    TNFeRTXT r(n);
    r.ConteudoArquivo = {"NOTA FISCAL|1", "A|4.00|NFe1"};
    for (const auto& l : c.registros) r.ConteudoArquivo.push_back(l);
    std::string erro;
    bool lista = false;
    try {
      // Evaluated only when nothing is raised. An exception of a type other than the two caught
      // below leaves the test and fails it.
      EXPECT_TRUE(r.LerTxt());
    } catch (const ENFeRTXTException& e) {
      erro = e.what();
    } catch (const EListError& e) {
      erro = e.what();
      lista = true;
    }
    // Compared whole, so the field's name, the text refused, the record and the line are all part
    // of what callers get.
    EXPECT_EQ(erro, c.erro);
    EXPECT_EQ(lista, c.erroDeLista);
    EXPECT_EQ(n.Det.Count(), c.itens);
    // The C record comes before the failing one, so its value must still be there: a failed
    // reading does not roll the document back.
    EXPECT_EQ(n.Emit.xNome, c.emitente);
    EXPECT_EQ(n.infNFe.ID, "NFe1");
  }
}

// ---------------------------------------------------------------------------------------------
// The import's checks: the header's count, the records' order, the A record's key.

std::string ErroDoArquivo(const std::vector<std::string>& linhas) {
  // Gives the message of the refusal, or an empty text when the checks pass. LerTxt is not called,
  // because the checks read the lines as they were loaded and the document is only there for the
  // reader to be bound to.
  TNFe n;
  TNFeRTXT r(n);
  r.ConteudoArquivo = linhas;
  try {
    r.ConferirArquivo();
  } catch (const ENFeRTXTException& e) {
    return e.what();
  }
  return "";
}

TEST(TNFeRTXTConferencia, TheFilesOfTheProjectPass) {
  // Real files must not be refused by the order rules. Lines that are no TXT NF-e also give an
  // empty answer, so this alone does not prove that a file was recognised.
  for (const std::string& nome :
       {Testdata("nfe_v4.00.txt"), Testdata("nfe_v4.00_simples.txt"), Testdata("nfe_v3.10.txt"),
        Testdata("nfe_v2.00.txt"),
        std::string(TESSALY_SOURCE_DIR) + "/app/nfe/testdata/importar_nfe.txt",
        std::string(TESSALY_SOURCE_DIR) + "/programs/tessalynfe/testdata/nota_erp.txt"}) {
    SCOPED_TRACE(nome);
    EXPECT_EQ(ErroDoArquivo(CarregarLinhasArquivo(nome)), "");
  }
}

TEST(TNFeRTXTConferencia, TheCountAndTheOrderOfTheRecords) {
  // The digits need not form a valid key: these checks count A records and look at their place,
  // and the key is the business of ConferirChave.
  const std::string a = "A|4.00|NFe" + std::string(44, '1');
  // The count is compared with the A records before anything is said about several notes, so "1"
  // with two notes reports the mismatch and "02" with two reports one note a file. Going back in
  // the order is accepted only inside a group: after I25 a new I18 starts another import
  // declaration and after YA04 a new YA01 starts another payment, but an H after W is refused
  // because the totals have closed the items.
  struct Caso {
    const char* nome;
    std::vector<std::string> linhas;
    std::string erro;
  } casos[] = {
      {"one note", {"NOTA FISCAL|1", a, "B|35", "C|X", "E|Y"}, ""},
      {"no count: one note", {"NOTAFISCAL", a, "B|35"}, ""},
      {"not a TXT NF-e: nothing to say", {"<NFe>", a, "C|X", "B|35"}, ""},
      {"two declared, one given",
       {"NOTA FISCAL|2", a, "B|35"},
       "o cabeçalho do arquivo (linha 1) declara 2 notas, mas o arquivo traz 1 (registros A)."},
      {"one declared, two given",
       {"NOTA FISCAL|1", a, "B|35", a, "B|35"},
       "o cabeçalho do arquivo (linha 1) declara 1 nota, mas o arquivo traz 2 (registros A)."},
      {"two declared and given",
       {"NOTA FISCAL|02", a, "B|35", a, "B|35"},
       "o arquivo traz 2 notas (registros A); a importação lê uma NF-e por arquivo TXT."},
      {"a count that is no number",
       {"NOTA FISCAL|um", a},
       "o cabeçalho do arquivo (linha 1) não traz o número de notas: \"NOTA FISCAL|um\"."},
      {"the A record not second",
       {"NOTA FISCAL|1", "B|4.00|x", a},
       "a linha 2 do arquivo não é o registro A (versão e chave da NF-e)."},
      {"the issuer after the customer",
       {"NOTA FISCAL|1", a, "B|35", "E|Y", "C|X"},
       "o registro C (linha 5) está fora da ordem do leiaute: vem depois do registro E (linha "
       "4)."},
      {"an item's record before its H",
       {"NOTA FISCAL|1", a, "B|35", "I|001"},
       "o registro I (linha 4) é de um item, mas vem antes do registro H que o abre."},
      {"a tax before the product",
       {"NOTA FISCAL|1", a, "H|1", "M|1", "I|001"},
       "o registro I (linha 5) está fora da ordem do leiaute: vem depois do registro M (linha "
       "4)."},
      {"the lists start again: items, references, volumes, payments",
       {"NOTA FISCAL|1", a,        "B|35",   "BA10|35", "BA13|1", "BA02|1", "C|X",   "H|1",
        "I|1",           "M|1",    "H|2",    "I|2",     "I18|1",  "I25|1",  "I25|2", "I18|2",
        "I25|1",         "W|",     "X|0",    "X26|1",   "X33|1",  "X33|2",  "X26|2", "YA|",
        "YA01|0",        "YA04|1", "YA01|1", "Z|",      "Z04|1",  "Z07|1",  "Z04|2"},
       ""},
      {"a list entry of another group does not go back",
       {"NOTA FISCAL|1", a, "H|1", "W|", "H|2"},
       "o registro H (linha 5) está fora da ordem do leiaute: vem depois do registro W (linha "
       "4)."},
      {"records the layout does not name are passed over",
       {"NOTA FISCAL|1", a, "B|35", "QQ|1", "C|X", "", "E|Y"},
       ""},
      {"the records of version 2.00",
       {"NOTA FISCAL|1", "A|2.00|NFe1", "B|35", "B13|1", "B14|1", "B13|2", "C|X"},
       ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(ErroDoArquivo(c.linhas), c.erro);
  }
}

TEST(TNFeRTXTConferencia, TheKeyOfTheARecordIsTheOneOfTheFields) {
  // The key reads 35, 2001, 11222333000181, 55, 001, 000000001, 1, 87654321 and the check digit 4.
  // The digit is modulo 11 with weights 2 to 9 from the right: the sum is 491, the remainder 7,
  // and 11 − 7 = 4.
  const std::string nota = "NFe35200111222333000181550010000000011876543214";
  EXPECT_EQ(TNFeRTXT::ConferirChave(nota, nota), "");
  // With number 2 the sum grows by the weight 3 to 494, the remainder is 10 and the digit is 1.
  // The key is thus valid in itself and passes the first check, and the answer names the two parts
  // that differ, the number and the digit that follows from it.
  EXPECT_EQ(TNFeRTXT::ConferirChave("NFe35200111222333000181550010000000021876543211", nota),
            "a chave de acesso do registro A (NFe35200111222333000181550010000000021876543211) "
            "não é a dos campos da nota (" +
                nota +
                "): o número (000000002 na chave, 000000001 na nota); o dígito "
                "verificador (1 na chave, 4 na nota).");
  // Refused before any part is compared: nothing at all, too few digits, a check digit of 5 where
  // 4 holds, and good digits behind another prefix.
  for (const std::string& id :
       std::vector<std::string>{"", "NFe1", "NFe35200111222333000181550010000000011876543215",
                                "CTe35200111222333000181550010000000011876543214"})
    EXPECT_EQ(TNFeRTXT::ConferirChave(id, nota),
              "o registro A não traz uma chave de acesso do leiaute (NFe e 44 dígitos com o "
              "dígito verificador): \"" +
                  id + "\".");
}

}  // namespace
