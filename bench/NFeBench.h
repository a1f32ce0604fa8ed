/*
 * Fills a TNFe in memory with one of two invoices whose size is set by itens, and turns the second
 * into XML text as well. Item amounts are literals already rounded to cents; the second invoice's
 * totals multiply such literals by the item count. For that invoice XmlNotaDeReferencia sets the
 * shared time zone once, fills the note and hands it to the writer, and the two digest constants
 * hold only while the filled values stay as they are. Both fillers add entries through New(), so
 * they expect a note without items or payments.
 */
#pragma once
// The typical invoice the NF-e benches measure: `itens` items, each with GTIN, CEST, ICMS with
// ST, IPI, PIS and COFINS, plus transport, three instalments, one payment and placeholder
// signature values. Shared so that the reader and the writer benches measure the same document.

#include <cstdio>
#include <stdexcept>
#include <string>

#include "dfe/xml/TimeZoneConf.h"
#include "nfe/model/pcnNFe.h"
#include "nfe/model/pcnNFeW.h"

namespace nfe_bench {

// Takes the amount as text so that it does not pass through a double, in which a value such as
// 4.44 has no exact form.
inline TDecimal D(const char* s) { return TDecimal::FromString(s); }

inline void PreencherNFe(TNFe& n, int itens) {
  n.infNFe.SetVersao(4.0);
  n.Ide.cUF = 35;
  n.Ide.cNF = 12345678;
  n.Ide.natOp = "VENDA DE MERCADORIA";
  n.Ide.modelo = 55;
  n.Ide.serie = 1;
  n.Ide.nNF = 1;
  n.Ide.dEmi = TDateTime::EncodeDateTime(2024, 3, 5, 8, 9, 10);
  n.Ide.tpNF = TpcnTipoNFe::tnSaida;
  n.Ide.cMunFG = 3550308;
  n.Ide.tpImp = TpcnTipoImpressao::tiRetrato;
  n.Ide.verProc = "Tessaly 1.0";
  n.Emit.CNPJCPF = "12345678000195";
  n.Emit.xNome = "EMPRESA DE TESTE LTDA";
  n.Emit.EnderEmit.xLgr = "RUA DAS FLORES";
  n.Emit.EnderEmit.nro = "100";
  n.Emit.EnderEmit.xBairro = "CENTRO";
  n.Emit.EnderEmit.cMun = 3550308;
  n.Emit.EnderEmit.xMun = "São Paulo";
  n.Emit.EnderEmit.UF = "SP";
  n.Emit.IE = "123456789110";
  n.Dest.CNPJCPF = "11222333000181";
  n.Dest.xNome = "CLIENTE DE TESTE S.A.";
  n.Dest.EnderDest.xLgr = "AV BRASIL";
  n.Dest.EnderDest.nro = "1";
  n.Dest.EnderDest.xBairro = "JARDIM";
  n.Dest.EnderDest.cMun = 3304557;
  n.Dest.EnderDest.xMun = "Rio de Janeiro";
  n.Dest.EnderDest.UF = "RJ";
  n.Dest.IE = "ISENTO";
  for (int i = 1; i <= itens; ++i) {
    TDetCollectionItem& d = n.Det.New();
    TProd& p = d.Prod;
    p.nItem = i;
    p.cProd = "PROD" + std::to_string(i);
    p.cEAN = "7891000315507";
    p.cEANTrib = "7891000315507";
    p.xProd = "Produto de teste número " + std::to_string(i);
    p.NCM = "61091000";
    p.CEST = "2803800";
    // The leading 6 marks an interstate sale, in step with an issuer in SP and an addressee in RJ;
    // moving either one to the other's state calls for a 5.
    p.CFOP = "6102";
    p.uCom = "UN";
    p.qCom = 3;
    p.vUnCom = D("12.3456789");
    // 3 x 12.3456789 = 37.0370367, rounded to cents. The ICMS, IPI, PIS and COFINS bases below
    // repeat this figure, so a change of quantity or price has to be carried through all of them.
    p.vProd = D("37.04");
    p.uTrib = "UN";
    p.qTrib = 3;
    p.vUnTrib = D("12.3456789");
    TICMS& c = d.Imposto.ICMS;
    c.CST = TpcnCSTIcms::cst10;
    c.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
    c.vBC = D("37.04");
    c.pICMS = 12;
    c.vICMS = D("4.44");
    c.modBCST = TpcnDeterminacaoBaseIcmsST::dbisMargemValorAgregado;
    c.pMVAST = 40;
    // The ST base is the item value raised by the 40% margin: 37.04 x 1.40 = 51.856, rounded to
    // 51.86.
    c.vBCST = D("51.86");
    c.pICMSST = 18;
    // The ST tax is net of the item's own ICMS: 51.86 x 18% = 9.3348, less 4.44, leaves 4.8948,
    // rounded to 4.89.
    c.vICMSST = D("4.89");
    d.Imposto.IPI.CST = TpcnCstIpi::ipi50;
    d.Imposto.IPI.vBC = D("37.04");
    d.Imposto.IPI.pIPI = 5;
    d.Imposto.IPI.vIPI = D("1.85");
    d.Imposto.PIS.CST = TpcnCstPis::pis01;
    d.Imposto.PIS.vBC = D("37.04");
    d.Imposto.PIS.pPIS = D("1.65");
    d.Imposto.PIS.vPIS = D("0.61");
    d.Imposto.COFINS.CST = TpcnCstCofins::cof01;
    d.Imposto.COFINS.vBC = D("37.04");
    d.Imposto.COFINS.pCOFINS = D("7.6");
    d.Imposto.COFINS.vCOFINS = D("2.82");
    d.infAdProd = "Lote " + std::to_string(i);
  }
  n.Transp.modFrete = TpcnModalidadeFrete::mfContaDestinatario;
  n.Transp.Vol.New().qVol = itens;
  for (int k = 1; k <= 3; ++k) {
    TDupCollectionItem& u = n.Cobr.Dup.New();
    // The "00" prefix gives three digits only while k has one: 3 becomes "003", but 10 would
    // become "0010".
    u.nDup = "00" + std::to_string(k);
    // Due on the 5th of April, May and June. The month is a plain sum, so more than nine
    // instalments would run past 12.
    u.dVenc = TDateTime::EncodeDate(2024, 3 + k, 5);
    u.vDup = 100;
  }
  TpagCollectionItem& pag = n.pag.New();
  pag.tPag = TpcnFormaPagamento::fpBoletoBancario;
  // Equals the three instalments of 100 and, like them, does not grow with itens.
  pag.vPag = 300;
  n.signature.DigestValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
  n.signature.SignatureValue = "AAAA";
  n.signature.X509Certificate = "AAAA";
}

}  // namespace nfe_bench

