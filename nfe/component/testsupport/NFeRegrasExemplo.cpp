/*
 * Builds example notes with fixed dates and amounts, and the rule parameters that go with them.
 * The NFC-e starts as the NF-e and then replaces what differs; both end with AtualizarChaveRegras,
 * which writes the key from the fields as they stand. The issue times lie shortly before the fixed
 * clock, so the examples do not age with the real date.
 */
#include "nfe/component/testsupport/NFeRegrasExemplo.h"

#include <cstdio>
#include <string>

#include "dfe/xml/pcnAuxiliar.h"
#include "platform/ZUZaUtil.h"

// Moving this clock means moving dEmi in both notes too: they are issued 30 minutes and 1 minute
// before it.
TDateTime AgoraRegrasExemplo() { return TDateTime::EncodeDateTime(2026, 12, 10, 10, 30, 0); }

TParametrosRegrasNFe ParametrosRegrasExemplo() {
  TParametrosRegrasNFe p;
  p.UFCodigo = 35;
  p.Ambiente = TpcnTipoAmbiente::taHomologacao;
  p.FormaEmissao = TpcnTipoEmissao::teNormal;
  p.DataHoraAtual = AgoraRegrasExemplo();
  return p;
}

void AtualizarChaveRegras(TNFe& n) {
  const TIde& I = n.Ide;
  std::string doc = SomenteNumeros(n.Emit.CNPJCPF);
  // Shorter documents get zeros on the left, so the CPF 11144477735 becomes 00011144477735; substr
  // caps longer ones at the 14 places of the key.
  doc = PreencherEsquerda(doc, 14, '0').substr(0, 14);
  char buf[64];
  // The widths add up to 43 digits (2+2+2+14+2+3+9+1+8), and the check digit makes 44. They are
  // minimum widths: a series of 1000 would take four places and lengthen the key.
  std::snprintf(buf, sizeof buf, "%02d%02d%02d%s%02d%03d%09d%s%08d", I.cUF, I.dEmi.Year() % 100,
                I.dEmi.Month(), doc.c_str(), I.modelo, I.serie, I.nNF,
                TipoEmissaoParaCodigo(I.tpEmis).c_str(), I.cNF < -1 ? 0 : I.cNF);
  int digito = 0;
  CalcularDigitoChaveAcesso(digito, buf);
  n.infNFe.ID = std::string("NFe") + buf + std::to_string(digito);
}

void PreencherNFeRegrasExemplo(TNFe& n) {
  const auto D = [](const char* s) { return TDecimal::FromString(s); };
  n.infNFe.SetVersao(4.0);
  TIde& I = n.Ide;
  I.cUF = 35;
  I.cNF = 87654320;
  I.natOp = "VENDA";
  I.modelo = 55;
  I.serie = 1;
  I.nNF = 1;
  I.dEmi = TDateTime::EncodeDateTime(2026, 12, 10, 10, 0, 0);
  I.tpNF = TpcnTipoNFe::tnSaida;
  I.idDest = TpcnDestinoOperacao::doInterna;
  I.cMunFG = 3550308;
  I.tpImp = TpcnTipoImpressao::tiRetrato;
  I.tpEmis = TpcnTipoEmissao::teNormal;
  I.tpAmb = TpcnTipoAmbiente::taHomologacao;
  I.finNFe = TpcnFinalidadeNFe::fnNormal;
  I.indFinal = TpcnConsumidorFinal::cfConsumidorFinal;
  I.indPres = TpcnPresencaComprador::pcPresencial;
  I.verProc = "Tessaly 1.0";

  TEmit& E = n.Emit;
  E.CNPJCPF = "12345678000195";
  E.xNome = "EMPRESA TESTE LTDA";
  E.EnderEmit.xLgr = "RUA DAS FLORES";
  E.EnderEmit.nro = "100";
  E.EnderEmit.cMun = 3550308;
  E.EnderEmit.xMun = "Sao Paulo";
  E.EnderEmit.UF = "SP";
  E.IE = "110042490114";
  E.CRT = TpcnCRT::crtRegimeNormal;

  TDest& Dt = n.Dest;
  Dt.CNPJCPF = "11144477735";
  Dt.xNome = "FULANO DE TAL";
  Dt.EnderDest.xLgr = "AV PAULISTA";
  Dt.EnderDest.nro = "1000";
  Dt.EnderDest.cMun = 3550308;
  Dt.EnderDest.xMun = "Sao Paulo";
  Dt.EnderDest.UF = "SP";
  Dt.indIEDest = TpcnindIEDest::inNaoContribuinte;

  TDetCollectionItem& d = n.Det.New();
  TProd& p = d.Prod;
  p.nItem = 1;
  p.cProd = "001";
  p.cEAN = "SEM GTIN";
  p.cEANTrib = "SEM GTIN";
  p.xProd = "CAMISETA";
  p.NCM = "61091000";
  p.CFOP = "5102";
  p.uCom = "UN";
  p.qCom = 1;
  p.vUnCom = 100;
  p.vProd = 100;
  p.uTrib = "UN";
  p.qTrib = 1;
  p.vUnTrib = 100;
  p.IndTot = TpcnIndicadorTotal::itSomaTotalNFe;
  TICMS& c = d.Imposto.ICMS;
  c.CST = TpcnCSTIcms::cst00;
  c.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
  // All amounts rest on this base of 100: 18% gives 18, 1.65% gives 1.65 and 7.6% gives 7.60. The
  // totals and the payment repeat them as literals, so they must change together.
  c.vBC = 100;
  c.pICMS = 18;
  c.vICMS = 18;
  d.Imposto.PIS.CST = TpcnCstPis::pis01;
  d.Imposto.PIS.vBC = 100;
  d.Imposto.PIS.pPIS = D("1.65");
  d.Imposto.PIS.vPIS = D("1.65");
  d.Imposto.COFINS.CST = TpcnCstCofins::cof01;
  d.Imposto.COFINS.vBC = 100;
  d.Imposto.COFINS.pCOFINS = D("7.6");
  d.Imposto.COFINS.vCOFINS = D("7.6");

  TICMSTot& t = n.Total.ICMSTot;
  t.vBC = 100;
  t.vICMS = 18;
  t.vProd = 100;
  t.vPIS = D("1.65");
  t.vCOFINS = D("7.6");
  // ICMS, PIS and COFINS are contained in the price, so they are not added to the 100 of the
  // goods.
  t.vNF = 100;
  n.Transp.modFrete = TpcnModalidadeFrete::mfSemFrete;
  TpagCollectionItem& pg = n.pag.New();
  pg.tPag = TpcnFormaPagamento::fpDinheiro;
  pg.vPag = 100;
  AtualizarChaveRegras(n);
}

void PreencherNFCeRegrasExemplo(TNFe& n) {
  PreencherNFeRegrasExemplo(n);
  TIde& I = n.Ide;
  I.modelo = 65;
  I.dEmi = TDateTime::EncodeDateTime(2026, 12, 10, 10, 29, 0);
  I.tpImp = TpcnTipoImpressao::tiNFCe;
  // Drops the CPF, name and address; indIEDest is lost with them and therefore set again.
  n.Dest = TDest();
  n.Dest.indIEDest = TpcnindIEDest::inNaoContribuinte;
  // The model is part of the key, so the one written for the NF-e no longer fits. Of the issue
  // date only year and month count, and those are unchanged.
  AtualizarChaveRegras(n);
}
