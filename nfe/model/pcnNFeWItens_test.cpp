// The writer's items, taxes, totals, transport, billing and payments: a set of small invoices, one
// per tax situation and product group, each checked against the official 4.00 schema, a few
// groups checked as exact text, the count alerts, and the older layouts against golden files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dfe/xml/TimeZoneConf.h"
#include "nfe/model/pcnNFeW.h"
#include "nfe/model/testsupport/NFeExemplo.h"

namespace {

std::string Executar(const std::string& comando) {
  std::string saida;
  FILE* p = popen(comando.c_str(), "r");
  if (!p) return saida;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) saida += buf;
  pclose(p);
  return saida;
}

// The element <tag ...>...</tag> (the first one) as written; empty when there is none.
std::string Grupo(const std::string& xml, const std::string& tag) {
  std::size_t ini = xml.find("<" + tag + ">");
  if (ini == std::string::npos) ini = xml.find("<" + tag + " ");
  if (ini == std::string::npos) return "";
  const std::string fim = "</" + tag + ">";
  const std::size_t f = xml.find(fim, ini);
  if (f == std::string::npos) return "";
  return xml.substr(ini, f + fim.size() - ini);
}

int Contar(const std::string& xml, const std::string& texto) {
  int n = 0;
  for (std::size_t p = xml.find(texto); p != std::string::npos; p = xml.find(texto, p + 1)) ++n;
  return n;
}

TDecimal D(const char* s) { return TDecimal::FromString(s); }

