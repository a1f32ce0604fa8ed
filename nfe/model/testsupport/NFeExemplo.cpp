/*
 * Fills invoice models with fixed data for tests and checks written XML against a schema by
 * running xmllint. There are two separate starting notes: PreencherNFeExemplo, which takes its
 * identification from PreencherIdeExemplo, and PreencherVendaUmItem. PreencherItensAntigos extends
 * a note that already has an item, because it copies the first one. The amounts are typed in by
 * hand, so a change to a price has to be carried through to taxes, totals and payment.
 */
#include "nfe/model/testsupport/NFeExemplo.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "dfe/xml/TimeZoneConf.h"

// Manual mode and the offset go together, so that expected XML does not depend on the zone of the
// machine running the test.
void FixarFusoDosTestes() {
  InstanciaTimeZoneConf().SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
  InstanciaTimeZoneConf().SetTimeZoneStr("-03:00");
}

// Sets just the fields listed here; anything else in Ide keeps what the caller left there, so
// start from a fresh note when the exact output matters.
void PreencherIdeExemplo(TIde& Ide) {
  Ide.cUF = 35;
  Ide.cNF = 87654321;
  Ide.natOp = "VENDA DE MERCADORIA";
  Ide.modelo = 55;
  Ide.serie = 1;
  Ide.nNF = 1;
  Ide.dEmi = TDateTime::EncodeDateTime(2020, 1, 15, 10, 30, 0);
  Ide.tpNF = TpcnTipoNFe::tnSaida;
  Ide.cMunFG = 3550308;
  Ide.tpImp = TpcnTipoImpressao::tiRetrato;
  Ide.indFinal = TpcnConsumidorFinal::cfConsumidorFinal;
  Ide.indPres = TpcnPresencaComprador::pcPresencial;
  Ide.verProc = "Tessaly 1.0";
}

// Expects an empty note: the item and the payment are added with New(), so a second call would
// leave two items numbered 1 under totals that still say 10.
void PreencherNFeExemplo(TNFe& n) {
  n.infNFe.SetVersao(4.0);
  PreencherIdeExemplo(n.Ide);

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
  Emit.EnderEmit.CEP = 1001000;
  Emit.EnderEmit.fone = "1133334444";
  Emit.IE = "123456789110";
  // The regime decides how the item states its ICMS: a Simples Nacional issuer uses a CSOSN, as
  // below, and a normal-regime issuer a CST, as in PreencherVendaUmItem. Change both together.
  Emit.CRT = TpcnCRT::crtSimplesNacional;

  TDest& Dest = n.Dest;
  Dest.CNPJCPF = "11144477735";
  Dest.xNome = "FULANO DE TAL";
  Dest.EnderDest.xLgr = "AV BRASIL";
  Dest.EnderDest.nro = "1";
  Dest.EnderDest.xBairro = "JARDIM";
  Dest.EnderDest.cMun = 3304557;
  Dest.EnderDest.xMun = "Rio de Janeiro";
  Dest.EnderDest.UF = "RJ";
  Dest.EnderDest.CEP = 20000000;
  Dest.indIEDest = TpcnindIEDest::inNaoContribuinte;

  TDetCollectionItem& d = n.Det.New();
  d.Prod.nItem = 1;
  d.Prod.cProd = "001";
  d.Prod.xProd = "PRODUTO";
  d.Prod.NCM = "61091000";
  d.Prod.CFOP = "5102";
  d.Prod.uCom = "UN";
  d.Prod.qCom = 1;
  d.Prod.vUnCom = 10;
  d.Prod.vProd = 10;
  d.Prod.uTrib = "UN";
  d.Prod.qTrib = 1;
  d.Prod.vUnTrib = 10;
  // CSOSN 102 grants no ICMS credit, and PIS and COFINS 07 are exempt, so the item needs no tax
  // base, rate or amount.
  d.Imposto.ICMS.CSOSN = TpcnCSOSNIcms::csosn102;
  d.Imposto.PIS.CST = TpcnCstPis::pis07;
  d.Imposto.COFINS.CST = TpcnCstCofins::cof07;
  // One unit at 10 gives 10 for the product, the note and the payment below; nothing here computes
  // them.
  n.Total.ICMSTot.vProd = 10;
  n.Total.ICMSTot.vNF = 10;
  n.Transp.modFrete = TpcnModalidadeFrete::mfSemFrete;
  TpagCollectionItem& p = n.pag.New();
  p.tPag = TpcnFormaPagamento::fpDinheiro;
  p.vPag = 10;

  n.signature.DigestValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
  n.signature.SignatureValue = "AAAA";
  n.signature.X509Certificate = "AAAA";
}

