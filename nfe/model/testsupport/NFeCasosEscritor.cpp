/*
 * Builds invoice documents for exercising the writer of the NF-e XML and its schema check.
 * PreencherDocumento lays down a one-item sale of 100.25, and CasosDoEsquema returns named
 * functions that each turn such a sale into one tax, product, transport or payment situation. The
 * fillers change the document in place and rely on its first item and, in the billing and payment
 * cases, on its first payment, so the base has to be filled before a case runs. The small
 * Preencher helpers set related ICMS amounts that agree with each other, and the cases combine
 * them. Two further functions build larger documents for the 3.10 and 2.00 layouts on the same
 * base.
 */
#include "nfe/model/testsupport/NFeCasosEscritor.h"

#include <cstdio>
#include <ctime>

#include "nfe/model/testsupport/NFeExemplo.h"

namespace {

// Fractions are given as text so that they reach TDecimal without passing through a double, which
// cannot hold values such as 0.1 exactly. Whole numbers are assigned directly elsewhere.
TDecimal D(const char* s) { return TDecimal::FromString(s); }

// A key with its right check digit (modulus 11, weights 2 to 9 from the right).
std::string ComDigito(const std::string& d) {
  // The digits are walked from right to left because the weights are anchored at the last digit.
  // For "123" the sum is 3*2 + 2*3 + 1*4 = 16. The text must hold digits alone, as each character
  // is turned into a number by subtracting '0'.
  int soma = 0, peso = 2;
  for (auto it = d.rbegin(); it != d.rend(); ++it) {
    soma += (*it - '0') * peso;
    // After 9 the weight starts again at 2, so the ninth digit from the right weighs the same as
    // the first.
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  // Remainders 0 and 1 would give 11 and 10, which do not fit in one digit, so both become 0.
  // Otherwise the digit is 11 less the remainder: for "123", 16 % 11 = 5 and the result is "1236".
  return d + std::to_string(resto < 2 ? 0 : 11 - resto);
}

// The 43 digits give a weighted sum of 644, whose remainder is 6, so the appended digit is 5 and
// the key has the full 44. It is built during static initialisation, so the fillers that read it
// have to run after that.
const std::string kChaveReferenciada = ComDigito("3520011234567800019555001000000001187654321");

// A registration of export valid this year: the check accepts the years around today's.
std::string NumeroREDesteAno() {
  // The clock is read on each call, so the number follows the current year instead of being frozen
  // in the source. gmtime_r takes the year in UTC and writes to a local struct rather than a
  // shared one.
  const std::time_t agora = static_cast<std::time_t>(RelogioUnixSegundos());
  std::tm tm{};
  gmtime_r(&agora, &tm);
  char ano[8];
  // tm_year counts from 1900, so 2025 is stored as 125 and leaves 25. The padding keeps two digits
  // for years such as 2005, which gives "05", and the whole number stays at 12 digits.
  std::snprintf(ano, sizeof ano, "%02d", tm.tm_year % 100);
  return std::string(ano) + "0000000001";
}

}  // namespace

// An ordinary sale of one product by a normal-regime issuer in São Paulo, with its totals, no
// freight, one cash payment and a placeholder signature (the schema demands the group).
void PreencherDocumento(TNFe& n, double versao) {
  // Runs first because the lines below settle freight, payment and signature on top of the sale it
  // fills.
  PreencherVendaUmItem(n, versao);
  n.Transp.modFrete = TpcnModalidadeFrete::mfSemFrete;
  // The billing and payment cases reach this entry as pag[0], so it has to be the first payment in
  // the list.
  TpagCollectionItem& pag = n.pag.New();
  pag.tPag = TpcnFormaPagamento::fpDinheiro;
  // Equals the base of 100.25 used by the tax cases. A case that splits the payment has to keep
  // the total, less change, at this amount.
  pag.vPag = D("100.25");

  n.signature.DigestValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
  n.signature.SignatureValue = "AAAA";
  n.signature.X509Certificate = "AAAA";
}

// Returns a reference into the first item, so writes through it change the document itself. The
// document needs at least one item before the call.
TICMS& ICMSDe(TNFe& n) { return n.Det[0].Imposto.ICMS; }

// Fills every amount of the ST block with something, so that each block shows.
void PreencherST(TICMS& i) {
  // The figures agree with a sale of 100.25: adding the 40 percent margin gives 140.35, and the 10
  // percent reduction brings it to 126.315, rounded to 126.32. At 18 percent that is 22.74, and
  // taking off 18.05, the ICMS on 100.25 at the same rate, leaves 4.69. Changing one value means
  // recomputing the others.
  i.modBCST = TpcnDeterminacaoBaseIcmsST::dbisMargemValorAgregado;
  i.pMVAST = D("40");
  i.pRedBCST = D("10");
  i.vBCST = D("126.32");
  i.pICMSST = 18;
  i.vICMSST = D("4.69");
}

void PreencherFCPST(TICMS& i) {
  // Uses the same base as PreencherST: 2 percent of 126.32 is 2.5264, rounded to 2.53. It is kept
  // apart so that a case can have ST with or without this fund.
  i.vBCFCPST = D("126.32");
  i.pFCPST = 2;
  i.vFCPST = D("2.53");
}

void PreencherFCP(TICMS& i) {
  // 2 percent of 100.25 is 2.005, which rounds half up to 2.01. The ICMS51 case derives its
  // deferred part from this 2.01.
  i.vBCFCP = D("100.25");
  i.pFCP = 2;
  i.vFCP = D("2.01");
}

void PreencherRetido(TICMS& i) {
  // Tax withheld earlier in the chain: 18 percent of 80 is 14.4, and less the substitute's own 10
  // that leaves 4.4. The fund is 2 percent of the same 80, or 1.6.
  i.vBCSTRet = D("80");
  i.pST = 18;
  i.vICMSSubstituto = D("10");
  i.vICMSSTRet = D("4.4");
  i.vBCFCPSTRet = D("80");
  i.pFCPSTRet = 2;
  i.vFCPSTRet = D("1.6");
}

void PreencherEfetivo(TICMS& i) {
  // A base of 100 reduced by 10 percent gives 90, and 18 percent of 90 is 16.2.
  i.pRedBCEfet = 10;
  i.vBCEfet = D("90");
  i.pICMSEfet = 18;
  i.vICMSEfet = D("16.2");
}

void Simples(TNFe& n, TpcnCSOSNIcms csosn) {
  // The regime of the issuer and the CSOSN of the item change together, since CSOSN codes belong
  // to Simples Nacional issuers.
  n.Emit.CRT = TpcnCRT::crtSimplesNacional;
  TICMS& i = ICMSDe(n);
  // Drops every ICMS value the base sale had, so that normal-regime amounts do not linger beside
  // the CSOSN. Because of this reset, Simples has to be called before a case sets its own ICMS
  // fields; anything set earlier is lost.
  i = TICMS();
  i.CSOSN = csosn;
}

// Every situation and group the 4.00 layout has, one small invoice each.
std::vector<TCasoEsquema> CasosDoEsquema() {
  using enum TpcnCSTIcms;
  // Makes a filler for a normal-regime case: it sets the CST, then lets f add its amounts. Unlike
  // Simples it does not reset the group, so the values of the base sale remain unless f overwrites
  // them.
  auto cst = [](TpcnCSTIcms c, std::function<void(TICMS&)> f) {
    // Both are captured by copy because the returned function outlives this call; references to
    // the parameters would dangle.
    return [c, f](TNFe& n) {
      TICMS& i = ICMSDe(n);
      i.CST = c;
      // The cases that pass nullptr end up with an empty std::function, and calling that would
      // throw. For them the CST alone is changed.
      if (f) f(i);
    };
  };
  // Building the list runs no filler; each one acts when it is called with a document. Several
  // cases append to lists with New, so each needs a freshly filled document or the groups of one
  // case would pile onto another.
  return {
      {"ICMS00 com FCP", cst(cst00, [](TICMS& i) { PreencherFCP(i); })},
      {"ICMS10 com FCP, FCP-ST e ST desonerado", cst(cst10,
                                                     [](TICMS& i) {
                                                       PreencherFCP(i);
                                                       PreencherST(i);
                                                       PreencherFCPST(i);
                                                       i.vICMSSTDeson = 3;
                                                       i.motDesICMSST =
                                                           TpcnMotivoDesoneracaoICMS::mdiOutros;
                                                     })},
      {"ICMSPart com CST 10", cst(cstPart10,
                                  [](TICMS& i) {
                                    i.pRedBC = 5;
                                    PreencherST(i);
                                    PreencherFCPST(i);
                                    // The split between states needs both the share of the
                                    // operation's own base and the state that receives the ST, so
                                    // pBCOp and UFST are set together here and in the CST 90
                                    // variant.
                                    i.pBCOp = 50;
                                    i.UFST = "RJ";
                                  })},
      {"ICMS20 com FCP e desoneracao", cst(cst20,
                                           [](TICMS& i) {
                                             i.pRedBC = 10;
                                             PreencherFCP(i);
                                             // The tax given up by the reduction: 10 percent of a
                                             // base of 100 is 10, and 18 percent of that is 1.8.
                                             // The amount is paired with its reason code.
                                             i.vICMSDeson = D("1.8");
                                             i.motDesICMS = TpcnMotivoDesoneracaoICMS::mdiOutros;
                                           })},
      {"ICMS30 com FCP-ST e desoneracao", cst(cst30,
                                              [](TICMS& i) {
                                                PreencherST(i);
                                                PreencherFCPST(i);
                                                i.vICMSDeson = 1;
                                                i.motDesICMS =
                                                    TpcnMotivoDesoneracaoICMS::mdiSuframa;
                                              })},
      {"ICMS40 isento com desoneracao", cst(cst40,
                                            [](TICMS& i) {
                                              i.vICMSDeson = 5;
                                              i.motDesICMS = TpcnMotivoDesoneracaoICMS::mdiTaxi;
                                            })},
      {"ICMS40 nao tributado (41)", cst(cst41, nullptr)},
      {"ICMS40 suspensao (50)", cst(cst50, nullptr)},
      {"ICMS51 diferimento com FCP diferido", cst(cst51,
                                                  [](TICMS& i) {
                                                    i.pRedBC = 0;
                                                    // Deferring 33.33 percent of 18 gives 5.9994,
                                                    // rounded to 6, and 12 is left as the tax due.
                                                    i.vICMSOp = 18;
                                                    i.pDif = D("33.33");
                                                    i.vICMSDif = 6;
                                                    i.vICMS = 12;
                                                    // Has to agree with the two values below: 1 percent
                                                    // of its 2.01 is 0.02 deferred, which leaves 1.99 in
                                                    // effect.
                                                    PreencherFCP(i);
                                                    i.pFCPDif = 1;
                                                    i.vFCPDif = D("0.02");
                                                    i.vFCPEfet = D("1.99");
                                                  })},
      {"ICMS60 retido com FCP e efetivo", cst(cst60,
                                              [](TICMS& i) {
                                                PreencherRetido(i);
                                                PreencherEfetivo(i);
                                              })},
      {"ICMS70 com FCP, ST e desoneracoes", cst(cst70,
                                                [](TICMS& i) {
                                                  i.pRedBC = 10;
                                                  PreencherFCP(i);
                                                  PreencherST(i);
                                                  PreencherFCPST(i);
                                                  i.vICMSDeson = 1;
                                                  i.motDesICMS =
                                                      TpcnMotivoDesoneracaoICMS::mdiOutros;
                                                  i.vICMSSTDeson = 1;
                                                  i.motDesICMSST =
                                                      TpcnMotivoDesoneracaoICMS::mdiOutros;
                                                })},
      {"ICMS90 completo", cst(cst90,
                              [](TICMS& i) {
                                i.pRedBC = 5;
                                PreencherFCP(i);
                                PreencherST(i);
                                PreencherFCPST(i);
                                i.vICMSDeson = 1;
                                i.motDesICMS = TpcnMotivoDesoneracaoICMS::mdiOutros;
                                i.vICMSSTDeson = 1;
                                i.motDesICMSST = TpcnMotivoDesoneracaoICMS::mdiOutros;
                              })},
      {"ICMS90 sem valores", cst(cst90,
                                 [](TICMS& i) {
                                   // Same CST as the case above but with base and tax at zero, so
                                   // the two together cover the group both full and nearly empty.
                                   i.vBC = 0;
                                   i.vICMS = 0;
                                 })},
      {"ICMSPart com CST 90", cst(cstPart90,
                                  [](TICMS& i) {
                                    PreencherST(i);
                                    i.pBCOp = 100;
                                    i.UFST = "MG";
                                  })},
      {"ICMSST repasse 41", cst(cstRep41,
                                [](TICMS& i) {
                                  PreencherRetido(i);
                                  i.vBCSTDest = 80;
                                  i.vICMSSTDest = 8;
                                })},
      {"ICMSST repasse 60 com efetivo", cst(cstRep60,
                                            [](TICMS& i) {
                                              PreencherRetido(i);
                                              i.vBCSTDest = 80;
                                              i.vICMSSTDest = 8;
                                              PreencherEfetivo(i);
                                            })},
      {"ICMS02 monofasico", cst(cst02,
                                [](TICMS& i) {
                                  // Single-phase tax is quantity times a fixed amount per unit,
                                  // not a percentage of value: 100 * 1.2345 = 123.45. The rate
                                  // uses four decimal places.
                                  i.qBCMono = 100;
                                  i.adRemICMS = D("1.2345");
                                  i.vICMSMono = D("123.45");
                                })},
      {"ICMS15 monofasico com retencao e reducao", cst(cst15,
                                                       [](TICMS& i) {
                                                         i.qBCMono = 100;
                                                         i.adRemICMS = 1;
                                                         i.vICMSMono = 100;
                                                         i.qBCMonoReten = 50;
                                                         i.adRemICMSReten = 1;
                                                         i.vICMSMonoReten = 50;
                                                         i.pRedAdRem = 10;
                                                         i.motRedAdRem = TmotRedAdRem::motOutros;
                                                       })},
      {"ICMS53 monofasico diferido", cst(cst53,
                                         [](TICMS& i) {
                                           i.qBCMono = 100;
                                           i.adRemICMS = 1;
                                           // The tax of the operation, 100 * 1 = 100, is split by
                                           // the 50 percent deferral into 50 deferred and 50 due.
                                           i.vICMSMonoOp = 100;
                                           i.pDif = 50;
                                           i.vICMSMonoDif = 50;
                                           i.vICMSMono = 50;
                                         })},
      {"ICMS61 monofasico retido, mesmo no Simples",
       [](TNFe& n) {
         Simples(n, TpcnCSOSNIcms::csosn102);
         TICMS& i = ICMSDe(n);
         // Set after Simples, which would have wiped it. The item then carries a CSOSN and a CST
         // at once, and the CST 61 group is the one this case fills.
         i.CST = cst61;
         i.qBCMonoRet = 10;
         i.adRemICMSRet = 2;
         i.vICMSMonoRet = 20;
       }},
      {"CSOSN 101",
       [](TNFe& n) {
         Simples(n, TpcnCSOSNIcms::csosn101);
         // The credit is 2.56 percent of 100.25, which is 2.5664 and rounds to 2.57.
         ICMSDe(n).pCredSN = D("2.56");
         ICMSDe(n).vCredICMSSN = D("2.57");
       }},
      {"CSOSN 102", [](TNFe& n) { Simples(n, TpcnCSOSNIcms::csosn102); }},
      {"CSOSN 103", [](TNFe& n) { Simples(n, TpcnCSOSNIcms::csosn103); }},
      {"CSOSN 300", [](TNFe& n) { Simples(n, TpcnCSOSNIcms::csosn300); }},
      {"CSOSN 400", [](TNFe& n) { Simples(n, TpcnCSOSNIcms::csosn400); }},
      {"CSOSN 201",
       [](TNFe& n) {
         Simples(n, TpcnCSOSNIcms::csosn201);
         PreencherST(ICMSDe(n));
         PreencherFCPST(ICMSDe(n));
         ICMSDe(n).pCredSN = 2;
         ICMSDe(n).vCredICMSSN = 2;
       }},
      {"CSOSN 202",
       [](TNFe& n) {
         Simples(n, TpcnCSOSNIcms::csosn202);
         // Leaves out the FCP-ST amounts that the 201 and 203 cases add, so ST also appears
         // without the fund.
         PreencherST(ICMSDe(n));
       }},
      {"CSOSN 203",
       [](TNFe& n) {
         Simples(n, TpcnCSOSNIcms::csosn203);
         PreencherST(ICMSDe(n));
         PreencherFCPST(ICMSDe(n));
       }},
      {"CSOSN 500 com retido e efetivo",
       [](TNFe& n) {
         Simples(n, TpcnCSOSNIcms::csosn500);
         PreencherRetido(ICMSDe(n));
         PreencherEfetivo(ICMSDe(n));
       }},
      {"CSOSN 900 completo",
       [](TNFe& n) {
         Simples(n, TpcnCSOSNIcms::csosn900);
         TICMS& i = ICMSDe(n);
         // Simples has cleared the group, so the issuer's own tax is filled again from nothing:
         // 100 less 10 percent is 90, and 18 percent of that is 16.2.
         i.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
         i.vBC = 100;
         i.pRedBC = 10;
         i.pICMS = 18;
         i.vICMS = D("16.2");
         PreencherST(i);
         PreencherFCPST(i);
         i.pCredSN = 2;
         i.vCredICMSSN = 2;
       }},
      {"ICMSUFDest da venda a consumidor de outro estado",
       [](TNFe& n) {
         // This group concerns interstate sales to a final consumer, so the header has to say both
         // things for the item's values to make sense.
         n.Ide.idDest = TpcnDestinoOperacao::doInterestadual;
         n.Ide.indFinal = TpcnConsumidorFinal::cfConsumidorFinal;
         TICMSUFDest& u = n.Det[0].Imposto.ICMSUFDest;
         u.vBCUFDest = D("100.25");
         u.vBCFCPUFDest = D("100.25");
         u.pFCPUFDest = 2;
         u.pICMSUFDest = 20;
         u.pICMSInter = 12;
         u.pICMSInterPart = 100;
         u.vFCPUFDest = D("2.01");
         // The destination state gets the difference between the rates: 20 less 12 is 8 percent,
         // and 8 percent of 100.25 is 8.02. With the share at 100 it keeps all of it.
         u.vICMSUFDest = D("8.02");
       }},
      {"IPI por aliquota",
       [](TNFe& n) {
         TIPI& i = n.Det[0].Imposto.IPI;
         i.CST = TpcnCstIpi::ipi50;
         i.CNPJProd = "11222333000181";
         i.cSelo = "SELO1";
         i.qSelo = 3;
         i.vBC = D("100.25");
         i.pIPI = 10;
         // 10 percent of 100.25 is 10.025, which rounds half up to 10.03.
         i.vIPI = D("10.03");
       }},
      {"IPI por unidade",
       [](TNFe& n) {
         TIPI& i = n.Det[0].Imposto.IPI;
         i.CST = TpcnCstIpi::ipi99;
         i.cEnq = "301";
         // Quantity and value per unit replace the base and percentage of the previous case: 2 *
         // 1.5 = 3.
         i.qUnid = 2;
         i.vUnid = D("1.5");
         i.vIPI = 3;
       }},
      {"IPI nao tributado", [](TNFe& n) { n.Det[0].Imposto.IPI.CST = TpcnCstIpi::ipi52; }},
      {"importacao com DI, adicoes e II",
       [](TNFe& n) {
         TDetCollectionItem& d = n.Det[0];
         d.Prod.CFOP = "3102";
         d.Prod.nFCI = "B01F70AF-10BF-4B1F-848C-65FF57F616FE";
         TDICollectionItem& di = d.Prod.DI.New();
         di.nDi = "1234567890";
         di.dDi = TDateTime::EncodeDate(2020, 1, 10);
         di.xLocDesemb = "SANTOS";
         di.UFDesemb = "SP";
         di.dDesemb = TDateTime::EncodeDate(2020, 1, 12);
         di.tpViaTransp = TpcnTipoViaTransp::tvMaritima;
         di.vAFRMM = 0;
         // An import on account and order of a third party identifies that party, hence the CNPJ
         // and UFTerceiro that follow.
         di.tpIntermedio = TpcnTipoIntermedio::tiContaOrdem;
         di.CNPJ = "11222333000181";
         di.UFTerceiro = "RJ";
         di.cExportador = "EXP01";
         for (int k = 1; k <= 2; ++k) {
           TAdiCollectionItem& a = di.adi.New();
           // Both entries belong to addition 1 and differ by the sequence within it, 1 and then 2.
           a.nAdicao = 1;
           a.nSeqAdi = k;
           a.cFabricante = "FAB";
           a.vDescDI = D("0.5");
         }
         d.Imposto.II.vBc = 90;
         d.Imposto.II.vDespAdu = 5;
         d.Imposto.II.vII = 9;
         d.Imposto.II.vIOF = 1;
       }},
      {"exportacao indireta",
       [](TNFe& n) {
         TdetExportCollectionItem& e = n.Det[0].Prod.detExport.New();
         // Computed when the filler runs, not when the list of cases is built, so the year is the
         // one in which the document is made.
         e.nRE = NumeroREDesteAno();
         e.chNFe = kChaveReferenciada;
         e.qExport = 2;
         n.Det[0].Prod.detExport.New();  // a drawback line without indirect export
       }},
      {"PIS e COFINS por aliquota",
       [](TNFe& n) {
         TImposto& i = n.Det[0].Imposto;
         i.PIS.CST = TpcnCstPis::pis01;
         // Rates applied to 100.25 and rounded to cents: 1.65 percent gives 1.654, or 1.65, and
         // 7.6 percent gives 7.619, or 7.62.
         i.PIS.vBC = D("100.25");
         i.PIS.pPIS = D("1.65");
         i.PIS.vPIS = D("1.65");
         i.COFINS.CST = TpcnCstCofins::cof02;
         i.COFINS.vBC = D("100.25");
         i.COFINS.pCOFINS = D("7.6");
         i.COFINS.vCOFINS = D("7.62");
       }},
      {"PIS e COFINS por quantidade",
       [](TNFe& n) {
         TImposto& i = n.Det[0].Imposto;
         i.PIS.CST = TpcnCstPis::pis03;
         // Here the tax is quantity times an amount per unit, with no base in money: 2 * 0.1 = 0.2
         // for PIS and 2 * 0.5 = 1 for COFINS.
         i.PIS.qBCProd = 2;
         i.PIS.vAliqProd = D("0.1");
         i.PIS.vPIS = D("0.2");
         i.COFINS.CST = TpcnCstCofins::cof03;
         i.COFINS.qBCProd = 2;
         i.COFINS.vAliqProd = D("0.5");
         i.COFINS.vCOFINS = 1;
       }},
      {"PIS e COFINS outras operacoes, com ST",
       [](TNFe& n) {
         TImposto& i = n.Det[0].Imposto;
         // PIS goes by percentage and COFINS by quantity, and the ST pair below does the same, so
         // one document shows both ways of computing. The two indicators also differ: the PIS-ST
         // enters the total and the COFINS-ST does not.
         i.PIS.CST = TpcnCstPis::pis99;
         i.PIS.vBC = 100;
         i.PIS.pPIS = 1;
         i.PIS.vPIS = 1;
         i.COFINS.CST = TpcnCstCofins::cof49;
         i.COFINS.qBCProd = 2;
         i.COFINS.vAliqProd = 1;
         i.COFINS.vCOFINS = 2;
         i.PISST.vBc = 100;
         i.PISST.pPis = D("0.65");
         i.PISST.vPIS = D("0.65");
         i.PISST.indSomaPISST = TIndSomaPISST::ispPISSTCompoe;
         i.COFINSST.qBCProd = 2;
         i.COFINSST.vAliqProd = D("0.3");
         i.COFINSST.vCOFINS = D("0.6");
         i.COFINSST.indSomaCOFINSST = TIndSomaCOFINSST::iscCOFINSSTNaoCompoe;
       }},
      {"servico com ISSQN e totais de servico",
       [](TNFe& n) {
         TDetCollectionItem& d = n.Det[0];
         d.Prod.NCM = "00";
         d.Prod.CFOP = "5933";
         TISSQN& s = d.Imposto.ISSQN;
         s.vBC = D("100.25");
         s.vAliq = 5;
         // 5 percent of 100.25 is 5.0125, rounded to 5.01.
         s.vISSQN = D("5.01");
         s.cMunFG = 3550308;
         s.cListServ = "14.01";
         s.vDeducao = 1;
         s.vISSRet = 1;
         s.indISS = TpcnindISS::iiExigivel;
         s.cServico = "1401";
         s.cMun = 3550308;
         s.cPais = 1058;
         s.nProcesso = "PROC1";
         s.indIncentivo = TpcnindIncentivo::iiNao;
         d.Imposto.IPI.CST = TpcnCstIpi::ipi53;
         // The totals repeat the service value, base, tax and withheld amount of the single item,
         // so a change to the item's figures has to be made here too.
         TISSQNtot& t = n.Total.ISSQNtot;
         t.vServ = D("100.25");
         t.vBC = D("100.25");
         t.vISS = D("5.01");
         t.dCompet = TDateTime::EncodeDate(2020, 2, 3);
         t.vISSRet = 1;
         t.cRegTrib = TpcnRegTribISSQN::RTISSMEEPP;
         n.Total.retTrib.vRetPIS = 1;
         n.Total.retTrib.vIRRF = D("1.5");
       }},
      {"devolucao com IPI devolvido e observacoes do item",
       [](TNFe& n) {
         n.Ide.finNFe = TpcnFinalidadeNFe::fnDevolucao;
         // A return refers to the invoice of the goods sent back; the key used has a valid check
         // digit.
         n.Ide.NFref.New().refNFe = kChaveReferenciada;
         TDetCollectionItem& d = n.Det[0];
         d.pDevol = 100;
         d.vIPIDevol = D("10.03");
         d.infAdProd = "Devolucao & troca";
         // Contains the characters XML reserves, so the markup stays well formed only if the
         // writer escapes them.
         d.obsCont.xCampo = "Lote <A> & \"B\"";
         d.obsCont.xTexto = "L1";
         d.obsFisco.xCampo = "Fisco";
         d.obsFisco.xTexto = "F1";
         // Must match the returned IPI of the item, which is the only one in the document.
         n.Total.ICMSTot.vIPIDevol = D("10.03");
       }},
      {"produto com GTIN, CEST, NVE e rastro",
       [](TNFe& n) {
         TProd& p = n.Det[0].Prod;
         // The last digit satisfies the GTIN check: 22 from the odd places plus 3 * 17 from the
         // even ones is 73, and 7 more reaches 80. The sale and taxable units share the code.
         p.cEAN = "7891000315507";
         p.cEANTrib = "7891000315507";
         p.cBarra = "ABC123";
         p.CEST = "28.038.00";
         p.indEscala = TpcnIndEscala::ieNaoRelevante;
         p.CNPJFab = "11222333000181";
         p.cBenef = "SP123456";
         p.EXTIPI = "01";
         p.NVE.New().NVE = "AA0001";
         p.NVE.New().NVE = "AB0002";
         p.vFrete = 1;
         p.vSeg = 1;
         p.vDesc = 1;
         p.vOutro = 1;
         p.xPed = "PED1";
         p.nItemPed = "12";
         TRastroCollectionItem& r = p.rastro.New();
         r.nLote = "L1";
         r.qLote = D("1.5");
         r.dFab = TDateTime::EncodeDate(2020, 1, 1);
         r.dVal = TDateTime::EncodeDate(2021, 1, 1);
         r.cAgreg = "AG1";
       }},
      {"veiculo novo",
       [](TNFe& n) {
         TveicProd& v = n.Det[0].Prod.veicProd;
         v.tpOP = TpcnTipoOperacao::toVendaConcessionaria;
         v.chassi = "9BWZZZ377VT004251";
         v.cCor = "1";
         v.xCor = "BRANCO";
         v.pot = "100";
         v.Cilin = "1600";
         v.pesoL = "1000";
         v.pesoB = "1100";
         v.nSerie = "123";
         v.tpComb = "16";
         v.nMotor = "MOTOR1";
         v.CMT = "1500.0000";
         v.dist = "2500";
         // The model year may run ahead of the year of manufacture, as it does here.
         v.anoMod = 2020;
         v.anoFab = 2019;
         v.tpPint = "S";
         v.tpVeic = 6;
         v.espVeic = 1;
         v.VIN = "N";
         v.condVeic = TpcnCondicaoVeiculo::cvAcabado;
         v.cMod = "123456";
         v.cCorDENATRAN = "16";
         v.lota = 5;
         v.tpRest = 0;
       }},
      {"medicamento",
       [](TNFe& n) {
         TmedCollectionItem& m = n.Det[0].Prod.med.New();
         m.cProdANVISA = "1234567890123";
         m.vPMC = D("35.9");
       }},
      {"armas",
       [](TNFe& n) {
         for (int k = 0; k < 2; ++k) {
           // Two entries with distinct serial and barrel numbers, S0 with C0 and S1 with C1, so a
           // repeated or skipped item would be noticeable in the output.
           TarmaCollectionItem& a = n.Det[0].Prod.arma.New();
           a.tpArma = TpcnTipoArma::taUsoRestrito;
           a.nSerie = "S" + std::to_string(k);
           a.nCano = "C" + std::to_string(k);
           a.descr = "PISTOLA";
         }
       }},
      {"combustivel GLP com CIDE, encerrante e origens",
       [](TNFe& n) {
         TComb& c = n.Det[0].Prod.comb;
         c.cProdANP = 210203001;
         c.descANP = "GLP";
         c.pGLP = 100;
         c.pGNn = D("99.5");
         c.pGNi = D("0.5");
         c.vPart = D("5.5");
         c.CODIF = "123";
         c.qTemp = D("13.5");
         c.UFcons = "SP";
         // 10 units at 0.05 each give the 0.5 of CIDE.
         c.CIDE.qBCProd = 10;
         c.CIDE.vAliqProd = D("0.05");
         c.CIDE.vCIDE = D("0.5");
         c.encerrante.nBico = 1;
         c.encerrante.nBomba = 2;
         c.encerrante.nTanque = 3;
         c.encerrante.vEncIni = D("1000.5");
         // The closing meter reading has to be no lower than the opening one; here it is 13 above
         // it.
         c.encerrante.vEncFin = D("1013.5");
         c.pBio = 12;
         TorigCombCollectionItem& o = c.origComb.New();
         o.indImport = TindImport::iiImportado;
         o.cUFOrig = 35;
         // A single origin accounts for the whole 100 percent. With more entries the shares would
         // have to be divided.
         o.pOrig = 100;
       }},
      {"transporte com volumes, lacres e reboques",
       [](TNFe& n) {
         TTransp& t = n.Transp;
         // Replaces the "no freight" mode set by PreencherDocumento, which would contradict the
         // carrier and vehicle below.
         t.modFrete = TpcnModalidadeFrete::mfContaTerceiros;
         t.Transporta.CNPJCPF = "11222333000181";
         t.Transporta.xNome = "TRANSPORTES LTDA";
         t.Transporta.IE = "123.456.789.110";
         t.Transporta.xEnder = "RUA X, 1";
         t.Transporta.xMun = "Campinas";
         t.Transporta.UF = "SP";
         t.retTransp.vServ = 50;
         t.retTransp.vBCRet = 50;
         t.retTransp.pICMSRet = 12;
         // 12 percent of the retained base of 50 is 6.
         t.retTransp.vICMSRet = 6;
         t.retTransp.CFOP = "5353";
         t.retTransp.cMunFG = 3509502;
         t.veicTransp.placa = "ABC1234";
         t.veicTransp.UF = "SP";
         t.veicTransp.RNTC = "12345678";
         for (const char* placa : {"DEF5678", "GHI9012"}) {
           TreboqueCollectionItem& r = t.Reboque.New();
           r.placa = placa;
           r.UF = "SP";
         }
         TVolCollectionItem& v = t.Vol.New();
         v.qVol = 2;
         v.esp = "CAIXA";
         v.marca = "MARCA";
         v.nVol = "1-2";
         v.pesoL = D("10.5");
         v.pesoB = D("11.25");
         v.Lacres.New().nLacre = "L001";
         v.Lacres.New().nLacre = "L002";
         // A second volume with nothing but a quantity, next to the first one with every detail
         // and two seals, so the optional fields are seen both present and absent.
         t.Vol.New().qVol = 1;
       }},
      {"cobranca com fatura e parcelas",
       [](TNFe& n) {
         n.Cobr.Fat.nFat = "FAT1";
         n.Cobr.Fat.vOrig = D("100.25");
         n.Cobr.Fat.vLiq = D("100.25");
         for (int k = 1; k <= 3; ++k) {
           TDupCollectionItem& d = n.Cobr.Dup.New();
           // Gives 001, 002 and 003. The fixed "00" keeps three digits only while k is below 10.
           d.nDup = "00" + std::to_string(k);
           // Adding k to February puts the due dates on 3 March, 3 April and 3 May 2020.
           d.dVenc = TDateTime::EncodeDate(2020, 2 + k, 3);
           // 100.25 does not divide evenly by three, so the last instalment takes the difference:
           // 33.41 + 33.41 + 33.43 = 100.25.
           d.vDup = k == 3 ? D("33.43") : D("33.41");
         }
         // Turns the cash payment of the base sale into a trade bill paid in instalments; its
         // amount stays at 100.25.
         n.pag[0].tPag = TpcnFormaPagamento::fpDuplicataMercantil;
         n.pag[0].indPag = TpcnIndicadorPagamento::ipPrazo;
       }},
      {"pagamentos com cartao e troco",
       [](TNFe& n) {
         // Lowers the cash payment of the base sale to make room for the card: 50 + 60.25 + 0 is
         // 110.25, and less the 10 of change it is back at 100.25.
         n.pag[0].vPag = 50;
         TpagCollectionItem& p = n.pag.New();
         p.indPag = TpcnIndicadorPagamento::ipVista;
         p.tPag = TpcnFormaPagamento::fpCartaoCredito;
         p.vPag = D("60.25");
         p.tpIntegra = TtpIntegra::tiPagIntegrado;
         p.CNPJ = "11222333000181";
         p.tBand = TpcnBandeiraCartao::bcMasterCard;
         p.cAut = "AUT123";
         TpagCollectionItem& o = n.pag.New();
         o.tPag = TpcnFormaPagamento::fpOutro;
         // The generic payment form says nothing about the means used, so it comes with a
         // description.
         o.xPag = "PIX DO BALCAO";
         o.vPag = 0;
         // The change is set on the payment list itself, as it belongs to the whole group and not
         // to one payment.
         n.pag.vTroco = 10;
       }},
  };
}

void PreencherDocumentoGolden310(TNFe& Documento) {
  PreencherDocumento(Documento, 3.1);
  // Must come before the next line, which needs a third item to exist.
  PreencherItensAntigos(Documento);
  Documento.Det[2].Imposto.ISSQN.cListServ = "14.01";
  // In the 3.10 layout the payment indicator sits in the identification group; the 4.00 cases
  // above set it on the payment instead.
  Documento.Ide.indPag = TpcnIndicadorPagamento::ipPrazo;
}

void PreencherDocumentoGolden200(TNFe& Documento) {
  PreencherDocumento(Documento, 2.0);
  // A date from the time of the 2.00 layout, in step with the 2010 model and 2009 make of the
  // vehicle below.
  Documento.Ide.dEmi = TDateTime::EncodeDate(2010, 3, 1);
  PreencherItensAntigos(Documento);
  // The vehicle goes on the first item, the product of the base sale. Fewer fields are filled than
  // in the 4.00 vehicle case, and CMT is written here without decimals.
  TveicProd& v = Documento.Det[0].Prod.veicProd;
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