// A key with its right check digit (modulus 11, weights 2 to 9 from the right).
std::string ComDigito(const std::string& d) {
  int soma = 0, peso = 2;
  for (auto it = d.rbegin(); it != d.rend(); ++it) {
    soma += (*it - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return d + std::to_string(resto < 2 ? 0 : 11 - resto);
}

const std::string kChaveReferenciada = ComDigito("3520011234567800019555001000000001187654321");

// A registration of export valid this year: the check accepts the years around today's.
std::string NumeroREDesteAno() {
  const std::time_t agora = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&agora, &tm);
  char ano[8];
  std::snprintf(ano, sizeof ano, "%02d", tm.tm_year % 100);
  return std::string(ano) + "0000000001";
}

// An ordinary sale of one product by a normal-regime issuer in São Paulo, with its totals, no
// freight, one cash payment and a placeholder signature (the schema demands the group).
void PreencherDocumento(TNFe& n, double versao = 4.0) {
  PreencherVendaUmItem(n, versao);
  n.Transp.modFrete = TpcnModalidadeFrete::mfSemFrete;
  TpagCollectionItem& pag = n.pag.New();
  pag.tPag = TpcnFormaPagamento::fpDinheiro;
  pag.vPag = D("100.25");

  n.signature.DigestValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
  n.signature.SignatureValue = "AAAA";
  n.signature.X509Certificate = "AAAA";
}

TICMS& ICMSDe(TNFe& n) { return n.Det[0].Imposto.ICMS; }

// Fills every amount of the ST block with something, so that each block shows.
void PreencherST(TICMS& i) {
  i.modBCST = TpcnDeterminacaoBaseIcmsST::dbisMargemValorAgregado;
  i.pMVAST = D("40");
  i.pRedBCST = D("10");
  i.vBCST = D("126.32");
  i.pICMSST = 18;
  i.vICMSST = D("4.69");
}

void PreencherFCPST(TICMS& i) {
  i.vBCFCPST = D("126.32");
  i.pFCPST = 2;
  i.vFCPST = D("2.53");
}

void PreencherFCP(TICMS& i) {
  i.vBCFCP = D("100.25");
  i.pFCP = 2;
  i.vFCP = D("2.01");
}

void PreencherRetido(TICMS& i) {
  i.vBCSTRet = D("80");
  i.pST = 18;
  i.vICMSSubstituto = D("10");
  i.vICMSSTRet = D("4.4");
  i.vBCFCPSTRet = D("80");
  i.pFCPSTRet = 2;
  i.vFCPSTRet = D("1.6");
}

void PreencherEfetivo(TICMS& i) {
  i.pRedBCEfet = 10;
  i.vBCEfet = D("90");
  i.pICMSEfet = 18;
  i.vICMSEfet = D("16.2");
}

void Simples(TNFe& n, TpcnCSOSNIcms csosn) {
  n.Emit.CRT = TpcnCRT::crtSimplesNacional;
  TICMS& i = ICMSDe(n);
  i = TICMS();
  i.CSOSN = csosn;
}

struct TCasoEsquema {
  const char* name;
  std::function<void(TNFe&)> preparar;
};

// Every situation and group the 4.00 layout has, one small invoice each.
std::vector<TCasoEsquema> CasosDoEsquema() {
  using enum TpcnCSTIcms;
  auto cst = [](TpcnCSTIcms c, std::function<void(TICMS&)> f) {
    return [c, f](TNFe& n) {
      TICMS& i = ICMSDe(n);
      i.CST = c;
      if (f) f(i);
    };
  };
  return {
      {"ICMS00 com FCP", cst(cst00, [](TICMS& i) { PreencherFCP(i); })},
      {"ICMS10 com FCP, FCP-ST e ST desonerado", cst(cst10,
                                                     [](TICMS& i) {
                                                       PreencherFCP(i);
                                                       PreencherST(i);
                                                       PreencherFCPST(i);
                                                       i.vICMSSTDeson = 3;
                                                       i.motDesICMSST = TpcnMotivoDesoneracaoICMS::mdiOutros;
                                                     })},
      {"ICMSPart com CST 10", cst(cstPart10,
                                  [](TICMS& i) {
                                    i.pRedBC = 5;
                                    PreencherST(i);
                                    PreencherFCPST(i);
                                    i.pBCOp = 50;
                                    i.UFST = "RJ";
                                  })},
      {"ICMS20 com FCP e desoneracao", cst(cst20,
                                           [](TICMS& i) {
                                             i.pRedBC = 10;
                                             PreencherFCP(i);
                                             i.vICMSDeson = D("1.8");
                                             i.motDesICMS = TpcnMotivoDesoneracaoICMS::mdiOutros;
                                           })},
      {"ICMS30 com FCP-ST e desoneracao", cst(cst30,
                                              [](TICMS& i) {
                                                PreencherST(i);
                                                PreencherFCPST(i);
                                                i.vICMSDeson = 1;
                                                i.motDesICMS = TpcnMotivoDesoneracaoICMS::mdiSuframa;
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
                                                    i.vICMSOp = 18;
                                                    i.pDif = D("33.33");
                                                    i.vICMSDif = 6;
                                                    i.vICMS = 12;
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
                                                  i.motDesICMS = TpcnMotivoDesoneracaoICMS::mdiOutros;
                                                  i.vICMSSTDeson = 1;
                                                  i.motDesICMSST = TpcnMotivoDesoneracaoICMS::mdiOutros;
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
                                           i.vICMSMonoOp = 100;
                                           i.pDif = 50;
                                           i.vICMSMonoDif = 50;
                                           i.vICMSMono = 50;
                                         })},
      {"ICMS61 monofasico retido, mesmo no Simples",
       [](TNFe& n) {
         Simples(n, TpcnCSOSNIcms::csosn102);
         TICMS& i = ICMSDe(n);
         i.CST = cst61;
         i.qBCMonoRet = 10;
         i.adRemICMSRet = 2;
         i.vICMSMonoRet = 20;
       }},
      {"CSOSN 101",
       [](TNFe& n) {
         Simples(n, TpcnCSOSNIcms::csosn101);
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
         i.vIPI = D("10.03");
       }},
      {"IPI por unidade",
       [](TNFe& n) {
         TIPI& i = n.Det[0].Imposto.IPI;
         i.CST = TpcnCstIpi::ipi99;
         i.cEnq = "301";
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
         di.tpIntermedio = TpcnTipoIntermedio::tiContaOrdem;
         di.CNPJ = "11222333000181";
         di.UFTerceiro = "RJ";
         di.cExportador = "EXP01";
         for (int k = 1; k <= 2; ++k) {
           TAdiCollectionItem& a = di.adi.New();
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
         e.nRE = NumeroREDesteAno();
         e.chNFe = kChaveReferenciada;
         e.qExport = 2;
         n.Det[0].Prod.detExport.New();  // a drawback line without indirect export
       }},
      {"PIS e COFINS por aliquota",
       [](TNFe& n) {
         TImposto& i = n.Det[0].Imposto;
         i.PIS.CST = TpcnCstPis::pis01;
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
         n.Ide.NFref.New().refNFe = kChaveReferenciada;
         TDetCollectionItem& d = n.Det[0];
         d.pDevol = 100;
         d.vIPIDevol = D("10.03");
         d.infAdProd = "Devolucao & troca";
         d.obsCont.xCampo = "Lote <A> & \"B\"";
         d.obsCont.xTexto = "L1";
         d.obsFisco.xCampo = "Fisco";
         d.obsFisco.xTexto = "F1";
         n.Total.ICMSTot.vIPIDevol = D("10.03");
       }},
      {"produto com GTIN, CEST, NVE e rastro",
       [](TNFe& n) {
         TProd& p = n.Det[0].Prod;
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
         c.CIDE.qBCProd = 10;
         c.CIDE.vAliqProd = D("0.05");
         c.CIDE.vCIDE = D("0.5");
         c.encerrante.nBico = 1;
         c.encerrante.nBomba = 2;
         c.encerrante.nTanque = 3;
         c.encerrante.vEncIni = D("1000.5");
         c.encerrante.vEncFin = D("1013.5");
         c.pBio = 12;
         TorigCombCollectionItem& o = c.origComb.New();
         o.indImport = TindImport::iiImportado;
         o.cUFOrig = 35;
         o.pOrig = 100;
       }},
      {"transporte com volumes, lacres e reboques",
       [](TNFe& n) {
         TTransp& t = n.Transp;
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
         t.Vol.New().qVol = 1;
       }},
      {"cobranca com fatura e parcelas",
       [](TNFe& n) {
         n.Cobr.Fat.nFat = "FAT1";
         n.Cobr.Fat.vOrig = D("100.25");
         n.Cobr.Fat.vLiq = D("100.25");
         for (int k = 1; k <= 3; ++k) {
           TDupCollectionItem& d = n.Cobr.Dup.New();
           d.nDup = "00" + std::to_string(k);
           d.dVenc = TDateTime::EncodeDate(2020, 2 + k, 3);
           d.vDup = k == 3 ? D("33.43") : D("33.41");
         }
         n.pag[0].tPag = TpcnFormaPagamento::fpDuplicataMercantil;
         n.pag[0].indPag = TpcnIndicadorPagamento::ipPrazo;
       }},
      {"pagamentos com cartao e troco",
       [](TNFe& n) {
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
         o.xPag = "PIX DO BALCAO";
         o.vPag = 0;
         n.pag.vTroco = 10;
       }},
  };
}

// Validates every text at once against the schema; the result maps each text's index to
// xmllint's complaint (absent when it validates).
std::map<int, std::string> ValidarTodos(const std::vector<std::string>& xmls,
                                        const std::string& esquema) {
  const std::string pasta = ::testing::TempDir();
  std::vector<std::string> arquivos;
  std::string lista;
  for (std::size_t k = 0; k < xmls.size(); ++k) {
    arquivos.push_back(pasta + "nfe_itens_" + std::to_string(k) + ".xml");
    std::ofstream(arquivos.back(), std::ios::binary) << xmls[k];
    lista += " " + arquivos.back();
  }
  const std::string saida = Executar("xmllint --noout --schema " + std::string(TESSALY_SOURCE_DIR) +
                                     "/Schemas/NFe/" + esquema + lista + " 2>&1");
  std::map<int, std::string> queixas;
  std::istringstream linhas(saida);
  std::string linha;
  while (std::getline(linhas, linha)) {
    for (std::size_t k = 0; k < arquivos.size(); ++k) {
      if (linha.rfind(arquivos[k], 0) != 0) continue;
      const std::string resto = linha.substr(arquivos[k].size());
      if (resto == " validates" || (!resto.empty() && resto[0] != ':' && resto[0] != ' ')) continue;
      queixas[static_cast<int>(k)] += linha + "\n";
    }
  }
  for (const std::string& a : arquivos) std::remove(a.c_str());
  return queixas;
}

TEST(TNFeWItens, CadaSituacaoEGrupoValidaNoEsquema400) {
  FixarFusoDosTestes();
  const std::vector<TCasoEsquema> casos = CasosDoEsquema();
  std::vector<std::string> xmls;
  for (const TCasoEsquema& c : casos) {
    SCOPED_TRACE(c.name);
    TNFe NFe;
    PreencherDocumento(NFe);
    c.preparar(NFe);
    TNFeW W(NFe);
    EXPECT_TRUE(W.GerarXml());
    EXPECT_EQ(W.Gerador.ListaDeAlertas, std::vector<std::string>{});
    xmls.push_back(W.Gerador.ArquivoFormatoXML);
  }
  const std::map<int, std::string> queixas = ValidarTodos(xmls, "nfe_v4.00.xsd");
  for (std::size_t k = 0; k < casos.size(); ++k) {
    SCOPED_TRACE(casos[k].name);
    auto q = queixas.find(static_cast<int>(k));
    EXPECT_EQ(q == queixas.end() ? std::string() : q->second, "");
  }
}

// ---------------------------------------------------------------------------------------------
// Exact groups

class TNFeWItensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FixarFusoDosTestes();
    PreencherDocumento(NFe);
  }
  std::string Gerar() {
    W.GerarXml();
    return W.Gerador.ArquivoFormatoXML;
  }
  TNFe NFe;
  TNFeW W{NFe};
};

// Every occurrence of <tag>...</tag>, one after the other.
std::string Todos(const std::string& xml, const std::string& tag) {
  std::string r;
  std::size_t p = 0;
  while (true) {
    const std::string g = Grupo(xml.substr(p), tag);
    if (g.empty()) return r;
    r += g;
    p = xml.find(g, p) + g.size();
  }
}