void PreencherVendaUmItem(TNFe& n, double versao) {
  // Parses fractional amounts from decimal text, so that 50.125 or 18.05 never passes through a
  // binary double.
  const auto D = [](const char* s) { return TDecimal::FromString(s); };
  n.infNFe.SetVersao(versao);
  TIde& Ide = n.Ide;
  Ide.cUF = 35;
  Ide.cNF = 12345678;
  Ide.natOp = "VENDA";
  Ide.modelo = 55;
  Ide.serie = 1;
  Ide.nNF = 10;
  Ide.dEmi = TDateTime::EncodeDateTime(2020, 2, 3, 9, 15, 0);
  Ide.tpNF = TpcnTipoNFe::tnSaida;
  Ide.cMunFG = 3550308;
  Ide.tpImp = TpcnTipoImpressao::tiRetrato;
  Ide.verProc = "Tessaly 1.0";

  TEmit& Emit = n.Emit;
  Emit.CNPJCPF = "12345678000195";
  Emit.xNome = "EMPRESA TESTE LTDA";
  Emit.EnderEmit.xLgr = "RUA DAS FLORES";
  Emit.EnderEmit.nro = "100";
  Emit.EnderEmit.xBairro = "CENTRO";
  Emit.EnderEmit.cMun = 3550308;
  Emit.EnderEmit.xMun = "Sao Paulo";
  Emit.EnderEmit.UF = "SP";
  Emit.EnderEmit.CEP = 1001000;
  Emit.IE = "123456789110";
  Emit.CRT = TpcnCRT::crtRegimeNormal;

  TDest& Dest = n.Dest;
  Dest.CNPJCPF = "11144477735";
  Dest.xNome = "FULANO DE TAL";
  Dest.EnderDest.xLgr = "AV BRASIL";
  Dest.EnderDest.nro = "1";
  Dest.EnderDest.xBairro = "JARDIM";
  Dest.EnderDest.cMun = 3304557;
  Dest.EnderDest.xMun = "Rio de Janeiro";
  Dest.EnderDest.UF = "RJ";
  Dest.indIEDest = TpcnindIEDest::inNaoContribuinte;

  TDetCollectionItem& d = n.Det.New();
  TProd& p = d.Prod;
  p.nItem = 1;
  p.cProd = "001";
  p.xProd = "CAMISETA";
  p.NCM = "61091000";
  p.CFOP = "5.102";
  p.uCom = "UN";
  p.qCom = 2;
  p.vUnCom = D("50.125");
  // 2 x 50.125 = 100.25 exactly, so the product value needs no rounding.
  p.vProd = D("100.25");
  p.uTrib = "UN";
  p.qTrib = 2;
  p.vUnTrib = D("50.125");
  TICMS& ICMS = d.Imposto.ICMS;
  ICMS.CST = TpcnCSTIcms::cst00;
  ICMS.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
  ICMS.vBC = D("100.25");
  ICMS.pICMS = 18;
  // 18% of 100.25 is 18.045, kept as 18.05 with two decimals.
  ICMS.vICMS = D("18.05");
  d.Imposto.PIS.CST = TpcnCstPis::pis07;
  d.Imposto.COFINS.CST = TpcnCstCofins::cof07;

  // The totals repeat the single item. ICMS is already inside the price, so vNF stays 100.25 and
  // not 118.30.
  n.Total.ICMSTot.vBC = D("100.25");
  n.Total.ICMSTot.vICMS = D("18.05");
  n.Total.ICMSTot.vProd = D("100.25");
  n.Total.ICMSTot.vNF = D("100.25");
}