namespace nfe_bench {

// The benchmark invoice that other NF-e libraries measured too (bench/nfe-1-item.xml is its
// 1-item form as they write it): `itens` items alike but for cProd and xProd, totals and the
// first payment growing with them. Built through the model, as an emission builds its note.
inline void PreencherNotaDeReferencia(TNFe& n, int itens) {
  n.infNFe.SetVersao(4.0);
  TIde& ide = n.Ide;
  ide.cUF = 35;
  ide.cNF = 58391027;
  ide.natOp = "VENDA DE MERCADORIA";
  ide.modelo = 55;
  ide.serie = 1;
  ide.nNF = 1;
  ide.dEmi = TDateTime::EncodeDateTime(2026, 12, 15, 10, 0, 0);
  ide.tpNF = TpcnTipoNFe::tnSaida;
  ide.idDest = TpcnDestinoOperacao::doInterna;
  ide.cMunFG = 3550308;
  ide.tpImp = TpcnTipoImpressao::tiRetrato;
  ide.tpEmis = TpcnTipoEmissao::teNormal;
  ide.tpAmb = TpcnTipoAmbiente::taHomologacao;
  ide.finNFe = TpcnFinalidadeNFe::fnNormal;
  ide.indFinal = TpcnConsumidorFinal::cfConsumidorFinal;
  ide.indPres = TpcnPresencaComprador::pcPresencial;
  ide.indIntermed = TindIntermed::iiOperacaoSemIntermediador;
  ide.procEmi = TpcnProcessoEmissao::peAplicativoContribuinte;
  ide.verProc = "bench-1.0";
  TEmit& e = n.Emit;
  e.CNPJCPF = "11222333000181";
  e.xNome = "EMPRESA TESTE LTDA";
  e.xFant = "EMPRESA TESTE";
  e.EnderEmit.xLgr = "RUA TESTE";
  e.EnderEmit.nro = "100";
  e.EnderEmit.xBairro = "CENTRO";
  e.EnderEmit.cMun = 3550308;
  e.EnderEmit.xMun = "SAO PAULO";
  e.EnderEmit.UF = "SP";
  // The CEP is a number here, so the leading zero of 01001000 is dropped; typed with it, the
  // literal would be octal and mean 262656.
  e.EnderEmit.CEP = 1001000;
  e.EnderEmit.cPais = 1058;
  e.EnderEmit.xPais = "BRASIL";
  e.EnderEmit.fone = "1133334444";
  e.IE = "111111111119";
  e.CRT = TpcnCRT::crtRegimeNormal;
  TDest& d = n.Dest;
  d.CNPJCPF = "11444777000161";
  // Goes with taHomologacao above: the addressee's name carries this notice in the test
  // environment, so the two change together.
  d.xNome = "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
  d.EnderDest.xLgr = "AV CLIENTE";
  d.EnderDest.nro = "200";
  d.EnderDest.xBairro = "BELA VISTA";
  d.EnderDest.cMun = 3550308;
  d.EnderDest.xMun = "SAO PAULO";
  d.EnderDest.UF = "SP";
  d.EnderDest.CEP = 1310100;
  d.EnderDest.cPais = 1058;
  d.EnderDest.xPais = "BRASIL";
  d.indIEDest = TpcnindIEDest::inNaoContribuinte;
  d.Email = "cliente@example.com";
  for (int i = 1; i <= itens; ++i) {
    TDetCollectionItem& item = n.Det.New();
    TProd& p = item.Prod;
    p.nItem = i;
    char cProd[16];
    // Pads to four digits: 1 gives P0001 and 990 gives P0990. Beyond 9999 the code widens instead
    // of being cut, and 16 bytes hold the P, any 32-bit int and the terminator.
    std::snprintf(cProd, sizeof cProd, "P%04d", i);
    p.cProd = cProd;
    p.cEAN = "SEM GTIN";
    p.xProd = "PRODUTO TESTE " + std::to_string(i);
    p.NCM = "61091000";
    p.CFOP = "5102";
    p.uCom = "UN";
    p.qCom = 2;
    p.vUnCom = 10;
    p.vProd = 20;
    p.cEANTrib = "SEM GTIN";
    p.uTrib = "UN";
    p.qTrib = 2;
    p.vUnTrib = 10;
    p.IndTot = TpcnIndicadorTotal::itSomaTotalNFe;
    TICMS& c = item.Imposto.ICMS;
    c.orig = TpcnOrigemMercadoria::oeNacional;
    c.CST = TpcnCSTIcms::cst00;
    c.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
    c.vBC = 20;
    c.pICMS = 18;
    // 18% of the base of 20. The total below repeats this per-item amount, as it does those of
    // IPI, PIS and COFINS, so both places change together.
    c.vICMS = D("3.60");
    item.Imposto.IPI.cEnq = "999";
    item.Imposto.IPI.CST = TpcnCstIpi::ipi50;
    item.Imposto.IPI.vBC = 20;
    item.Imposto.IPI.pIPI = 5;
    item.Imposto.IPI.vIPI = 1;
    item.Imposto.PIS.CST = TpcnCstPis::pis01;
    item.Imposto.PIS.vBC = 20;
    item.Imposto.PIS.pPIS = D("1.65");
    item.Imposto.PIS.vPIS = D("0.33");
    item.Imposto.COFINS.CST = TpcnCstCofins::cof01;
    item.Imposto.COFINS.vBC = 20;
    item.Imposto.COFINS.pCOFINS = D("7.6");
    item.Imposto.COFINS.vCOFINS = D("1.52");
  }
  // A decimal factor keeps the totals exact: with 100 items vICMS is 3.60 x 100 = 360.00, with no
  // sum over the items.
  const TDecimal k = itens;
  TICMSTot& t = n.Total.ICMSTot;
  t.vBC = D("20.00") * k;
  t.vICMS = D("3.60") * k;
  t.vProd = D("20.00") * k;
  t.vIPI = D("1.00") * k;
  t.vPIS = D("0.33") * k;
  t.vCOFINS = D("1.52") * k;
  // Per item, 20.00 of product plus 1.00 of IPI; the other taxes are not added on top.
  t.vNF = D("21.00") * k;
  n.Transp.modFrete = TpcnModalidadeFrete::mfSemFrete;
  TpagCollectionItem& dinheiro = n.pag.New();
  dinheiro.indPag = TpcnIndicadorPagamento::ipVista;
  dinheiro.tPag = TpcnFormaPagamento::fpDinheiro;
  // Cash takes what the fixed 10.00 of the second payment leaves, so the two add up to vNF: 11.00
  // for 1 item, 2090.00 for 100. It reads t.vNF, so the totals must be set first, and itens must
  // be at least 1 or the amount turns negative.
  dinheiro.vPag = t.vNF - D("10.00");
  TpagCollectionItem& pix = n.pag.New();
  pix.indPag = TpcnIndicadorPagamento::ipVista;
  pix.tPag = TpcnFormaPagamento::fpPagamentoInstantaneo;
  pix.vPag = D("10.00");
  n.InfAdic.infCpl = "DOCUMENTO EMITIDO EM HOMOLOGACAO PARA MEDICAO DE DESEMPENHO";
  n.infRespTec.CNPJ = "11222333000181";
  n.infRespTec.xContato = "FULANO DE TAL";
  n.infRespTec.email = "dev@example.com";
  n.infRespTec.fone = "1133334444";
}

}  // namespace nfe_bench