const char kAlertaItem[] = "TAG:<det nItem=\"1\"><imposto> ID:N12/CST(Código da situação tributária) - ";

struct TCasoICMS {
  const char* name;
  std::function<void(TNFe&, TNFeW&)> preparar;
  const char* esperado;  // the ICMS group; empty: none
  std::vector<std::string> alertas;
};

TEST_F(TNFeWItensTest, GrupoICMSPorSituacaoRegimeELeiaute) {
  using enum TpcnCSTIcms;
  auto zerar = [](TNFe& n, TpcnCSTIcms c) {
    TICMS& i = ICMSDe(n);
    i = TICMS();
    i.CST = c;
  };
  const TCasoICMS casos[] = {
      {"ICMS00 com pFCP e vFCP zero escreve os dois e nunca vBCFCP",
       [](TNFe& n, TNFeW&) {
         ICMSDe(n).pFCP = 2;
         ICMSDe(n).vBCFCP = 100;
       },
       "<ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>100.25</vBC>"
       "<pICMS>18.0000</pICMS><vICMS>18.05</vICMS><pFCP>2.0000</pFCP><vFCP>0.00</vFCP>"
       "</ICMS00></ICMS>",
       {}},
      {"ICMSPart sem UFST nem pBCOp deixa os dois de fora",
       [](TNFe& n, TNFeW&) { ICMSDe(n).CST = cstPart10; },
       "<ICMS><ICMSPart><orig>0</orig><CST>10</CST><modBC>3</modBC><vBC>100.25</vBC>"
       "<pICMS>18.0000</pICMS><vICMS>18.05</vICMS><modBCST>0</modBCST><vBCST>0.00</vBCST>"
       "<pICMSST>0.0000</pICMSST><vICMSST>0.00</vICMSST></ICMSPart></ICMS>",
       {}},
      {"repasse 60 em 3.10: tag ICMS60 com o conteudo de ICMSST",
       [&](TNFe& n, TNFeW&) {
         n.infNFe.SetVersao(3.1);
         zerar(n, cstRep60);
         PreencherRetido(ICMSDe(n));
         ICMSDe(n).vBCSTDest = 80;
         ICMSDe(n).vICMSSTDest = 8;
       },
       "<ICMS><ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>80.00</vBCSTRet>"
       "<vICMSSTRet>4.40</vICMSSTRet><vBCFCPSTRet>80.00</vBCFCPSTRet>"
       "<pFCPSTRet>2.0000</pFCPSTRet><vFCPSTRet>1.60</vFCPSTRet><vBCSTDest>80.00</vBCSTDest>"
       "<vICMSSTDest>8.00</vICMSSTDest></ICMS60></ICMS>",
       {}},
      {"repasse 60 em 4.00: tag ICMSST",
       [&](TNFe& n, TNFeW&) {
         zerar(n, cstRep60);
         ICMSDe(n).vBCSTRet = 80;
         ICMSDe(n).vICMSSTRet = D("4.4");
       },
       "<ICMS><ICMSST><orig>0</orig><CST>60</CST><vBCSTRet>80.00</vBCSTRet>"
       "<vICMSSTRet>4.40</vICMSSTRet><vBCSTDest>0.00</vBCSTDest><vICMSSTDest>0.00</vICMSSTDest>"
       "</ICMSST></ICMS>",
       {}},
      {"ICMS60 zerado sem forcar: so orig e CST",
       [&](TNFe& n, TNFeW&) { zerar(n, cst60); },
       "<ICMS><ICMS60><orig>0</orig><CST>60</CST></ICMS60></ICMS>", {}},
      {"ICMS60 zerado forcando a rejeicao 938",
       [&](TNFe& n, TNFeW& w) {
         zerar(n, cst60);
         w.Opcoes.ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtSempre;
       },
       "<ICMS><ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>0.00</vBCSTRet><pST>0.0000</pST>"
       "<vICMSSubstituto>0.00</vICMSSubstituto><vICMSSTRet>0.00</vICMSSTRet></ICMS60></ICMS>",
       {}},
      {"938 somente em homologacao nao vale em producao",
       [&](TNFe& n, TNFeW& w) {
         zerar(n, cst60);
         w.Opcoes.ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtSomenteHomologacao;
       },
       "<ICMS><ICMS60><orig>0</orig><CST>60</CST></ICMS60></ICMS>", {}},
      {"ICMS60 zerado forcando a rejeicao 906 para consumidor final",
       [&](TNFe& n, TNFeW& w) {
         zerar(n, cst60);
         n.Ide.indFinal = TpcnConsumidorFinal::cfConsumidorFinal;
         w.Opcoes.ForcarGerarTagRejeicao906 = TForcarGeracaoTag::fgtSomenteProducao;
       },
       "<ICMS><ICMS60><orig>0</orig><CST>60</CST><pRedBCEfet>0.0000</pRedBCEfet>"
       "<vBCEfet>0.00</vBCEfet><pICMSEfet>0.0000</pICMSEfet><vICMSEfet>0.00</vICMSEfet>"
       "</ICMS60></ICMS>",
       {}},
      {"906 nao vale fora do consumidor final",
       [&](TNFe& n, TNFeW& w) {
         zerar(n, cst60);
         w.Opcoes.ForcarGerarTagRejeicao906 = TForcarGeracaoTag::fgtSempre;
       },
       "<ICMS><ICMS60><orig>0</orig><CST>60</CST></ICMS60></ICMS>", {}},
      {"ICMS90 com quatro casas escreve pMVAST com duas",
       [&](TNFe& n, TNFeW&) {
         zerar(n, cst90);
         PreencherST(ICMSDe(n));
       },
       "<ICMS><ICMS90><orig>0</orig><CST>90</CST><modBCST>4</modBCST><pMVAST>40.00</pMVAST>"
       "<pRedBCST>10.0000</pRedBCST><vBCST>126.32</vBCST><pICMSST>18.0000</pICMSST>"
       "<vICMSST>4.69</vICMSST></ICMS90></ICMS>",
       {}},
      {"ICMS40 em 2.00 com vICMS zero",
       [&](TNFe& n, TNFeW&) {
         n.infNFe.SetVersao(2.0);
         zerar(n, cst40);
       },
       "<ICMS><ICMS40><orig>0</orig><CST>40</CST></ICMS40></ICMS>", {}},
      {"ICMS51 sem modBC escreve o resto mesmo zerado",
       [&](TNFe& n, TNFeW&) {
         zerar(n, cst51);
         ICMSDe(n).modBC = TpcnDeterminacaoBaseIcms::dbiNenhum;
       },
       "<ICMS><ICMS51><orig>0</orig><CST>51</CST><pRedBC>0.0000</pRedBC><vBC>0.00</vBC>"
       "<pICMS>0.0000</pICMS><vICMSOp>0.00</vICMSOp><pDif>0.0000</pDif>"
       "<vICMSDif>0.00</vICMSDif><vICMS>0.00</vICMS></ICMS51></ICMS>",
       {}},
      {"ICMS15 com reducao negativa ainda escreve a reducao",
       [&](TNFe& n, TNFeW&) {
         zerar(n, cst15);
         ICMSDe(n).pRedAdRem = -1;
       },
       "<ICMS><ICMS15><orig>0</orig><CST>15</CST><adRemICMS>0.0000</adRemICMS>"
       "<vICMSMono>0.00</vICMSMono><adRemICMSReten>0.0000</adRemICMSReten>"
       "<vICMSMonoReten>0.00</vICMSMonoReten><pRedAdRem>-1.00</pRedAdRem>"
       "<motRedAdRem>1</motRedAdRem></ICMS15></ICMS>",
       {}},
      {"Simples com CST 61 escreve ICMS61 e ignora o CSOSN",
       [&](TNFe& n, TNFeW&) {
         Simples(n, TpcnCSOSNIcms::csosn500);
         ICMSDe(n).CST = cst61;
       },
       "<ICMS><ICMS61><orig>0</orig><CST>61</CST><adRemICMSRet>0.0000</adRemICMSRet>"
       "<vICMSMonoRet>0.00</vICMSMonoRet></ICMS61></ICMS>",
       {}},
      {"CSOSN 900 sem pCredSN nao escreve o credito",
       [&](TNFe& n, TNFeW&) {
         Simples(n, TpcnCSOSNIcms::csosn900);
         ICMSDe(n).vCredICMSSN = 5;
       },
       "<ICMS><ICMSSN900><orig>0</orig><CSOSN>900</CSOSN></ICMSSN900></ICMS>", {}},
      {"CSOSN vazio: o grupo sem sufixo e o alerta do campo vazio",
       [&](TNFe& n, TNFeW&) { Simples(n, TpcnCSOSNIcms::csosnVazio); },
       "<ICMS><ICMSSN><orig>0</orig><CSOSN/></ICMSSN></ICMS>",
       {"TAG:<det nItem=\"1\"><imposto><ICMS><ICMSSN> ID:N12a/CSOSN(Código de Situação da "
        "Operação – Simples Nacional) - Nenhum valor informado."}},
      {"CST 45 nao tem grupo: alerta e nada de ICMS dentro de ICMS",
       [&](TNFe& n, TNFeW&) { zerar(n, cst45); }, "",
       {std::string(kAlertaItem) + "Conteúdo inválido."}},
      {"CST vazio: alerta de valor nao informado",
       [&](TNFe& n, TNFeW&) { zerar(n, cstVazio); }, "",
       {std::string(kAlertaItem) + "Nenhum valor informado."}},
      {"ICMS devido a outra UF nao tem grupo",
       [&](TNFe& n, TNFeW&) { zerar(n, cstICMSOutraUF); }, "",
       {std::string(kAlertaItem) + "Conteúdo inválido."}},
      {"CST do Simples com emitente do regime normal",
       [&](TNFe& n, TNFeW&) { zerar(n, cstICMSSN); }, "",
       {std::string(kAlertaItem) + "Conteúdo inválido."}},
  };
  for (const TCasoICMS& c : casos) {
    SCOPED_TRACE(c.name);
    TNFe Documento;
    PreencherDocumento(Documento);
    TNFeW Escritor(Documento);
    c.preparar(Documento, Escritor);
    Escritor.GerarXml();
    const std::string imposto = Grupo(Escritor.Gerador.ArquivoFormatoXML, "imposto");
    EXPECT_EQ(Grupo(imposto, "ICMS"), c.esperado);
    EXPECT_EQ(Escritor.Gerador.ListaDeAlertas, c.alertas);
  }
}