// Needs a note with its first item present, normally from PreencherVendaUmItem, since both new
// items start as copies of Det[0].
void PreencherItensAntigos(TNFe& n) {
  const auto D = [](const char* s) { return TDecimal::FromString(s); };
  TDetCollectionItem& st = n.Det.New();
  st.Assign(n.Det[0]);
  // Assign has just copied the first item's number too, so the renumbering must come after it.
  st.Prod.nItem = 2;
  // Drops the copied CST 00 with its base, rate and 18.05 of tax; otherwise they would linger
  // beside the ST amounts set next.
  st.Imposto.ICMS = TICMS();
  st.Imposto.ICMS.CST = TpcnCSTIcms::cstRep41;
  st.Imposto.ICMS.vBCSTRet = 80;
  st.Imposto.ICMS.vICMSSTRet = D("4.4");
  st.Imposto.ICMS.vBCSTDest = 80;
  st.Imposto.ICMS.vICMSSTDest = 8;
  st.Imposto.IPI.CST = TpcnCstIpi::ipi50;
  st.Imposto.IPI.clEnq = "A1";
  st.Imposto.IPI.vBC = 100;
  st.Imposto.IPI.pIPI = 5;
  st.Imposto.IPI.vIPI = 5;
  TmedCollectionItem& m = st.Prod.med.New();
  m.nLote = "L1";
  m.qLote = 2;
  m.dFab = TDateTime::EncodeDate(2019, 5, 1);
  m.dVal = TDateTime::EncodeDate(2021, 5, 1);
  m.vPMC = D("35.9");
  TDICollectionItem& di = st.Prod.DI.New();
  di.nDi = "DI1";
  di.dDi = TDateTime::EncodeDate(2020, 1, 10);
  di.xLocDesemb = "SANTOS";
  di.UFDesemb = "SP";
  di.dDesemb = TDateTime::EncodeDate(2020, 1, 12);
  di.tpViaTransp = TpcnTipoViaTransp::tvRodoviaria;
  di.tpIntermedio = TpcnTipoIntermedio::tiContaPropria;
  di.cExportador = "EXP";
  TAdiCollectionItem& a = di.adi.New();
  a.nAdicao = 1;
  a.nSeqAdi = 1;
  a.cFabricante = "FAB";

  TDetCollectionItem& sv = n.Det.New();
  sv.Assign(n.Det[0]);
  sv.Prod.nItem = 3;
  sv.Prod.NCM = "00";
  sv.Prod.CFOP = "5933";
  // The service is taxed by ISSQN, so the ICMS copied from the goods item is emptied: 5% of 50
  // gives the 2.5 below.
  sv.Imposto.ICMS = TICMS();
  sv.Imposto.ISSQN.vBC = 50;
  sv.Imposto.ISSQN.vAliq = 5;
  sv.Imposto.ISSQN.vISSQN = D("2.5");
  sv.Imposto.ISSQN.cMunFG = 3550308;
  sv.Imposto.ISSQN.cListServ = "1401";
  sv.Imposto.ISSQN.cSitTrib = TpcnISSQNcSitTrib::ISSQNcSitTribNORMAL;
  sv.Imposto.PIS.CST = TpcnCstPis::pis01;
  sv.Imposto.PIS.vBC = 50;
  sv.Imposto.PIS.pPIS = D("0.65");
  // 0.65% of 50 is 0.325, kept as 0.33. COFINS is not touched and stays 07 from the copy.
  sv.Imposto.PIS.vPIS = D("0.33");

  n.Transp.modFrete = TpcnModalidadeFrete::mfContaDestinatario;
  TVolCollectionItem& v = n.Transp.Vol.New();
  v.qVol = 1;
  v.esp = "CAIXA";
  v.pesoL = D("2.5");
  TDupCollectionItem& d = n.Cobr.Dup.New();
  d.nDup = "1";
  d.dVenc = TDateTime::EncodeDate(2020, 3, 3);
  d.vDup = D("100.25");
  // These repeat the service item's ISSQN figures; ICMSTot keeps what the base sale put there.
  n.Total.ISSQNtot.vServ = 50;
  n.Total.ISSQNtot.vBC = 50;
  n.Total.ISSQNtot.vISS = D("2.5");
  n.Total.ISSQNtot.dCompet = TDateTime::EncodeDate(2020, 2, 3);
}

std::string ValidarNoEsquemaNFe(const std::string& xml, const std::string& esquema) {
  // a file of its own per call: the tests of this folder run in parallel processes
  std::string modelo = ::testing::TempDir() + "nfe_esquema_XXXXXX";
  // mkstemp replaces the X's inside modelo itself and creates the file, so the final name is known
  // only after this call. The descriptor is closed at once because the stream below reopens the
  // file by name.
  int fd = mkstemp(modelo.data());
  if (fd < 0) return "mkstemp falhou";
  close(fd);
  const std::string arquivo = modelo;
  std::ofstream(arquivo, std::ios::binary) << xml;
  // xmllint reports on stderr, hence 2>&1: without it the pipe would carry no verdict. A shell
  // message such as a missing xmllint arrives the same way and is returned as the report.
  const std::string comando = "xmllint --noout --nonet --schema " +
                              std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFe/" + esquema + " " +
                              arquivo + " 2>&1";
  std::string saida;
  if (FILE* p = popen(comando.c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, p)) saida += buf;
    pclose(p);
  }
  std::remove(arquivo.c_str());
  while (!saida.empty() && (saida.back() == '\n' || saida.back() == '\r')) saida.pop_back();
  // The success line is matched whole, which is why line ends are stripped first:
  // "/tmp/nfe_esquema_ab12cd validates" gives an empty result, while an extra warning line makes
  // the full text come back.
  return saida == arquivo + " validates" ? "" : saida;
}