namespace nfe_bench {

// The DigestValue of the canonical infNFe of the benchmark invoice (1 and 100 items): a bench
// checks it once before timing, so its figures are of that document.
inline constexpr const char* kDigestReferencia1 = "c6ldRJAa+VvPTcCx7GlmyKLXHjo=";
// Valid for itens = 100 alone, since items, totals and the cash payment change with the count.
// Changing a filled value that reaches infNFe calls for new digests, here and above.
inline constexpr const char* kDigestReferencia100 = "fQV2494xlz8zfOP2T29iPYd4Dzc=";

// The invoice is issued in São Paulo: its times carry -03:00 whatever the machine's zone.
inline void FusoDaNotaDeReferencia(TTimeZoneConf& tz) {
  tz.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
  tz.SetTimeZoneStr("-03:00");
}

// The benchmark invoice written by our writer (key included), without signature.
inline std::string XmlNotaDeReferencia(TNFe& n, int itens) {
  // The static initialiser runs on the first call only, before anything is written; the comma
  // gives the void call a value to store. A later change of the shared zone by other code is
  // therefore not undone by the next call.
  static const bool fuso = (FusoDaNotaDeReferencia(InstanciaTimeZoneConf()), true);
  (void)fuso;
  // The caller's note stays filled after the return, so a bench can ignore the text and go on with
  // n. A second call on the same note would add its items and payments again.
  PreencherNotaDeReferencia(n, itens);
  TNFeW w(n);
  // A refused document stops the bench with the first alert as the reason; the empty-list test
  // keeps [0] from reading an element that is not there.
  if (!w.GerarXml())
    throw std::runtime_error("alerta do gerador: " + (w.Gerador.ListaDeAlertas.empty()
                                                          ? std::string()
                                                          : w.Gerador.ListaDeAlertas[0]));
  return w.Gerador.ArquivoFormatoXML;
}

}  // namespace nfe_bench