struct TCasoGrupo {
  const char* name;
  std::function<void(TNFe&)> preparar;
  const char* tag;
  std::string esperado;  // every <tag> group of the document, in order
  std::vector<std::string> alertas;
};

TEST_F(TNFeWItensTest, OutrosImpostosEObservacoesDoItem) {
  const TCasoGrupo casos[] = {
      {"IPI nao tributado recebe o enquadramento 999",
       [](TNFe& n) { n.Det[0].Imposto.IPI.CST = TpcnCstIpi::ipi52; }, "IPI",
       "<IPI><cEnq>999</cEnq><IPINT><CST>52</CST></IPINT></IPI>", {}},
      {"IPI vazio nao e escrito", [](TNFe&) {}, "IPI", "", {}},
      {"IPI zerado com enquadramento informado", [](TNFe& n) { n.Det[0].Imposto.IPI.cEnq = "999"; },
       "IPI",
       "<IPI><cEnq>999</cEnq><IPITrib><CST>00</CST><vBC>0.00</vBC><pIPI>0.0000</pIPI>"
       "<vIPI>0.00</vIPI></IPITrib></IPI>",
       {}},
      {"IPI com aliquota e unidade: alerta, vale a unidade",
       [](TNFe& n) {
         TIPI& i = n.Det[0].Imposto.IPI;
         i.CST = TpcnCstIpi::ipi50;
         i.vBC = 10;
         i.pIPI = 1;
         i.qUnid = 2;
         i.vUnid = 3;
         i.vIPI = 6;
       },
       "IPI",
       "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><qUnid>2.0000</qUnid><vUnid>3.0000</vUnid>"
       "<vIPI>6.00</vIPI></IPITrib></IPI>",
       {"TAG:<det nItem=\"1\"><imposto><IPI> ID:O07/IPITrib(IPI Tributável) - As TAG <vBC> e "
        "<pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e <vUnid>."}},
      {"importacao sem valores ainda tem II", [](TNFe& n) { n.Det[0].Prod.CFOP = "3102"; }, "II",
       "<II><vBC>0.00</vBC><vDespAdu>0.00</vDespAdu><vII>0.00</vII><vIOF>0.00</vIOF></II>", {}},
      {"NFC-e sem valores de PIS tributado nao tem PIS",
       [](TNFe& n) {
         n.Ide.modelo = 65;
         n.Det[0].Imposto.PIS.CST = TpcnCstPis::pis01;
       },
       "PIS", "", {}},
      {"PISST com os dois pares: alerta e dois grupos",
       [](TNFe& n) {
         TPISST& p = n.Det[0].Imposto.PISST;
         p.vBc = 10;
         p.pPis = 1;
         p.qBCProd = 2;
         p.vAliqProd = 3;
         p.vPIS = 6;
       },
       "PISST",
       "<PISST><vBC>10.00</vBC><pPIS>1.0000</pPIS><vPIS>6.00</vPIS></PISST>"
       "<PISST><qBCProd>2.0000</qBCProd><vAliqProd>3.0000</vAliqProd><vPIS>6.00</vPIS></PISST>",
       {"TAG:<det nItem=\"1\"><imposto> ID:R01/PISST(Grupo PIS outras operações) - As TAG <vBC> "
        "e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>."}},
      {"PISST so com o valor nao e escrito", [](TNFe& n) { n.Det[0].Imposto.PISST.vPIS = 1; },
       "PISST", "", {}},
      {"COFINS outras com os dois pares",
       [](TNFe& n) {
         TCOFINS& c = n.Det[0].Imposto.COFINS;
         c.CST = TpcnCstCofins::cof99;
         c.vBC = 10;
         c.qBCProd = 1;
       },
       "COFINS",
       "<COFINS><COFINSOutr><CST>99</CST><qBCProd>1.0000</qBCProd><vAliqProd>0.0000</vAliqProd>"
       "<vCOFINS>0.00</vCOFINS></COFINSOutr></COFINS>",
       {"TAG:<det nItem=\"1\"><imposto><COFINS> ID:S05/COFINSOutr(Grupo PIS outras operações) - "
        "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e "
        "<vAliqProd>."}},
      {"ICMSUFDest em 3.10 nao tem vBCFCPUFDest",
       [](TNFe& n) {
         n.infNFe.SetVersao(3.1);
         n.Det[0].Imposto.ICMSUFDest.pICMSInterPart = 40;
         n.Det[0].Imposto.ICMSUFDest.pICMSInter = 12;
       },
       "ICMSUFDest",
       "<ICMSUFDest><vBCUFDest>0.00</vBCUFDest><pFCPUFDest>0.0000</pFCPUFDest>"
       "<pICMSUFDest>0.0000</pICMSUFDest><pICMSInter>12.00</pICMSInter>"
       "<pICMSInterPart>40.0000</pICMSInterPart><vFCPUFDest>0.00</vFCPUFDest>"
       "<vICMSUFDest>0.00</vICMSUFDest><vICMSUFRemet>0.00</vICMSUFRemet></ICMSUFDest>",
       {}},
      {"ISSQN em 2.00 escreve cSitTrib e alerta o codigo longo",
       [](TNFe& n) {
         n.infNFe.SetVersao(2.0);
         TISSQN& s = n.Det[0].Imposto.ISSQN;
         s.cSitTrib = TpcnISSQNcSitTrib::ISSQNcSitTribNORMAL;
         s.cMunFG = 3550308;
         s.cListServ = "14.01";
       },
       "ISSQN",
       "<ISSQN><vBC>0.00</vBC><vAliq>0.00</vAliq><vISSQN>0.00</vISSQN><cMunFG>3550308</cMunFG>"
       "<cListServ>14.01</cListServ><cSitTrib>N</cSitTrib></ISSQN>",
       {"TAG:<det nItem=\"1\"><imposto><ISSQN> ID:U06/cListServ(Lista Prestação de Serviços) - "
        "Tamanho maior que o máximo permitido [14.01]."}},
      {"observacao do item com campo digitado escapado",
       [](TNFe& n) {
         n.Det[0].obsCont.xCampo = " A&\"<B>' ";
         n.Det[0].obsCont.xTexto = "T";
       },
       "obsItem",
       "<obsItem><obsCont xCampo=\" A&amp;&quot;&lt;B&gt;&#39; \"><xTexto>T</xTexto></obsCont>"
       "</obsItem>",
       {}},
      {"observacao do item com campo longo e campo vazio",
       [](TNFe& n) {
         n.Det[0].obsCont.xCampo = std::string(21, 'C');
         n.Det[0].obsCont.xTexto = "T";
         n.Det[0].obsFisco.xCampo = "  ";
         n.Det[0].obsFisco.xTexto = "F";
       },
       "obsItem",
       "<obsItem><obsCont xCampo=\"" + std::string(21, 'C') +
           "\"><xTexto>T</xTexto></obsCont><obsFisco xCampo=\"  \"><xTexto>F</xTexto>"
           "</obsFisco></obsItem>",
       {"TAG:<det nItem=\"1\"><obsItem> ID:VA03/xCampo(Identificação do Campo) - Tamanho maior "
        "que o máximo permitido.",
        "TAG:<det nItem=\"1\"><obsItem> ID:VA06/xCampo(Identificação do Campo) - Nenhum valor "
        "informado."}},
      {"observacao sem texto nao e escrita", [](TNFe& n) { n.Det[0].obsCont.xCampo = "C"; },
       "obsItem", "", {}},
  };
  for (const TCasoGrupo& c : casos) {
    SCOPED_TRACE(c.name);
    TNFe Documento;
    PreencherDocumento(Documento);
    c.preparar(Documento);
    TNFeW Escritor(Documento);
    Escritor.GerarXml();
    const std::string det = Grupo(Escritor.Gerador.ArquivoFormatoXML, "det");
    EXPECT_EQ(Todos(det, c.tag), c.esperado);
    EXPECT_EQ(Escritor.Gerador.ListaDeAlertas, c.alertas);
  }
}

