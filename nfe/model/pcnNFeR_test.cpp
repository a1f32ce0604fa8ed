#include "nfe/model/pcnNFeR.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "dfe/xml/TimeZoneConf.h"
#include "nfe/model/pcnNFeW.h"
#include "nfe/model/testsupport/NFeExemplo.h"
#include "platform/ZUZaUtil.h"
#include "platform/testsupport/FusoDaMaquina.h"

namespace {

std::string Carregar(const std::string& arquivo) {
  std::ifstream f("testdata/" + arquivo, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void Ler(TNFe& n, const std::string& xml) {
  TNFeR r(n);
  r.Leitor.Arquivo = xml;
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.Leitor.Arquivo, xml);
}

std::string Erro(TNFe& n, const std::string& xml) {
  TNFeR r(n);
  r.Leitor.Arquivo = xml;
  try {
    r.LerXml();
  } catch (const ENFeRException& e) {
    return e.what();
  }
  return "(sem erro)";
}

// A small note of the given version around the given body (the groups after ide).
std::string Nota(const std::string& versao, const std::string& corpo,
                 const std::string& ide = "<ide><cNF>1</cNF></ide>") {
  return "<NFe><infNFe versao=\"" + versao +
         "\" Id=\"NFe35200112345678000195550010000000011876543210\">" + ide + corpo +
         "</infNFe></NFe>";
}

TDateTime DH(int a, int m, int d, int h = 0, int n = 0, int s = 0) {
  return TDateTime::EncodeDateTime(a, m, d, h, n, s);
}

// ---------------------------------------------------------------------------------------------
// The authorised-invoice fixture, group by group

TEST(TNFeR, LeONfeProcCompleto) {
  TNFe n;
  Ler(n, Carregar("leitor_nfeProc_v4.00.xml"));

  EXPECT_EQ(n.infNFe.ID, "NFe35200112345678000195550010000000011876543210");
  EXPECT_DOUBLE_EQ(n.infNFe.GetVersao(), 4.0);
  EXPECT_EQ(n.Ide.cNF, 87654321);
  EXPECT_EQ(n.Ide.natOp, "VENDA & REMESSA");
  EXPECT_EQ(n.Ide.indPag, TpcnIndicadorPagamento::ipNenhum);
  EXPECT_EQ(n.Ide.dEmi, DH(2020, 1, 15, 10, 30));
  EXPECT_EQ(n.Ide.dSaiEnt, DH(2020, 1, 15, 11, 0));
  EXPECT_EQ(n.Ide.idDest, TpcnDestinoOperacao::doInterestadual);
  EXPECT_EQ(n.Ide.tpAmb, TpcnTipoAmbiente::taHomologacao);
  EXPECT_EQ(n.Ide.indIntermed, TindIntermed::iiOperacaoComIntermediador);
  ASSERT_EQ(n.Ide.NFref.Count(), 4);
  EXPECT_EQ(n.Ide.NFref[0].refNFe, "35200112345678000195550010000000021876543215");
  EXPECT_EQ(n.Ide.NFref[1].RefNF.modelo, 1);
  EXPECT_EQ(n.Ide.NFref[1].RefNF.nNF, 55);
  EXPECT_EQ(n.Ide.NFref[1].RefECF.modelo, TpcnECFModRef::ECFModRefVazio);
  EXPECT_EQ(n.Ide.NFref[2].RefNFP.modelo, "4");
  EXPECT_EQ(n.Ide.NFref[2].RefNFP.CNPJCPF, "11144477735");
  EXPECT_EQ(n.Ide.NFref[3].RefECF.modelo, TpcnECFModRef::ECFModRef2D);
  EXPECT_EQ(n.Ide.NFref[3].RefECF.nCOO, "000123");

  EXPECT_EQ(n.Emit.CNPJCPF, "12345678000195");
  EXPECT_EQ(n.Emit.EnderEmit.CEP, 1001000);
  EXPECT_EQ(n.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(n.Emit.EnderEmit.xPais, "BRASIL");
  EXPECT_EQ(n.Emit.CRT, TpcnCRT::crtRegimeNormal);
  EXPECT_EQ(n.Dest.CNPJCPF, "11144477735");
  EXPECT_EQ(n.Dest.indIEDest, TpcnindIEDest::inNaoContribuinte);
  EXPECT_EQ(n.Dest.Email, "fulano@example.com");
  EXPECT_EQ(n.Retirada.xMun, "Campinas");
  EXPECT_EQ(n.Retirada.cPais, 0);
  EXPECT_EQ(n.Retirada.xPais, "");
  ASSERT_EQ(n.autXML.Count(), 1);

  ASSERT_EQ(n.Det.Count(), 2);
  const TDetCollectionItem& d1 = n.Det[0];
  EXPECT_EQ(d1.Prod.nItem, 1);
  EXPECT_EQ(d1.Prod.indEscala, TpcnIndEscala::ieRelevante);
  EXPECT_EQ(d1.Prod.vUnCom, TDecimal::FromString("50.125"));
  EXPECT_EQ(d1.Prod.IndTot, TpcnIndicadorTotal::itSomaTotalNFe);
  ASSERT_EQ(d1.Prod.rastro.Count(), 1);
  EXPECT_EQ(d1.Prod.rastro[0].dVal, DH(2021, 12, 1));
  EXPECT_EQ(d1.Imposto.vTotTrib, TDecimal::FromString("12.34"));
  EXPECT_EQ(d1.Imposto.ICMS.CST, TpcnCSTIcms::cst20);
  EXPECT_EQ(d1.Imposto.ICMS.CSOSN, TpcnCSOSNIcms::csosnVazio);
  EXPECT_EQ(d1.Imposto.ICMS.pRedBC, 10);
  EXPECT_EQ(d1.Imposto.ICMS.vICMS, TDecimal::FromString("10.8"));
  EXPECT_EQ(d1.Imposto.ICMS.pMVAST, 0);
  EXPECT_EQ(static_cast<int>(d1.Imposto.ICMS.modBCST), 255);
  EXPECT_EQ(d1.Imposto.IPI.CST, TpcnCstIpi::ipi50);
  EXPECT_EQ(d1.Imposto.PIS.CST, TpcnCstPis::pis07);
  EXPECT_EQ(d1.Imposto.COFINS.vCOFINS, 3);
  EXPECT_EQ(d1.Imposto.ICMSUFDest.pICMSInterPart, 100);
  EXPECT_EQ(d1.infAdProd, "linha 1\r\nlinha 2");
  EXPECT_EQ(d1.obsCont.xCampo, "Lote");
  EXPECT_EQ(d1.obsCont.xTexto, "A1");

  const TDetCollectionItem& d2 = n.Det[1];
  EXPECT_EQ(d2.Prod.comb.cProdANP, 320102001);
  EXPECT_EQ(d2.Prod.comb.UFcons, "RJ");
  EXPECT_EQ(d2.Prod.comb.ICMSCons.UFcons, "RJ");
  EXPECT_EQ(d2.Imposto.ICMS.CST, TpcnCSTIcms::cstRep60);
  EXPECT_EQ(d2.pDevol, 100);
  EXPECT_EQ(d2.vIPIDevol, 5);
  EXPECT_EQ(d2.Imposto.IPI.CST, TpcnCstIpi{});  // no IPI group: the constructor's value

  EXPECT_EQ(n.Total.ICMSTot.vNF, 155);
  EXPECT_EQ(n.Transp.retTransp.cMunFG, 3550308);
  ASSERT_EQ(n.Transp.Vol.Count(), 2);
  EXPECT_EQ(n.Transp.Vol[0].pesoL, TDecimal::FromString("1.234"));
  EXPECT_EQ(n.Transp.Vol[0].Lacres.Count(), 2);
  EXPECT_EQ(n.Transp.Vol[1].Lacres.Count(), 1);
  EXPECT_EQ(n.Transp.Reboque.Count(), 1);
  ASSERT_EQ(n.Cobr.Dup.Count(), 3);
  EXPECT_EQ(n.Cobr.Dup[2].nDup, "003");
  ASSERT_EQ(n.pag.Count(), 2);
  EXPECT_EQ(n.pag.vTroco, 5);
  EXPECT_EQ(n.pag[0].tpIntegra, TtpIntegra::tiPagNaoIntegrado);
  EXPECT_EQ(n.pag[0].tBand, TpcnBandeiraCartao::bcVisa);
  EXPECT_EQ(static_cast<int>(n.pag[1].tBand), 255);
  EXPECT_EQ(n.infIntermed.idCadIntTran, "LOJA");
  EXPECT_EQ(n.InfAdic.infCpl, "Pedido 12 & entrega");
  ASSERT_EQ(n.InfAdic.procRef.Count(), 1);
  EXPECT_EQ(n.InfAdic.procRef[0].tpAto, TtpAto::taTermoAcordo);
  EXPECT_EQ(n.exporta.UFSaidaPais, "SP");
  ASSERT_EQ(n.cana.fordia.Count(), 1);
  EXPECT_EQ(n.cana.fordia[0].dia, 1);
  EXPECT_EQ(n.infRespTec.idCSRT, 1);

  EXPECT_EQ(n.signature.URI, "#NFe35200112345678000195550010000000011876543210");
  EXPECT_EQ(n.signature.SignatureValue, "BBBB");
  EXPECT_EQ(n.procNFe.nProt, "135200000000001");
  EXPECT_EQ(n.procNFe.cStat, 100);
  EXPECT_EQ(n.procNFe.tpAmb, TpcnTipoAmbiente::taHomologacao);
  EXPECT_EQ(n.procNFe.dhRecbto, DH(2020, 1, 15, 10, 31, 5));
  EXPECT_EQ(n.procNFe.Versao, "");  // attributes of protNFe are not read
}

// ---------------------------------------------------------------------------------------------
// The note's identity

TEST(TNFeR, IdEVersaoDoInfNFe) {
  struct Caso {
    const char* name;
    std::string xml;
    std::string erro;  // empty: read
  };
  const Caso casos[] = {
      {"sem Id", "<NFe><infNFe versao=\"4.00\"><ide/></infNFe></NFe>",
       "Não encontrei o atributo: Id"},
      {"Id sem digito", "<NFe><infNFe versao=\"4.00\" Id=\"NFe\"></infNFe></NFe>",
       "Não encontrei o atributo: Id"},
      {"Id X1 passa", "<NFe><infNFe versao=\"4.00\" Id=\"X1\"></infNFe></NFe>", ""},
      {"versao com virgula", "<NFe><infNFe versao=\"4,00\" Id=\"X1\"></infNFe></NFe>", ""},
      {"versao vazia", "<NFe><infNFe versao=\"\" Id=\"X1\"></infNFe></NFe>",
       "Não encontrei o atributo: versao"},
      {"versao abc", "<NFe><infNFe versao=\"abc\" Id=\"X1\"></infNFe></NFe>",
       "Não encontrei o atributo: versao"},
      {"sem versao", "<NFe><infNFe Id=\"X1\"></infNFe></NFe>", "Não encontrei o atributo: versao"},
      {"texto vazio", "", "Não encontrei o atributo: Id"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.name);
    TNFe n;
    n.Ide.natOp = "ANTES";
    if (c.erro.empty()) {
      Ler(n, c.xml);
      EXPECT_DOUBLE_EQ(n.infNFe.GetVersao(), 4.0);
    } else {
      EXPECT_EQ(Erro(n, c.xml), c.erro);
      EXPECT_EQ(n.Ide.natOp, "ANTES");  // a refused text changes nothing
      EXPECT_EQ(n.infNFe.ID, "");
    }
  }
}

TEST(TNFeR, VersaoDoEnvoltorioNaoConta) {
  TNFe n;
  Ler(n,
      "<nfeProc versao=\"4.00\"><NFe><infNFe versao=\"3.10\" Id=\"NFe1\"><ide>"
      "<dhEmi>2015-03-10T14:25:00-03:00</dhEmi><dEmi>2001-01-01</dEmi>"
      "<hSaiEnt>08:30:00</hSaiEnt><indPag>1</indPag></ide></infNFe></NFe></nfeProc>");
  EXPECT_DOUBLE_EQ(n.infNFe.GetVersao(), 3.10);
  EXPECT_EQ(n.Ide.dEmi, DH(2015, 3, 10, 14, 25));
  EXPECT_EQ(n.Ide.hSaiEnt, TDateTime());
  EXPECT_EQ(n.Ide.indPag, TpcnIndicadorPagamento::ipPrazo);
}

TEST(TNFeR, Leiaute200) {
  TNFe n;
  Ler(n, Nota("2.00",
              "<dest><CNPJ>1</CNPJ><indIEDest>2</indIEDest></dest>"
              "<pag><tPag>01</tPag><vPag>1.00</vPag></pag>"
              "<total><ISSQNtot><vServ>1.00</vServ><dCompet>2010-05-01</dCompet>"
              "<cRegTrib>1</cRegTrib></ISSQNtot></total>",
              "<ide><cNF>00000000</cNF><dEmi>2010-05-01</dEmi><hSaiEnt>08:30:00</hSaiEnt>"
              "<dhEmi>2015-03-10T14:25:00-03:00</dhEmi></ide>"));
  EXPECT_EQ(n.Ide.cNF, -2);  // a real zero code
  EXPECT_EQ(n.Ide.dEmi, DH(2010, 5, 1));
  EXPECT_EQ(n.Ide.hSaiEnt, TDateTime::FromMilliseconds((8 * 60 + 30) * 60000LL));
  EXPECT_EQ(n.Dest.indIEDest, TpcnindIEDest::inContribuinte);  // not read before 3.00
  EXPECT_EQ(n.pag.Count(), 0);
  EXPECT_EQ(n.Total.ISSQNtot.vServ, 1);
  EXPECT_EQ(n.Total.ISSQNtot.dCompet, TDateTime());
  EXPECT_EQ(n.Total.ISSQNtot.cRegTrib, TpcnRegTribISSQN{});  // not read before 3.00
}

TEST(TNFeR, PagamentosAntesDe400SaoGruposPag) {
  TNFe n;
  Ler(n, Nota("3.10",
              "<pag><tPag>01</tPag><vPag>1.00</vPag></pag><pag><tPag>03</tPag><vPag>2.00</vPag>"
              "<vTroco>9.00</vTroco></pag>"));
  ASSERT_EQ(n.pag.Count(), 2);
  EXPECT_EQ(n.pag[1].tPag, TpcnFormaPagamento::fpCartaoCredito);
  EXPECT_EQ(n.pag.vTroco, 0);
}

// ---------------------------------------------------------------------------------------------
// A read starts from a fresh note

TEST(TNFeR, SegundaLeituraNaoHerdaNadaDaPrimeira) {
  TNFe n;
  Ler(n, Carregar("leitor_nfeProc_v4.00.xml"));
  ASSERT_FALSE(n.procNFe.nProt.empty());
  // The same note, not authorised, without billing, transport lists, payments or places.
  Ler(n, Nota("4.00", "<det nItem=\"1\"><prod><cProd>X</cProd></prod></det><total/>"));
  EXPECT_EQ(n.procNFe.nProt, "");
  EXPECT_EQ(n.procNFe.cStat, 0);
  EXPECT_EQ(n.Cobr.Dup.Count(), 0);
  EXPECT_EQ(n.Cobr.Fat.nFat, "");
  EXPECT_EQ(n.Transp.Vol.Count(), 0);
  EXPECT_EQ(n.Transp.Reboque.Count(), 0);
  EXPECT_EQ(n.pag.Count(), 0);
  EXPECT_EQ(n.pag.vTroco, 0);
  EXPECT_EQ(n.Retirada.xLgr, "");
  EXPECT_EQ(n.Ide.NFref.Count(), 0);
  EXPECT_EQ(n.signature.SignatureValue, "");
  EXPECT_EQ(n.Emit.EnderEmit.cPais, 1058);  // the new note's defaults
  ASSERT_EQ(n.Det.Count(), 1);
  EXPECT_EQ(n.Det[0].Prod.cProd, "X");
}

TEST(TNFeR, ErroNoMeioDaLeituraDeixaANotaComoEstava) {
  TNFe n;
  Ler(n, Carregar("leitor_nfeProc_v4.00.xml"));
  EXPECT_EQ(Erro(n, Nota("4.00", "<transp><retTransp><vServ>1.00</vServ></retTransp></transp>")),
            "'' não é um valor inteiro válido.");
  EXPECT_EQ(n.procNFe.nProt, "135200000000001");
  EXPECT_EQ(n.Det.Count(), 2);
}

TEST(TNFeR, ProtocoloSoDaPropriaChave) {
  const std::string outra =
      "<protNFe versao=\"4.00\"><infProt><chNFe>35999999999999999999550010000000011876543210"
      "</chNFe><nProt>999</nProt><cStat>100</cStat></infProt></protNFe>";
  const std::string propria =
      "<protNFe versao=\"4.00\"><infProt><chNFe>35200112345678000195550010000000011876543210"
      "</chNFe><nProt>135</nProt><cStat>100</cStat></infProt></protNFe>";
  TNFe n;
  Ler(n, "<nfeProc>" + Nota("4.00", "") + outra + "</nfeProc>");
  EXPECT_EQ(n.procNFe.nProt, "");
  EXPECT_TRUE(n.procNFe.protocoloDeOutraChave);  // dropped, but the caller is told
  Ler(n, "<nfeProc>" + Nota("4.00", "") + outra + propria + "</nfeProc>");
  EXPECT_EQ(n.procNFe.nProt, "135");
  EXPECT_TRUE(n.procNFe.protocoloDeOutraChave);
  Ler(n, "<nfeProc>" + Nota("4.00", "") + propria + "</nfeProc>");
  EXPECT_FALSE(n.procNFe.protocoloDeOutraChave);
}

// A protocol whose digVal is not the note's digest is kept, as the caller may need it, but flagged:
// it authorised another text than this one.
TEST(TNFeR, ProtocoloDeOutroDigestVemMarcado) {
  const std::string base = Carregar("leitor_nfeProc_v4.00.xml");
  const struct {
    const char* name;
    std::string xml;
    bool divergente;
  } casos[] = {
      {"o mesmo digest", base, false},
      {"outro digest",
       SubstituirTexto(base, "<digVal>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</digVal>",
                       "<digVal>BBBBBBBBBBBBBBBBBBBBBBBBBBB=</digVal>"),
       true},
      {"nota sem assinatura",
       SubstituirTexto(base, "<DigestValue>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</DigestValue>",
                       "<DigestValue></DigestValue>"),
       true},
      {"protocolo sem digVal",
       SubstituirTexto(base, "<digVal>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</digVal>", ""), false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    TNFe n;
    Ler(n, c.xml);
    EXPECT_EQ(n.procNFe.nProt, "135200000000001");
    EXPECT_EQ(n.procNFe.digValDivergente, c.divergente);
    EXPECT_FALSE(n.procNFe.protocoloDeOutraChave);
  }
}

// An absent or unknown environment reads as production, as callers expect, and says it was not
// given, in the note and in its protocol.
TEST(TNFeR, AmbienteNaoInformadoVemMarcado) {
  const std::string base = Carregar("leitor_nfeProc_v4.00.xml");
  const struct {
    const char* name;
    std::string de, para;
    TpcnTipoAmbiente ambiente;
    bool informado;
  } casos[] = {
      {"homologacao", "<tpAmb>2</tpAmb>", "<tpAmb>2</tpAmb>", TpcnTipoAmbiente::taHomologacao,
       true},
      {"producao", "<tpAmb>2</tpAmb>", "<tpAmb>1</tpAmb>", TpcnTipoAmbiente::taProducao, true},
      {"ausente", "<tpAmb>2</tpAmb>", "", TpcnTipoAmbiente::taProducao, false},
      {"desconhecido", "<tpAmb>2</tpAmb>", "<tpAmb>9</tpAmb>", TpcnTipoAmbiente::taProducao, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    TNFe n;
    Ler(n, SubstituirTexto(base, c.de, c.para));
    EXPECT_EQ(n.Ide.tpAmb, c.ambiente);
    EXPECT_EQ(n.Ide.tpAmbInformado, c.informado);
    EXPECT_EQ(n.procNFe.tpAmb, c.ambiente);
    EXPECT_EQ(n.procNFe.tpAmbInformado, c.informado);
  }
}

// ---------------------------------------------------------------------------------------------
// Items

TEST(TNFeR, ItensPelaOrdemEComSeusNumeros) {
  struct Caso {
    const char* name;
    std::string corpo;
    std::vector<int> numeros;
    std::vector<std::string> produtos;
  };
  auto det = [](const std::string& n, const std::string& c) {
    return "<det nItem=\"" + n + "\"><prod><cProd>" + c + "</cProd></prod></det>";
  };
  const Caso casos[] = {
      {"fora de ordem",
       det("1", "A") + det("3", "B") + det("2", "C") + "<total/>",
       {1, 3, 2},
       {"A", "B", "C"}},
      {"numeros repetidos", det("1", "A") + det("1", "B") + "<total/>", {1, 1}, {"A", "B"}},
      {"zeros a esquerda leem o proprio item",
       det("01", "A") + det("02", "B") + "<total/>",
       {1, 2},
       {"A", "B"}},
      {"sem total nenhum item", det("1", "A"), {}, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.name);
    TNFe n;
    Ler(n, Nota("4.00", c.corpo));
    ASSERT_EQ(n.Det.Count(), static_cast<int>(c.numeros.size()));
    for (int i = 0; i < n.Det.Count(); ++i) {
      EXPECT_EQ(n.Det[i].Prod.nItem, c.numeros[i]);
      EXPECT_EQ(n.Det[i].Prod.cProd, c.produtos[i]);
    }
  }
}

TEST(TNFeR, QuebraCRLFDentroDoItemSome) {
  TNFe n;
  Ler(n, Nota("4.00", "<det nItem=\"1\"><infAdProd>a\r\nb\nc</infAdProd></det><total/>"));
  EXPECT_EQ(n.Det[0].infAdProd, "ab\nc");
}

TEST(TNFeR, GruposICMSPelosCodigos) {
  struct Caso {
    const char* name;
    std::string icms;
    TpcnCSTIcms CST;
    TpcnCSOSNIcms CSOSN;
  };
  const Caso casos[] = {
      {"ICMS00", "<ICMS00><CST>00</CST></ICMS00>", TpcnCSTIcms::cst00, TpcnCSOSNIcms::csosnVazio},
      {"Simples 102", "<ICMSSN102><CSOSN>102</CSOSN></ICMSSN102>", TpcnCSTIcms::cstVazio,
       TpcnCSOSNIcms::csosn102},
      {"partilha 10", "<ICMSPart><CST>10</CST></ICMSPart>", TpcnCSTIcms::cstPart10,
       TpcnCSOSNIcms::csosnVazio},
      {"repasse 41", "<ICMSST><CST>41</CST></ICMSST>", TpcnCSTIcms::cstRep41,
       TpcnCSOSNIcms::csosnVazio},
      {"ICMS60", "<ICMS60><CST>60</CST></ICMS60>", TpcnCSTIcms::cst60, TpcnCSOSNIcms::csosnVazio},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.name);
    TNFe n;
    Ler(n, Nota("4.00",
                "<det nItem=\"1\"><imposto><ICMS>" + c.icms + "</ICMS></imposto></det><total/>"));
    EXPECT_EQ(n.Det[0].Imposto.ICMS.CST, c.CST);
    EXPECT_EQ(n.Det[0].Imposto.ICMS.CSOSN, c.CSOSN);
  }
}

TEST(TNFeR, IPISemSubgrupoTomaOTipoDaNota) {
  TNFe n;
  Ler(n,
      Nota("4.00", "<det nItem=\"1\"><imposto><IPI><cEnq>999</cEnq></IPI></imposto></det><total/>",
           "<ide><tpNF>1</tpNF></ide>"));
  EXPECT_EQ(n.Det[0].Imposto.IPI.CST, TpcnCstIpi::ipi03);
}

TEST(TNFeR, VersaoAntigaIgnoraIndEscala) {
  TNFe n;
  Ler(n, Nota("3.10", "<det nItem=\"1\"><prod><indEscala>S</indEscala></prod></det><total/>"));
  EXPECT_EQ(n.Det[0].Prod.indEscala, TpcnIndEscala::ieNenhum);
}

TEST(TNFeR, CombustivelSemICMSConsTomaAUFDoComb) {
  TNFe n;
  Ler(n, Nota("4.00",
              "<det nItem=\"1\"><prod><comb><cProdANP>1</cProdANP><pMixGN>12.5</pMixGN>"
              "<UFCons>SP</UFCons></comb></prod></det><total/>"));
  EXPECT_EQ(n.Det[0].Prod.comb.UFcons, "SP");
  EXPECT_EQ(n.Det[0].Prod.comb.ICMSCons.UFcons, "SP");
  EXPECT_EQ(n.Det[0].Prod.comb.pMixGN, TDecimal::FromString("12.5"));
}

// ---------------------------------------------------------------------------------------------
// Malformed and hostile texts: a clear error or the lenient result, never a crash

TEST(TNFeR, TextosMalformadosEHostis) {
  const std::string base = Carregar("leitor_nfeProc_v4.00.xml");
  struct Caso {
    const char* name;
    std::string xml;
    std::string erro;                      // empty: read
    std::function<void(const TNFe&)> ver;  // checks of a successful read
  };
  const Caso casos[] = {
      {"truncado no meio dos itens", base.substr(0, base.find("<det nItem=\"2\"") + 20), "",
       [](const TNFe& n) {
         EXPECT_EQ(n.Det.Count(), 0);  // without <total there is no item area
         EXPECT_EQ(n.procNFe.nProt, "");
       }},
      {"truncado no atributo Id", base.substr(0, base.find("Id=\"NFe") + 8),
       "Não encontrei o atributo: Id", nullptr},
      {"truncado antes do Id", base.substr(0, base.find("Id=\"NFe") - 1),
       "Não encontrei o atributo: Id", nullptr},
      {"namespace errado e lido igual",
       SubstituirTexto(base, "http://www.portalfiscal.inf.br/nfe", "urn:outro"), "",
       [](const TNFe& n) { EXPECT_EQ(n.Det.Count(), 2); }},
      {"elementos com prefixo nao sao lidos",
       Nota("4.00", "", "<nfe:ide><nfe:natOp>X</nfe:natOp></nfe:ide>"), "",
       [](const TNFe& n) { EXPECT_EQ(n.Ide.natOp, ""); }},
      {"protocolo dentro de comentario nao autoriza",
       Nota("4.00", "") +
           "<!-- <protNFe><infProt><chNFe>35200112345678000195550010000000011876543210</chNFe>"
           "<nProt>135</nProt><cStat>100</cStat></infProt></protNFe> -->",
       "", [](const TNFe& n) { EXPECT_EQ(n.procNFe.nProt, ""); }},
      {"comentario sem fim", Nota("4.00", "") + "<!-- <protNFe><nProt>1</nProt>", "",
       [](const TNFe& n) { EXPECT_EQ(n.procNFe.nProt, ""); }},
      {"grupos duplicados: vale o primeiro",
       Nota("4.00", "<emit><xNome>A</xNome></emit><emit><xNome>B</xNome></emit>"), "",
       [](const TNFe& n) { EXPECT_EQ(n.Emit.xNome, "A"); }},
      {"entidade de DTD nao e expandida",
       "<!DOCTYPE NFe [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" +
           Nota("4.00", "<emit><xNome>&x;</xNome></emit>"),
       "", [](const TNFe& n) { EXPECT_EQ(n.Emit.xNome, "&x;"); }},
      {"nItem nao numerico", Nota("4.00", "<det nItem=\"a\"></det><total/>"),
       "'a' não é um valor inteiro válido.", nullptr},
      {"nItem vazio", Nota("4.00", "<det nItem=\"\"></det><total/>"),
       "'' não é um valor inteiro válido.", nullptr},
      {"nItem com aspas simples numa nota de aspas duplas",
       Nota("4.00", "<det nItem='1'><prod/></det><total/>"), "'' não é um valor inteiro válido.",
       nullptr},
      {"nItem sem aspas de fecho", Nota("4.00", "<det nItem=\"1></det><total/>"),
       "'' não é um valor inteiro válido.", nullptr},
      {"data impossivel", Nota("4.00", "", "<ide><dhEmi>2020-02-30T10:00:00</dhEmi></ide>"),
       "Tag <DHEMI> com conteúdo inválido. 2020-02-30T10:00:00", nullptr},
      {"inteiro com letras", Nota("4.00", "", "<ide><nNF>12a</nNF></ide>"),
       "Tag <NNF> com conteúdo inválido. 12a", nullptr},
      {"dia do forDia ausente", Nota("4.00", "<cana><forDia><qtde>1</qtde></forDia></cana>"),
       "'' não é um valor inteiro válido.", nullptr},
      {"valor enorme",
       Nota("4.00", "<total><ICMSTot><vNF>" + std::string(60, '9') + "</vNF></ICMSTot></total>"),
       "", [](const TNFe& n) { EXPECT_EQ(n.Total.ICMSTot.vNF, 0); }},
      {"tags sem fecho", Nota("4.00", "<emit><xNome>A<enderEmit><xLgr>R"), "",
       [](const TNFe& n) { EXPECT_EQ(n.Emit.xNome, ""); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.name);
    TNFe n;
    if (c.erro.empty()) {
      Ler(n, c.xml);
      if (c.ver) c.ver(n);
    } else {
      EXPECT_EQ(Erro(n, c.xml), c.erro);
    }
  }
}

// Legal XML markup (CDATA sections, processing instructions, comments) anywhere in a note must
// read exactly as the same note written plainly: the item area is where the elements are, not
// where a text search for their tags would land.
TEST(TNFeR, MarcacaoXmlLegalLeComoANotaEscritaSimples) {
  const std::string base = Carregar("leitor_nfeProc_v4.00.xml");
  const auto trocar = [&](const std::string& de, const std::string& para) {
    EXPECT_NE(base.find(de), std::string::npos) << de;
    return SubstituirTexto(base, de, para);
  };
  const auto escrever = [](const TNFe& n) {
    TNFe copia;
    copia.Assign(n);
    TNFeW w(copia);
    w.GerarXml();
    return w.Gerador.ArquivoFormatoXML;
  };
  const struct {
    const char* name;
    std::string simples, marcada;
  } casos[] = {
      {"CDATA com um item no nome fantasia",
       trocar("<xFant>TESTE</xFant>", "<xFant>&lt;det nItem=\"7\"&gt;</xFant>"),
       trocar("<xFant>TESTE</xFant>", "<xFant><![CDATA[<det nItem=\"7\">]]></xFant>")},
      {"CDATA com o total na natureza da operacao",
       trocar("<natOp>VENDA &amp; REMESSA</natOp>", "<natOp>VENDA &lt;total&gt; X</natOp>"),
       trocar("<natOp>VENDA &amp; REMESSA</natOp>", "<natOp><![CDATA[VENDA <total> X]]></natOp>")},
      {"CDATA que imita o fim do campo e outro numero",
       trocar("<natOp>VENDA &amp; REMESSA</natOp>",
              "<natOp>VENDA&lt;/natOp&gt;&lt;nNF&gt;999&lt;/nNF&gt;</natOp>"),
       trocar("<natOp>VENDA &amp; REMESSA</natOp>",
              "<natOp><![CDATA[VENDA</natOp><nNF>999</nNF>]]></natOp>")},
      {"instrucao de processamento com um item", base,
       trocar("<xFant>TESTE</xFant>", "<xFant>TESTE</xFant><?x <det nItem=\"7\"?>")},
      {"instrucao de processamento com o total", base,
       trocar("<emit>", "<?x <total> <det nItem=\"7\">?><emit>")},
      {"comentario com um item entre os itens", base,
       trocar("<det nItem=\"2\">",
              "<!-- <det nItem=\"9\"><prod><cProd>X</cProd></prod></det> -->"
              "<det nItem=\"2\">")},
      {"CDATA no produto com o fim do item e o total",
       trocar("<xProd>CAMISETA</xProd>", "<xProd>CAMISETA&lt;/det&gt;&lt;total&gt;</xProd>"),
       trocar("<xProd>CAMISETA</xProd>", "<xProd><![CDATA[CAMISETA</det><total>]]></xProd>")},
      {"CDATA com um comentario dentro",
       trocar("<xFant>TESTE</xFant>", "<xFant>&lt;!-- x --&gt;</xFant>"),
       trocar("<xFant>TESTE</xFant>", "<xFant><![CDATA[<!-- x -->]]></xFant>")},
      {"CDATA e texto juntos", trocar("<xFant>TESTE</xFant>", "<xFant>A &amp; B</xFant>"),
       trocar("<xFant>TESTE</xFant>", "<xFant>A &amp; <![CDATA[B]]></xFant>")},
      {"comentario com o protocolo", base,
       trocar("<protNFe",
              "<!-- <protNFe><infProt><nProt>1</nProt></infProt></protNFe> --><protNFe")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    TNFe simples, marcada;
    Ler(simples, c.simples);
    Ler(marcada, c.marcada);
    EXPECT_EQ(marcada.Det.Count(), simples.Det.Count());
    EXPECT_EQ(marcada.Ide.nNF, simples.Ide.nNF);
    EXPECT_EQ(marcada.Ide.natOp, simples.Ide.natOp);
    EXPECT_EQ(marcada.Emit.xNome, simples.Emit.xNome);
    EXPECT_EQ(marcada.Emit.xFant, simples.Emit.xFant);
    EXPECT_EQ(marcada.Dest.xNome, simples.Dest.xNome);
    EXPECT_EQ(marcada.procNFe.nProt, simples.procNFe.nProt);
    EXPECT_TRUE(escrever(marcada) == escrever(simples)) << "the written notes differ";
  }
  TNFe n;
  Ler(n, trocar("<natOp>VENDA &amp; REMESSA</natOp>",
                "<natOp><![CDATA[VENDA</natOp><nNF>999</nNF>]]></natOp>"));
  EXPECT_EQ(n.Ide.nNF, 1);
  EXPECT_EQ(n.Ide.natOp, "VENDA</natOp><nNF>999</nNF>");
  EXPECT_EQ(n.Det.Count(), 2);
}

// A DOCTYPE in front makes the reader search the text itself instead of its element index: both
// ways must read every text the same.
std::string PelasBuscasDoTexto(const std::string& xml) { return "<!DOCTYPE NFe>" + xml; }

// What the reader cannot read as XML reads it is refused, never half-read, whether the element
// index or the text searches read it.
TEST(TNFeR, NotaQueNaoSeLeFielmenteERecusada) {
  const std::string base = Carregar("leitor_nfeProc_v4.00.xml");
  const struct {
    const char* name;
    std::string xml, erro;
  } casos[] = {
      {"CDATA sem fim", SubstituirTexto(base, "<xFant>TESTE</xFant>", "<xFant><![CDATA[TESTE"),
       "Seção CDATA sem fim: a NF-e não pode ser lida."},
      {"instrucao de processamento sem fim",
       SubstituirTexto(base, "<xFant>TESTE</xFant>", "<xFant>TESTE</xFant><?x "),
       "Instrução de processamento sem fim: a NF-e não pode ser lida."},
      {"item escrito de outra forma",
       SubstituirTexto(base, "<det nItem=\"2\">", "<det  nItem=\"2\">"),
       "Item <det> escrito de forma que o leitor não lê fielmente: a NF-e não pode ser lida."},
      {"item sem atributos", SubstituirTexto(base, "<det nItem=\"2\">", "<det>"),
       "Item <det> escrito de forma que o leitor não lê fielmente: a NF-e não pode ser lida."},
      {"item depois do total",
       SubstituirTexto(base, "</total>", "</total><det nItem=\"3\"><prod/></det>"),
       "Item <det> fora da área dos itens: a NF-e não pode ser lida."},
      {"item mal escrito depois de um item fora da area",
       SubstituirTexto(base, "</total>", "</total><det nItem=\"3\"><prod/></det><det/>"),
       "Item <det> fora da área dos itens: a NF-e não pode ser lida."},
      {"grupo de nome que comeca por total antes do total",
       SubstituirTexto(base, "<total>", "<totalizador>1</totalizador><total>"),
       "Grupo <total> escrito de forma que o leitor não lê fielmente: a NF-e não pode ser lida."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    TNFe n;
    EXPECT_EQ(Erro(n, c.xml), c.erro);
    EXPECT_EQ(Erro(n, PelasBuscasDoTexto(c.xml)), c.erro) << "by the text searches";
  }
}

TEST(TNFeR, IndiceDeElementosLeComoAsBuscasNoTexto) {
  const auto xNome = [](const TNFe& n) { return n.Emit.xNome; };
  const auto itens = [](const TNFe& n) {
    std::string r;
    for (const TDetCollectionItem& d : n.Det)
      r += std::to_string(d.Prod.nItem) + ":" + d.Prod.cProd + ":" + d.Prod.xProd + ";";
    return r;
  };
  const struct {
    const char* name;
    std::string xml;
    std::function<std::string(const TNFe&)> valor;
    std::string esperado;
  } casos[] = {
      {"campo com atributos antes do simples fica vazio",
       Nota("4.00", "<emit><xNome a=\"1\">A</xNome><xNome>B</xNome></emit>"), xNome, ""},
      {"campo so com atributos e lido", Nota("4.00", "<emit><xNome a=\"1\">A</xNome></emit>"),
       xNome, "A"},
      {"campo em outra caixa e lido", Nota("4.00", "<emit><XNOME>A</XNOME></emit>"), xNome, "A"},
      {"grupo vazio nao e grupo", Nota("4.00", "<emit/><emit><xNome>B</xNome></emit>"), xNome, "B"},
      {"grupo vazio com atributos", Nota("4.00", "<emit a=\"1\"/><emit><xNome>B</xNome></emit>"),
       xNome, "B"},
      {"grupo com espaco antes do fim da marca", Nota("4.00", "<emit ><xNome>A</xNome></emit>"),
       xNome, "A"},
      {"grupo dentro de grupo do mesmo nome",
       Nota("4.00", "<emit><emit><xNome>A</xNome></emit></emit>"), xNome, "A"},
      {"grupo que abrange os itens nao ve os campos deles",
       Nota("4.00",
            "<emit><det nItem=\"1\"><prod><xNome>X</xNome><cProd>P</cProd></prod></det><total/>"
            "<xNome>A</xNome></emit>"),
       [&](const TNFe& n) { return n.Emit.xNome + "|" + itens(n); }, "A|1:P:;"},
      {"entidades nos campos", Nota("4.00", "<emit><xNome>A &amp; B</xNome></emit>"), xNome,
       "A & B"},
      {"CDATA e entidades juntos",
       Nota("4.00", "<emit><xNome>A &amp; <![CDATA[B & C]]></xNome></emit>"), xNome, "A & B & C"},
      {"CDATA com marcas", Nota("4.00", "<emit><xNome><![CDATA[<b>A</b>]]></xNome></emit>"), xNome,
       "<b>A</b>"},
      {"inteiros com sinal e zeros",
       Nota("4.00", "", "<ide><cUF>+35</cUF><nNF>007</nNF><serie>-1</serie></ide>"),
       [](const TNFe& n) {
         return std::to_string(n.Ide.cUF) + "|" + std::to_string(n.Ide.nNF) + "|" +
                std::to_string(n.Ide.serie);
       },
       "35|7|-1"},
      {"itens com e sem prod",
       Nota("4.00",
            "<det nItem=\"1\"><prod><cProd>A</cProd><xProd>a &lt; b</xProd></prod></det>"
            "<det nItem=\"2\"><imposto/></det><total/>"),
       itens, "1:A:a < b;2::;"},
      {"item vazio vai ate o fim do seguinte",
       Nota("4.00",
            "<det nItem=\"1\"/><det nItem=\"2\"><prod><cProd>B</cProd></prod></det><total/>"),
       itens, "1:B:;"},
      {"nomes longos ao lado do campo",
       Nota("4.00",
            "<emit><grupoDeNomeMuitoLongo>x</grupoDeNomeMuitoLongo><nomeDeDezesseis>y"
            "</nomeDeDezesseis><nomeDeQuinze01>z</nomeDeQuinze01><xNome>A</xNome></emit>"),
       xNome, "A"},
      {"fecho de outro nome com o mesmo comeco",
       Nota("4.00", "<emit><xNome>A</xNomeB><xNome>C</xNome></emit>"), xNome, "A</xNomeB><xNome>C"},
      {"fecho em outra caixa", Nota("4.00", "<emit><xNome>A</XNOME></emit>"), xNome, "A"},
      {"fecho mais curto que o nome", Nota("4.00", "<emit><xNome>A</xNom></xNome></emit>"), xNome,
       "A</xNom>"},
      {"item sem prod nem imposto le o nivel que ficou",
       Nota("4.00", "<det nItem=\"1\"><infAdProd>x</infAdProd></det><total/>",
            "<ide><NFref><refNFe>1</refNFe></NFref></ide>"),
       itens, "1::;"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    TNFe indice, texto;
    Ler(indice, c.xml);
    Ler(texto, PelasBuscasDoTexto(c.xml));
    EXPECT_EQ(c.valor(indice), c.esperado);
    EXPECT_EQ(c.valor(texto), c.esperado);
  }
}

TEST(TNFeR, LeituraSeguinteAchaOsNiveisComoOLeitorDeTexto) {
  // A group searched in a level this read never filled is searched in what the last read left
  // there, whichever way that read went.
  const std::string primeira =
      Nota("4.00",
           "<infAdic><obsCont xCampo=\"x\"><ICMS><CST>40</CST></ICMS><xTexto>t</xTexto></obsCont>"
           "</infAdic>");
  const std::string segunda =
      Nota("4.00", "<det nItem=\"1\"><infAdProd>x</infAdProd></det><total/>");
  for (bool pelosTextos : {false, true}) {
    SCOPED_TRACE(pelosTextos ? "primeira pelas buscas no texto" : "primeira pelo indice");
    TNFe n;
    TNFeR r(n);
    r.Leitor.Arquivo = pelosTextos ? PelasBuscasDoTexto(primeira) : primeira;
    ASSERT_TRUE(r.LerXml());
    r.Leitor.Arquivo = segunda;
    ASSERT_TRUE(r.LerXml());
    ASSERT_EQ(n.Det.Count(), 1);
    EXPECT_EQ(n.Det[0].Imposto.ICMS.CST, TpcnCSTIcms::cst40);
  }
}

TEST(TNFeR, SetXMLStringDoDocumento) {
  TNFe n;
  n.SetXMLString(Carregar("leitor_nfeProc_v4.00.xml"));
  EXPECT_EQ(n.Det.Count(), 2);
  EXPECT_THROW(n.SetXMLString("<NFe/>"), ENFeRException);
  EXPECT_EQ(n.Det.Count(), 2);
}

// ---------------------------------------------------------------------------------------------
// Write, read, write: the same bytes

// A second item carrying every product group and the taxes of the normal regime.
void ItemCompleto(TNFe& n) {
  n.Emit.CRT = TpcnCRT::crtRegimeNormal;
  n.Det[0].Imposto.ICMS.CST = TpcnCSTIcms::cst00;
  n.Det[0].Imposto.ICMS.vBC = 10;
  n.Det[0].Imposto.ICMS.pICMS = 18;
  n.Det[0].Imposto.ICMS.vICMS = TDecimal::FromString("1.8");
  TDetCollectionItem& d = n.Det.New();
  TProd& p = d.Prod;
  p.nItem = 2;
  p.cProd = "002";
  p.cEAN = "SEM GTIN";
  p.xProd = "PRODUTO IMPORTADO";
  p.NCM = "27101259";
  p.NVE.New().NVE = "AA0001";
  p.CEST = "0600500";
  p.indEscala = TpcnIndEscala::ieNaoRelevante;
  p.CNPJFab = "11222333000181";
  p.cBenef = "SP123456";
  p.CFOP = "3102";
  p.uCom = "L";
  p.qCom = TDecimal::FromString("1.5");
  p.vUnCom = TDecimal::FromString("3.1234567891");
  p.vProd = TDecimal::FromString("4.69");
  p.uTrib = "L";
  p.qTrib = TDecimal::FromString("1.5");
  p.vUnTrib = TDecimal::FromString("3.1234567891");
  p.vFrete = 1;
  p.vOutro = TDecimal::FromString("0.5");
  p.IndTot = TpcnIndicadorTotal::itSomaTotalNFe;
  TDICollectionItem& di = p.DI.New();
  di.nDi = "123";
  di.dDi = TDateTime::EncodeDate(2020, 1, 2);
  di.xLocDesemb = "SANTOS";
  di.UFDesemb = "SP";
  di.dDesemb = TDateTime::EncodeDate(2020, 1, 3);
  di.tpViaTransp = TpcnTipoViaTransp::tvMaritima;
  di.vAFRMM = 2;
  di.tpIntermedio = TpcnTipoIntermedio::tiContaOrdem;
  di.CNPJ = "11222333000181";
  di.UFTerceiro = "RJ";
  di.cExportador = "EXP";
  TAdiCollectionItem& adi = di.adi.New();
  adi.nAdicao = 1;
  adi.nSeqAdi = 1;
  adi.cFabricante = "FAB";
  adi.vDescDI = 1;
  p.detExport.New().nDraw = "";
  p.xPed = "PED";
  p.nItemPed = "1";
  TRastroCollectionItem& r = p.rastro.New();
  r.nLote = "L1";
  r.qLote = 2;
  r.dFab = TDateTime::EncodeDate(2019, 1, 1);
  r.dVal = TDateTime::EncodeDate(2021, 1, 1);
  r.cAgreg = "AG";
  TmedCollectionItem& m = p.med.New();
  m.cProdANVISA = "1234567890123";
  m.vPMC = 9;
  TarmaCollectionItem& a = p.arma.New();
  a.tpArma = TpcnTipoArma::taUsoRestrito;
  a.nSerie = "S1";
  a.nCano = "C1";
  a.descr = "ARMA";
  TComb& c = p.comb;
  c.cProdANP = 210203001;
  c.descANP = "GLP";
  c.pGLP = 50;
  c.pGNn = 25;
  c.pGNi = 25;
  c.vPart = 1;
  c.CODIF = "123";
  c.qTemp = TDecimal::FromString("1.5");
  c.UFcons = "SP";
  c.CIDE.qBCProd = 1;
  c.CIDE.vAliqProd = 1;
  c.CIDE.vCIDE = 1;
  c.encerrante.nBico = 1;
  c.encerrante.nTanque = 2;
  c.encerrante.vEncIni = 10;
  c.encerrante.vEncFin = 20;
  c.pBio = 10;
  TorigCombCollectionItem& o = c.origComb.New();
  o.indImport = TindImport::iiImportado;
  o.cUFOrig = 35;
  o.pOrig = 100;
  TICMS& I = d.Imposto.ICMS;
  I.orig = TpcnOrigemMercadoria::oeEstrangeiraImportacaoDireta;
  I.CST = TpcnCSTIcms::cst10;
  I.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
  I.vBC = 4;
  I.pICMS = 18;
  I.vICMS = TDecimal::FromString("0.72");
  I.modBCST = TpcnDeterminacaoBaseIcmsST::dbisMargemValorAgregado;
  I.pMVAST = 40;
  I.vBCST = 5;
  I.pICMSST = 18;
  I.vICMSST = TDecimal::FromString("0.18");
  d.Imposto.vTotTrib = 1;
  d.Imposto.IPI.CST = TpcnCstIpi::ipi50;
  d.Imposto.IPI.vBC = 4;
  d.Imposto.IPI.pIPI = 10;
  d.Imposto.IPI.vIPI = TDecimal::FromString("0.4");
  d.Imposto.II.vBc = 4;
  d.Imposto.II.vII = 1;
  d.Imposto.PIS.CST = TpcnCstPis::pis01;
  d.Imposto.PIS.vBC = 4;
  d.Imposto.PIS.pPIS = TDecimal::FromString("1.65");
  d.Imposto.PIS.vPIS = TDecimal::FromString("0.07");
  d.Imposto.PISST.vBc = 4;
  d.Imposto.PISST.pPis = 1;
  d.Imposto.PISST.vPIS = TDecimal::FromString("0.04");
  d.Imposto.PISST.indSomaPISST = TIndSomaPISST::ispPISSTCompoe;
  d.Imposto.COFINS.CST = TpcnCstCofins::cof02;
  d.Imposto.COFINS.qBCProd = 1;
  d.Imposto.COFINS.vAliqProd = 1;
  d.Imposto.COFINS.vCOFINS = 1;
  d.Imposto.COFINSST.qBCProd = 1;
  d.Imposto.COFINSST.vAliqProd = 1;
  d.Imposto.COFINSST.vCOFINS = 1;
  d.Imposto.ICMSUFDest.vBCUFDest = 4;
  d.Imposto.ICMSUFDest.vBCFCPUFDest = 4;
  d.Imposto.ICMSUFDest.pICMSUFDest = 18;
  d.Imposto.ICMSUFDest.pICMSInter = 12;
  d.Imposto.ICMSUFDest.pICMSInterPart = 100;
  d.pDevol = 50;
  d.vIPIDevol = 1;
  d.infAdProd = "Produto & <especial>";
  d.obsCont.xCampo = "Campo \"x\"";
  d.obsCont.xTexto = "texto";
  d.obsFisco.xCampo = "Fisco";
  d.obsFisco.xTexto = "texto fisco";
}

void VeiculoNoItem(TNFe& n) {
  TveicProd& v = n.Det[0].Prod.veicProd;
  v.tpOP = TpcnTipoOperacao::toVendaDireta;
  v.chassi = "9BWZZZ377VT004251";
  v.cCor = "1";
  v.xCor = "BRANCO";
  v.pot = "100";
  v.Cilin = "1000";
  v.pesoL = "1000";
  v.pesoB = "1200";
  v.nSerie = "123";
  v.tpComb = "02";
  v.nMotor = "M1";
  v.CMT = "1500";
  v.dist = "2500";
  v.anoMod = 2020;
  v.anoFab = 2019;
  v.tpPint = "S";
  v.tpVeic = 6;
  v.espVeic = 1;
  v.VIN = "N";
  v.condVeic = TpcnCondicaoVeiculo::cvInacabado;
  v.cMod = "123456";
  v.cCorDENATRAN = "02";
  v.lota = 5;
  v.tpRest = 0;
}

void TransporteCobrancaPagamentos(TNFe& n) {
  n.Transp.modFrete = TpcnModalidadeFrete::mfContaDestinatario;
  n.Transp.Transporta.CNPJCPF = "11222333000181";
  n.Transp.Transporta.xNome = "TRANSPORTES";
  n.Transp.Transporta.IE = "ISENTO";
  n.Transp.Transporta.xEnder = "RUA X";
  n.Transp.Transporta.xMun = "Sao Paulo";
  n.Transp.Transporta.UF = "SP";
  n.Transp.retTransp.vServ = 10;
  n.Transp.retTransp.vBCRet = 10;
  n.Transp.retTransp.pICMSRet = 12;
  n.Transp.retTransp.vICMSRet = TDecimal::FromString("1.2");
  n.Transp.retTransp.CFOP = "5353";
  n.Transp.retTransp.cMunFG = 3550308;
  n.Transp.veicTransp.placa = "ABC1234";
  n.Transp.veicTransp.UF = "SP";
  n.Transp.veicTransp.RNTC = "123";
  n.Transp.Reboque.New().placa = "XYZ9876";
  TVolCollectionItem& v = n.Transp.Vol.New();
  v.qVol = 2;
  v.esp = "CAIXA";
  v.marca = "M";
  v.nVol = "1";
  v.pesoL = TDecimal::FromString("1.234");
  v.pesoB = TDecimal::FromString("1.5");
  v.Lacres.New().nLacre = "L1";
  v.Lacres.New().nLacre = "L2";
  n.Transp.Vol.New().qVol = 1;
  n.Cobr.Fat.nFat = "F1";
  n.Cobr.Fat.vOrig = 10;
  n.Cobr.Fat.vLiq = 10;
  for (int i = 1; i <= 3; ++i) {
    TDupCollectionItem& d = n.Cobr.Dup.New();
    d.nDup = "00" + std::to_string(i);
    d.dVenc = TDateTime::EncodeDate(2020, 1 + i, 15);
    d.vDup = TDecimal::FromString("3.33");
  }
  TpagCollectionItem& p = n.pag.New();
  p.indPag = TpcnIndicadorPagamento::ipPrazo;
  p.tPag = TpcnFormaPagamento::fpCartaoCredito;
  p.vPag = 5;
  p.tpIntegra = TtpIntegra::tiPagIntegrado;
  p.CNPJ = "11222333000181";
  p.tBand = TpcnBandeiraCartao::bcMasterCard;
  p.cAut = "AUT1";
  n.pag.vTroco = 5;
}

void Complementos(TNFe& n) {
  n.Ide.NFref.New().refNFe = "35200112345678000195550010000000021876543215";
  TNFrefCollectionItem& nf = n.Ide.NFref.New();
  nf.RefNF.cUF = 35;
  nf.RefNF.AAMM = "1912";
  nf.RefNF.CNPJ = "12345678000195";
  nf.RefNF.modelo = 1;
  nf.RefNF.serie = 1;
  nf.RefNF.nNF = 5;
  TNFrefCollectionItem& nfp = n.Ide.NFref.New();
  nfp.RefNFP.cUF = 35;
  nfp.RefNFP.AAMM = "1912";
  nfp.RefNFP.CNPJCPF = "11144477735";
  nfp.RefNFP.IE = "ISENTO";
  nfp.RefNFP.modelo = "4";
  nfp.RefNFP.nNF = 6;
  n.Ide.NFref.New().refCTe = "35200112345678000195570010000000011876543217";
  TNFrefCollectionItem& ecf = n.Ide.NFref.New();
  ecf.RefECF.modelo = TpcnECFModRef::ECFModRef2C;
  ecf.RefECF.nECF = "001";
  ecf.RefECF.nCOO = "000123";
  n.Dest.Email = "fulano@example.com";
  n.Retirada.CNPJCPF = "11222333000181";
  n.Retirada.xLgr = "RUA B";
  n.Retirada.nro = "2";
  n.Retirada.xBairro = "INDUSTRIAL";
  n.Retirada.cMun = 3509502;
  n.Retirada.xMun = "Campinas";
  n.Retirada.UF = "SP";
  n.Entrega.CNPJCPF = "11144477735";
  n.Entrega.xNome = "FULANO";
  n.Entrega.xLgr = "RUA C";
  n.Entrega.nro = "3";
  n.Entrega.xBairro = "BAIRRO";
  n.Entrega.cMun = 3304557;
  n.Entrega.xMun = "Rio de Janeiro";
  n.Entrega.UF = "RJ";
  n.autXML.New().CNPJCPF = "11222333000181";
  n.Ide.indIntermed = TindIntermed::iiOperacaoComIntermediador;
  n.infIntermed.CNPJ = "11222333000181";
  n.infIntermed.idCadIntTran = "LOJA";
  n.InfAdic.infAdFisco = "Fisco";
  n.InfAdic.infCpl = "Pedido 12 & entrega <rapida>";
  n.InfAdic.obsCont.New().xCampo = "Campo & \"aspas\"";
  n.InfAdic.obsCont[0].xTexto = "texto";
  n.InfAdic.obsFisco.New().xCampo = "Fisco";
  n.InfAdic.obsFisco[0].xTexto = "texto";
  n.InfAdic.procRef.New().nProc = "123";
  n.InfAdic.procRef[0].tpAto = TtpAto::taTermoAcordo;
  n.exporta.UFSaidaPais = "SP";
  n.exporta.xLocExporta = "PORTO DE SANTOS";
  n.exporta.xLocDespacho = "SANTOS";
  n.compra.xNEmp = "E1";
  n.compra.xPed = "PED1";
  n.compra.xCont = "C1";
  n.cana.safra = "2019/2020";
  n.cana.ref = "01/2020";
  n.cana.fordia.New().dia = 1;
  n.cana.fordia[0].qtde = TDecimal::FromString("1.5");
  n.cana.qTotMes = TDecimal::FromString("1.5");
  n.cana.qTotGer = TDecimal::FromString("1.5");
  n.cana.deduc.New().xDed = "TAXA";
  n.cana.deduc[0].vDed = 1;
  n.cana.vFor = 10;
  n.infRespTec.CNPJ = "11222333000181";
  n.infRespTec.xContato = "SUPORTE";
  n.infRespTec.email = "suporte@example.com";
  n.infRespTec.fone = "1140041234";
}

void Protocolo(TNFe& n) {
  n.procNFe.tpAmb = TpcnTipoAmbiente::taHomologacao;
  n.procNFe.verAplic = "SP_NFE_PL_009_V4";
  n.procNFe.dhRecbto = TDateTime::EncodeDateTime(2020, 1, 15, 10, 31, 5);
  n.procNFe.nProt = "135200000000001";
  n.procNFe.digVal = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
  n.procNFe.cStat = 100;
  n.procNFe.xMotivo = "Autorizado o uso da NF-e & <ok>";
}

TEST(TNFeR, EscreverLerEscreverDaOsMesmosBytes) {
  FixarFusoDosTestes();
  TTimeZoneConf maquina;
  maquina.SetModoDeteccao(TTimeZoneModoDeteccao::tzSistema);
  struct Caso {
    const char* name;
    std::function<void(TNFe&)> preparar;
    // The asymmetry the row shows, as the second text expected from the first; none: the same.
    std::function<std::string(const std::string&)> assimetria;
  };
  const Caso casos[] = {
      {"nota simples", [](TNFe&) {}, nullptr},
      {"itens com todos os grupos de produto e impostos", ItemCompleto, nullptr},
      {"veiculo", VeiculoNoItem, nullptr},
      {"transporte, cobranca e pagamentos com cartao", TransporteCobrancaPagamentos, nullptr},
      {"referencias, locais, informacoes adicionais, cana e responsavel tecnico", Complementos,
       nullptr},
      {"nfeProc com protocolo", Protocolo, nullptr},
      {"data de saida",
       [](TNFe& n) { n.Ide.dSaiEnt = TDateTime::EncodeDateTime(2020, 1, 15, 11, 0, 0); }, nullptr},
      {"NFC-e com QR-Code",
       [](TNFe& n) {
         n.Ide.modelo = 65;
         n.Ide.tpImp = TpcnTipoImpressao::tiNFCe;
         n.Dest.EnderDest.xLgr = "";
         n.infNFeSupl.urlChave = "https://www.nfce.fazenda.sp.gov.br/consulta";
         n.infNFeSupl.qrCode = "https://www.nfce.fazenda.sp.gov.br/qrcode?p=1|2|1|1|ABC";
       },
       nullptr},
      {"destinatario estrangeiro",
       [](TNFe& n) {
         n.Ide.idDest = TpcnDestinoOperacao::doExterior;
         n.Dest.CNPJCPF = "";
         n.Dest.idEstrangeiro = "AR123456";
         n.Dest.EnderDest.cPais = 1063;
         n.Dest.EnderDest.xPais = "ARGENTINA";
       },
       nullptr},
      {"emissao avulsa",
       [](TNFe& n) {
         n.Ide.procEmi = TpcnProcessoEmissao::peAvulsaFisco;
         n.Avulsa.CNPJ = "11222333000181";
         n.Avulsa.xOrgao = "SEFAZ";
         n.Avulsa.matr = "123";
         n.Avulsa.xAgente = "AGENTE";
         n.Avulsa.UF = "SP";
         n.Avulsa.nDAR = "1";
         n.Avulsa.dEmi = TDateTime::EncodeDate(2020, 1, 2);
         n.Avulsa.vDAR = 1;
         n.Avulsa.repEmi = "REPARTICAO";
         n.Avulsa.dPag = TDateTime::EncodeDate(2020, 1, 3);
       },
       nullptr},
      {"leiaute 3.10",
       [](TNFe& n) {
         n.infNFe.SetVersao(3.10);
         ItemCompleto(n);
         TransporteCobrancaPagamentos(n);
       },
       nullptr},
      {"leiaute 2.00",
       [](TNFe& n) {
         n.infNFe.SetVersao(2.00);
         n.Ide.dSaiEnt = TDateTime::EncodeDate(2020, 1, 15);
         n.Ide.hSaiEnt = TDateTime::FromMilliseconds(8 * 3600000LL);
         TransporteCobrancaPagamentos(n);
       },
       nullptr},
      {"assimetria: pais vazio do emitente volta como BRASIL",
       [](TNFe& n) { n.Emit.EnderEmit.xPais = ""; },
       [](const std::string& x) {
         return SubstituirTexto(x, "<cPais>1058</cPais><fone>",
                                "<cPais>1058</cPais><xPais>BRASIL</xPais><fone>");
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.name);
    TNFe n1;
    PreencherNFeExemplo(n1);
    c.preparar(n1);
    if (!n1.procNFe.nProt.empty()) {
      TNFeW Chave(n1);
      Chave.GerarXml();
      n1.procNFe.chNFe = Chave.ChaveNFe();
    }
    TNFeW W1(n1);
    W1.GerarXml();
    const std::string x1 = W1.Gerador.ArquivoFormatoXML;

    // read and written again on a machine of another zone, whose offset the settings follow:
    // the date-times keep the offsets they were read with, no moment moves
    teste::TFusoDaMaquina fuso("JST-9");
    InstanciaTimeZoneConf().Assign(maquina);
    TNFe n2;
    Ler(n2, x1);
    TNFeW W2(n2);
    W2.GerarXml();
    FixarFusoDosTestes();
    EXPECT_EQ(W2.Gerador.ArquivoFormatoXML, c.assimetria ? c.assimetria(x1) : x1);
  }
}

}  // namespace
