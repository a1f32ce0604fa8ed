#include "nfe/model/pcnNFeR.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "dfe/xml/TimeZoneConf.h"
#include "nfe/model/pcnNFeW.h"
#include "platform/ZUZaUtil.h"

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
  Ler(n, "<nfeProc versao=\"4.00\"><NFe><infNFe versao=\"3.10\" Id=\"NFe1\"><ide>"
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
  Ler(n, "<nfeProc>" + Nota("4.00", "") + outra + propria + "</nfeProc>");
  EXPECT_EQ(n.procNFe.nProt, "135");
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
      {"fora de ordem", det("1", "A") + det("3", "B") + det("2", "C") + "<total/>", {1, 3, 2},
       {"A", "B", "C"}},
      {"numeros repetidos", det("1", "A") + det("1", "B") + "<total/>", {1, 1}, {"A", "B"}},
      {"zeros a esquerda leem o proprio item", det("01", "A") + det("02", "B") + "<total/>",
       {1, 2}, {"A", "B"}},
      {"det depois de total nao e lido", det("1", "A") + "<total/>" + det("2", "B"), {1}, {"A"}},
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
      {"ICMS00", "<ICMS00><CST>00</CST></ICMS00>", TpcnCSTIcms::cst00,
       TpcnCSOSNIcms::csosnVazio},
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
    Ler(n, Nota("4.00", "<det nItem=\"1\"><imposto><ICMS>" + c.icms +
                            "</ICMS></imposto></det><total/>"));
    EXPECT_EQ(n.Det[0].Imposto.ICMS.CST, c.CST);
    EXPECT_EQ(n.Det[0].Imposto.ICMS.CSOSN, c.CSOSN);
  }
}

TEST(TNFeR, IPISemSubgrupoTomaOTipoDaNota) {
  TNFe n;
  Ler(n, Nota("4.00", "<det nItem=\"1\"><imposto><IPI><cEnq>999</cEnq></IPI></imposto></det><total/>",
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
       Nota("4.00", "<det nItem='1'><prod/></det><total/>"),
       "'' não é um valor inteiro válido.", nullptr},
      {"nItem sem aspas de fecho", Nota("4.00", "<det nItem=\"1></det><total/>"),
       "'' não é um valor inteiro válido.", nullptr},
      {"data impossivel", Nota("4.00", "", "<ide><dhEmi>2020-02-30T10:00:00</dhEmi></ide>"),
       "Tag <DHEMI> com conteúdo inválido. 2020-02-30T10:00:00", nullptr},
      {"inteiro com letras", Nota("4.00", "", "<ide><nNF>12a</nNF></ide>"),
       "Tag <NNF> com conteúdo inválido. 12a", nullptr},
      {"dia do forDia ausente", Nota("4.00", "<cana><forDia><qtde>1</qtde></forDia></cana>"),
       "'' não é um valor inteiro válido.", nullptr},
      {"valor enorme", Nota("4.00", "<total><ICMSTot><vNF>" + std::string(60, '9') +
                                        "</vNF></ICMSTot></total>"),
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

TEST(TNFeR, SetXMLStringDoDocumento) {
  TNFe n;
  n.SetXMLString(Carregar("leitor_nfeProc_v4.00.xml"));
  EXPECT_EQ(n.Det.Count(), 2);
  EXPECT_THROW(n.SetXMLString("<NFe/>"), ENFeRException);
  EXPECT_EQ(n.Det.Count(), 2);
}

}  // namespace