TEST_F(TNFeWItensTest, ProdutoCodigosDeBarraENCM) {
  TProd& p = NFe.Det[0].Prod;
  std::string prod = Grupo(Gerar(), "prod");
  // 4.00: the empty barcodes become "SEM GTIN", in the XML and in the model
  EXPECT_EQ(prod,
            "<prod><cProd>001</cProd><cEAN>SEM GTIN</cEAN><xProd>CAMISETA</xProd>"
            "<NCM>61091000</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>2.0000</qCom>"
            "<vUnCom>50.1250000000</vUnCom><vProd>100.25</vProd><cEANTrib>SEM GTIN</cEANTrib>"
            "<uTrib>UN</uTrib><qTrib>2.0000</qTrib><vUnTrib>50.1250000000</vUnTrib>"
            "<indTot>1</indTot></prod>");
  EXPECT_EQ(p.cEAN, "SEM GTIN");
  EXPECT_EQ(p.cEANTrib, "SEM GTIN");

  p.cEAN = "7891000315508";  // wrong check digit
  p.NCM = "6109100";
  Gerar();
  EXPECT_EQ(W.Gerador.ListaDeAlertas,
            (std::vector<std::string>{
                "TAG:<det nItem=\"1\"><prod> ID:I03/cEAN(Código de Barra do Item) - Dígito "
                "verificador do GTIN inválido.",
                "TAG:<det nItem=\"1\"><prod> ID:I05/NCM(Código NCM) - Conteúdo inválido."}));

  // 3.10 writes an empty barcode as it is and unit values with ten places
  NFe.infNFe.SetVersao(3.1);
  p.cEAN = "";
  p.cEANTrib = " ";
  p.NCM = "00";
  prod = Grupo(Gerar(), "prod");
  const std::string inicio = "<prod><cProd>001</cProd><cEAN/><xProd>";
  EXPECT_EQ(prod.substr(0, inicio.size()), inicio);
  const std::string meio = "<vProd>100.25</vProd><cEANTrib/><uTrib>UN</uTrib>";
  EXPECT_EQ(prod.substr(prod.find("<vProd>"), meio.size()), meio);
  EXPECT_EQ(W.Gerador.ListaDeAlertas, std::vector<std::string>{});
}

TEST_F(TNFeWItensTest, NFCeEmHomologacaoSoTrocaADescricaoDoPrimeiroItem) {
  NFe.Ide.modelo = 65;
  NFe.Ide.tpAmb = TpcnTipoAmbiente::taHomologacao;
  NFe.Det.New().Assign(NFe.Det[0]);
  NFe.Det[1].Prod.nItem = 2;
  const std::string xml = Gerar();
  EXPECT_EQ(Todos(xml, "xProd"),
            "<xProd>NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xProd>"
            "<xProd>CAMISETA</xProd>");
}

TEST_F(TNFeWItensTest, ServicoNaoTemICMSNemII) {
  NFe.Det[0].Prod.CFOP = "3102";  // would give II to goods
  NFe.Det[0].Imposto.IPI.CST = TpcnCstIpi::ipi53;
  NFe.Det[0].Imposto.ISSQN.cListServ = "14.01";
  NFe.Det[0].Imposto.ISSQN.cMunFG = 3550308;
  std::string imposto = Grupo(Gerar(), "imposto");
  EXPECT_EQ(imposto,
            "<imposto><IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI><ISSQN>"
            "<vBC>0.00</vBC><vAliq>0.0000</vAliq><vISSQN>0.00</vISSQN><cMunFG>3550308</cMunFG>"
            "<cListServ>14.01</cListServ><indISS>1</indISS><indIncentivo>1</indIncentivo></ISSQN>"
            "<PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS><COFINSNT><CST>07</CST></COFINSNT>"
            "</COFINS></imposto>");
  // layout 3.00: a service-list code alone does not make a service item
  NFe.infNFe.SetVersao(3.0);
  imposto = Grupo(Gerar(), "imposto");
  EXPECT_EQ(imposto.substr(0, 22), "<imposto><ICMS><ICMS00");
  EXPECT_NE(Grupo(imposto, "II"), "");
}

// ---------------------------------------------------------------------------------------------
// Count limits: the alert, and every entry still written

struct TCasoLimite {
  const char* name;
  std::function<void(TNFe&)> preparar;
  const char* marca;  // what each entry writes once
  int quantidade;
  std::vector<std::string> alertas;
};

TEST_F(TNFeWItensTest, LimitesAlertamSemCortarAsListas) {
  auto itens = [](int n) {
    return [n](TNFe& d) {
      for (int k = 2; k <= n; ++k) {
        d.Det.New().Assign(d.Det[0]);
        d.Det[k - 1].Prod.nItem = k;
      }
    };
  };
  auto dups = [](int n) {
    return [n](TNFe& d) {
      for (int k = 0; k < n; ++k) {
        TDupCollectionItem& u = d.Cobr.Dup.New();
        u.nDup = "001";
        u.dVenc = TDateTime::EncodeDate(2020, 3, 1);
        u.vDup = 1;
      }
    };
  };
  auto reboques = [](int n) {
    return [n](TNFe& d) {
      for (int k = 0; k < n; ++k) d.Transp.Reboque.New().placa = "ABC1234";
    };
  };
  auto pagamentos = [](int n) {
    return [n](TNFe& d) {
      for (int k = 1; k < n; ++k) d.pag.New().Assign(d.pag[0]);
    };
  };
  const std::string maximo = "Número de ocorrências maior que o máximo permitido - Máximo ";
  const TCasoLimite casos[] = {
      {"990 itens", itens(990), "<det nItem=", 990, {}},
      {"991 itens", itens(991), "<det nItem=", 991,
       {"TAG: ID:H02/nItem(Numero do item) - " + maximo + "990."}},
      {"120 parcelas", dups(120), "<dup>", 120, {}},
      {"121 parcelas", dups(121), "<dup>", 121,
       {"TAG:<cobr> ID:Y07/dup(Numero do item) - " + maximo + "120."}},
      {"5 reboques", reboques(5), "<reboque>", 5, {}},
      {"6 reboques", reboques(6), "<reboque>", 6,
       {"TAG:<transp> ID:X22/reboque(Reboque) - " + maximo + "5."}},
      {"100 pagamentos", pagamentos(100), "<detPag>", 100, {}},
      {"101 pagamentos", pagamentos(101), "<detPag>", 101,
       {"TAG: ID:YA01/pag() - " + maximo + "100."}},
      {"9 codigos NVE",
       [](TNFe& d) {
         for (int k = 0; k < 9; ++k) d.Det[0].Prod.NVE.New().NVE = "AA0001";
       },
       "<NVE>", 9, {"TAG:<det nItem=\"1\"><prod> ID:I05a/NVE(Numero do item) - " + maximo + "8."}},
      {"dois medicamentos em 4.00",
       [](TNFe& d) {
         for (int k = 0; k < 2; ++k) d.Det[0].Prod.med.New().cProdANVISA = "ISENTO";
       },
       "<med>", 2, {"TAG:<det nItem=\"1\"><prod> ID:K01/med(Numero do item) - " + maximo + "1."}},
      {"5001 volumes",
       [](TNFe& d) {
         for (int k = 0; k < 5001; ++k) d.Transp.Vol.New().qVol = 1;
       },
       "<vol>", 5001, {"TAG:<transp> ID:X26/vol(Volumes) - " + maximo + "5000."}},
  };
  for (const TCasoLimite& c : casos) {
    SCOPED_TRACE(c.name);
    TNFe Documento;
    PreencherDocumento(Documento);
    c.preparar(Documento);
    TNFeW Escritor(Documento);
    Escritor.GerarXml();
    EXPECT_EQ(Contar(Escritor.Gerador.ArquivoFormatoXML, c.marca), c.quantidade);
    EXPECT_EQ(Escritor.Gerador.ListaDeAlertas, c.alertas);
  }
}

TEST_F(TNFeWItensTest, TotaisTransporteCobrancaEPagamentos) {
  const std::string nenhum = "Nenhum valor informado.";
  const TCasoGrupo casos[] = {
      {"cobranca so com parcelas nao tem fatura",
       [](TNFe& n) {
         for (int k = 1; k <= 2; ++k) {
           TDupCollectionItem& d = n.Cobr.Dup.New();
           d.nDup = "00" + std::to_string(k);
           d.dVenc = TDateTime::EncodeDate(2020, 3, k);
           d.vDup = 50;
         }
       },
       "cobr",
       "<cobr><dup><nDup>001</nDup><dVenc>2020-03-01</dVenc><vDup>50.00</vDup></dup>"
       "<dup><nDup>002</nDup><dVenc>2020-03-02</dVenc><vDup>50.00</vDup></dup></cobr>",
       {}},
      {"fatura so com o numero e campos obrigatorios", [](TNFe& n) { n.Cobr.Fat.nFat = "F1"; },
       "cobr",
       "<cobr><fat><nFat>F1</nFat><vOrig>0.00</vOrig><vDesc>0.00</vDesc><vLiq>0.00</vLiq></fat>"
       "</cobr>",
       {}},
      {"parcela sem numero nem vencimento em 4.00",
       [](TNFe& n) { n.Cobr.Dup.New().vDup = 10; }, "dup",
       "<dup><nDup/><dVenc/><vDup>10.00</vDup></dup>",
       {"TAG:<cobr><dup> ID:Y08/nDup(Número da duplicata) - " + nenhum,
        "TAG:<cobr><dup> ID:Y09/dVenc(Data de vencimento) - " + nenhum}},
      {"parcela sem numero nem vencimento em 3.10",
       [](TNFe& n) {
         n.infNFe.SetVersao(3.1);
         n.Cobr.Dup.New().vDup = 10;
       },
       "dup", "<dup><vDup>10.00</vDup></dup>", {}},
      {"pagamento sem integracao nao tem cartao",
       [](TNFe& n) {
         n.pag[0].CNPJ = "11222333000181";
         n.pag[0].tBand = TpcnBandeiraCartao::bcVisa;
         n.pag[0].cAut = "1";
       },
       "pag", "<pag><detPag><tPag>01</tPag><vPag>100.25</vPag></detPag></pag>", {}},
      {"NFC-e em 3.10: um pag por pagamento, sem troco",
       [](TNFe& n) {
         n.infNFe.SetVersao(3.1);
         n.Ide.modelo = 65;
         n.pag.New().Assign(n.pag[0]);
         n.pag[1].tPag = TpcnFormaPagamento::fpCartaoDebito;
         n.pag.vTroco = 5;
       },
       "pag",
       "<pag><tPag>01</tPag><vPag>100.25</vPag></pag><pag><tPag>04</tPag><vPag>100.25</vPag>"
       "</pag>",
       {}},
      {"NF-e em 3.10 nao tem pagamentos", [](TNFe& n) { n.infNFe.SetVersao(3.1); }, "pag", "", {}},
      {"transportadora isenta fica com a palavra",
       [](TNFe& n) {
         n.Transp.Transporta.xNome = "TRANSP";
         n.Transp.Transporta.IE = "ISENTO";
       },
       "transporta", "<transporta><xNome>TRANSP</xNome><IE>ISENTO</IE></transporta>", {}},
      {"isento em minusculas vira digitos, isto e, nada",
       [](TNFe& n) {
         n.Transp.Transporta.xNome = "TRANSP";
         n.Transp.Transporta.IE = "isento";
       },
       "transporta", "<transporta><xNome>TRANSP</xNome></transporta>", {}},
      {"inscricao com pontos fica com os digitos",
       [](TNFe& n) {
         n.Transp.Transporta.CNPJCPF = "111.444.777-35";
         n.Transp.Transporta.IE = "110.042.490.114";
         n.Transp.Transporta.UF = "SX";
       },
       "transporta",
       "<transporta><CPF>11144477735</CPF><IE>110042490114</IE><UF>SX</UF></transporta>",
       {"TAG:<transp><transporta> ID:X10/UF(Sigla da UF) - Conteúdo inválido."}},
      {"retencao so com o municipio",
       [](TNFe& n) { n.Transp.retTransp.cMunFG = 3550308; }, "retTransp",
       "<retTransp><vServ>0.00</vServ><vBCRet>0.00</vBCRet><pICMSRet>0.00</pICMSRet>"
       "<vICMSRet>0.00</vICMSRet><CFOP/><cMunFG>3550308</cMunFG></retTransp>",
       {"TAG:<transp><retTransp> ID:X16/CFOP(CFOP) - Conteúdo inválido.",
        "TAG:<transp><retTransp> ID:X16/CFOP(CFOP) - " + nenhum}},
      {"seis reboques: o alerta antes dos grupos",
       [](TNFe& n) {
         for (int k = 0; k < 6; ++k) n.Transp.Reboque.New().placa = "ABC123" + std::to_string(k);
         n.Transp.Reboque[5].UF = "XX";
       },
       "reboque",
       "<reboque><placa>ABC1230</placa></reboque><reboque><placa>ABC1231</placa></reboque>"
       "<reboque><placa>ABC1232</placa></reboque><reboque><placa>ABC1233</placa></reboque>"
       "<reboque><placa>ABC1234</placa></reboque><reboque><placa>ABC1235</placa><UF>XX</UF>"
       "</reboque>",
       {"TAG:<transp> ID:X22/reboque(Reboque) - Número de ocorrências maior que o máximo "
        "permitido - Máximo 5.",
        "TAG:<transp><reboque> ID:X24/UF(Sigla da UF) - Conteúdo inválido."}},
      {"volumes com lacres",
       [](TNFe& n) {
         TVolCollectionItem& v = n.Transp.Vol.New();
         v.qVol = 3;
         v.pesoB = D("1.5");
         v.Lacres.New().nLacre = "L1";
       },
       "vol", "<vol><qVol>3</qVol><pesoB>1.500</pesoB><lacres><nLacre>L1</nLacre></lacres></vol>",
       {}},
      {"totais de servico em 3.10 sem data de competencia",
       [](TNFe& n) {
         n.infNFe.SetVersao(3.1);
         n.Total.ISSQNtot.vServ = 10;
         n.Total.ISSQNtot.cRegTrib = TpcnRegTribISSQN::RTISSNenhum;
       },
       "ISSQNtot", "<ISSQNtot><vServ>10.00</vServ><dCompet/></ISSQNtot>",
       {"TAG:<total><ISSQNtot> ID:W22a/dCompet(Data da Prestação do Serviço) - " + nenhum}},
      {"totais em 3.10 sem os campos de 4.00",
       [](TNFe& n) {
         n.infNFe.SetVersao(3.1);
         n.Total.ICMSTot.vFCP = 1;
         n.Total.ICMSTot.qBCMono = 1;
       },
       "ICMSTot",
       "<ICMSTot><vBC>100.25</vBC><vICMS>18.05</vICMS><vICMSDeson>0.00</vICMSDeson>"
       "<vBCST>0.00</vBCST><vST>0.00</vST><vProd>100.25</vProd><vFrete>0.00</vFrete>"
       "<vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00</vIPI><vPIS>0.00</vPIS>"
       "<vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro><vNF>100.25</vNF></ICMSTot>",
       {}},
      {"totais em 4.00 com monofasicos com duas casas",
       [](TNFe& n) {
         n.Total.ICMSTot.qBCMono = D("12.5");
         n.Total.ICMSTot.vICMSMono = 3;
         n.Total.ICMSTot.vTotTrib = D("9.99");
       },
       "ICMSTot",
       "<ICMSTot><vBC>100.25</vBC><vICMS>18.05</vICMS><vICMSDeson>0.00</vICMSDeson>"
       "<vFCP>0.00</vFCP><vBCST>0.00</vBCST><vST>0.00</vST><vFCPST>0.00</vFCPST>"
       "<vFCPSTRet>0.00</vFCPSTRet><qBCMono>12.50</qBCMono><vICMSMono>3.00</vICMSMono>"
       "<vProd>100.25</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc>"
       "<vII>0.00</vII><vIPI>0.00</vIPI><vIPIDevol>0.00</vIPIDevol><vPIS>0.00</vPIS>"
       "<vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro><vNF>100.25</vNF>"
       "<vTotTrib>9.99</vTotTrib></ICMSTot>",
       {}},
  };
  for (const TCasoGrupo& c : casos) {
    SCOPED_TRACE(c.name);
    TNFe Documento;
    PreencherDocumento(Documento);
    c.preparar(Documento);
    TNFeW Escritor(Documento);
    Escritor.GerarXml();
    EXPECT_EQ(Todos(Escritor.Gerador.ArquivoFormatoXML, c.tag), c.esperado);
    EXPECT_EQ(Escritor.Gerador.ListaDeAlertas, c.alertas);
  }
}

// ---------------------------------------------------------------------------------------------
// Older layouts: exact golden files (one element per line, so that a change reads as a diff)

std::string UmElementoPorLinha(const std::string& xml) {
  std::string r;
  for (std::size_t k = 0; k < xml.size(); ++k) {
    r += xml[k];
    if (xml[k] == '>' && k + 1 < xml.size() && xml[k + 1] == '<') r += '\n';
  }
  return r + "\n";
}

std::string CaminhoGolden(const std::string& nome) {
  return std::string(TESSALY_SOURCE_DIR) + "/nfe/model/testdata/" + nome;
}

std::string LerArquivo(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Compares with the golden file; TESSALY_ATUALIZAR_GOLDEN=1 writes it anew instead.
void ConferirGolden(const std::string& xml, const std::string& nome) {
  const std::string texto = UmElementoPorLinha(xml);
  if (std::getenv("TESSALY_ATUALIZAR_GOLDEN")) {
    std::ofstream(CaminhoGolden(nome), std::ios::binary) << texto;
    return;
  }
  EXPECT_EQ(texto, LerArquivo(CaminhoGolden(nome)));
}


TEST_F(TNFeWItensTest, Leiaute310ConfereComOGoldenEValidaNoEsquema) {
  TNFe Documento;
  PreencherDocumento(Documento, 3.1);
  PreencherItensAntigos(Documento);
  Documento.Det[2].Imposto.ISSQN.cListServ = "14.01";
  Documento.Ide.indPag = TpcnIndicadorPagamento::ipPrazo;
  TNFeW Escritor(Documento);
  EXPECT_TRUE(Escritor.GerarXml());
  EXPECT_EQ(Escritor.Gerador.ListaDeAlertas, std::vector<std::string>{});
  ConferirGolden(Escritor.Gerador.ArquivoFormatoXML, "nfe_v3.10.xml");
  const std::map<int, std::string> queixas =
      ValidarTodos({Escritor.Gerador.ArquivoFormatoXML}, "nfe_v3.10.xsd");
  EXPECT_EQ(queixas.empty() ? std::string() : queixas.begin()->second, "");
}

TEST_F(TNFeWItensTest, Leiaute200ConfereComOGolden) {
  TNFe Documento;
  PreencherDocumento(Documento, 2.0);
  Documento.Ide.dEmi = TDateTime::EncodeDate(2010, 3, 1);
  PreencherItensAntigos(Documento);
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
  TNFeW Escritor(Documento);
  Escritor.GerarXml();
  ConferirGolden(Escritor.Gerador.ArquivoFormatoXML, "nfe_v2.00.xml");
}

TEST_F(TNFeWItensTest, GruposDoProduto) {
  auto DI = [](TpcnTipoViaTransp via) {
    return [via](TNFe& n) {
      TDICollectionItem& d = n.Det[0].Prod.DI.New();
      d.nDi = "1";
      d.dDi = TDateTime::EncodeDate(2020, 1, 10);
      d.dDesemb = TDateTime::EncodeDate(2020, 1, 12);
      d.xLocDesemb = "SANTOS";
      d.UFDesemb = "SP";
      d.cExportador = "E";
      d.tpViaTransp = via;
    };
  };
  const TCasoGrupo casos[] = {
      {"AFRMM zero com via maritima e escrito", DI(TpcnTipoViaTransp::tvMaritima), "vAFRMM",
       "<vAFRMM>0.00</vAFRMM>", {}},
      {"AFRMM zero com via rodoviaria fica de fora", DI(TpcnTipoViaTransp::tvRodoviaria),
       "vAFRMM", "", {}},
      {"GLP: 100 com duas casas, o resto com quatro",
       [](TNFe& n) {
         TComb& c = n.Det[0].Prod.comb;
         c.cProdANP = 210203001;
         c.descANP = "GLP";
         c.pGLP = 100;
         c.pGNn = D("99.5");
         c.pGNi = D("0.5");
         c.vPart = D("5.5");
         c.UFcons = "SP";
       },
       "comb",
       "<comb><cProdANP>210203001</cProdANP><descANP>GLP</descANP><pGLP>100.00</pGLP>"
       "<pGNn>99.5000</pGNn><pGNi>0.5000</pGNi><vPart>5.50</vPart><UFCons>SP</UFCons></comb>",
       {}},
      {"combustivel do leiaute 1.10 com ICMS proprio",
       [](TNFe& n) {
         n.infNFe.SetVersao(1.1);
         n.Det[0].Prod.comb.cProdANP = 1;
         n.Det[0].Prod.comb.ICMS.vBCICMS = 10;
       },
       "comb",
       "<comb><cProdANP>000000001</cProdANP><ICMSComb><vBCICMS>10.00</vBCICMS>"
       "<vICMS>0.00</vICMS><vBCICMSST>0.00</vBCICMSST><vICMSST>0.00</vICMSST></ICMSComb>"
       "</comb>",
       {}},
      {"NVE vazio nao e escrito mas alerta", [](TNFe& n) { n.Det[0].Prod.NVE.New(); }, "NVE", "",
       {"TAG:<det nItem=\"1\"><prod> ID:I05a/NVE(Nomenclatura de Valor Aduaneiro e Estatística) - "
        "Conteúdo inválido."}},
      {"dois medicamentos em 3.10 sem alerta",
       [](TNFe& n) {
         n.infNFe.SetVersao(3.1);
         for (int k = 0; k < 2; ++k) {
           TmedCollectionItem& m = n.Det[0].Prod.med.New();
           m.nLote = "L";
           m.dFab = TDateTime::EncodeDate(2020, 1, 1);
           m.dVal = TDateTime::EncodeDate(2021, 1, 1);
         }
       },
       "med",
       "<med><nLote>L</nLote><qLote>0.000</qLote><dFab>2020-01-01</dFab><dVal>2021-01-01</dVal>"
       "<vPMC>0.00</vPMC></med><med><nLote>L</nLote><qLote>0.000</qLote><dFab>2020-01-01</dFab>"
       "<dVal>2021-01-01</dVal><vPMC>0.00</vPMC></med>",
       {}},
      {"codigo ANVISA de seis caracteres que nao e ISENTO",
       [](TNFe& n) { n.Det[0].Prod.med.New().cProdANVISA = "ABCDEF"; }, "med",
       "<med><cProdANVISA>ABCDEF</cProdANVISA><vPMC>0.00</vPMC></med>",
       {"TAG:<det nItem=\"1\"><prod><med> ID:K01a/cProdANVISA(Código de Produto da ANVISA) - "
        "Valor inválido.."}},
  };
  for (const TCasoGrupo& c : casos) {
    SCOPED_TRACE(c.name);
    TNFe Documento;
    PreencherDocumento(Documento);
    c.preparar(Documento);
    TNFeW Escritor(Documento);
    Escritor.GerarXml();
    EXPECT_EQ(Todos(Grupo(Escritor.Gerador.ArquivoFormatoXML, "det"), c.tag), c.esperado);
    EXPECT_EQ(Escritor.Gerador.ListaDeAlertas, c.alertas);
  }
}

}  // namespace
