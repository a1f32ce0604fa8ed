#include "nfe/component/pcnInutNFe.h"

#include <gtest/gtest.h>

#include "dfe/core/testsupport/MensagensSefazTeste.h"

namespace mensagens {
namespace {

TinutNFe Pedido() {
  TinutNFe i;
  i.Versao = "4.00";
  i.tpAmb = TpcnTipoAmbiente::taHomologacao;
  i.cUF = 35;
  i.ano = 2023;
  i.CNPJ = "11.222.333/0001-81";
  i.modelo = 55;
  i.serie = 1;
  i.nNFIni = 10;
  i.nNFFin = 12;
  i.xJust = "Numeracao pulada por falha do sistema";
  return i;
}

bool TemAlerta(const TGerador& g, const std::string& trecho) {
  for (const auto& a : g.ListaDeAlertas)
    if (a.find(trecho) != std::string::npos) return true;
  return false;
}

TEST(TinutNFe, IdRules) {
  struct Caso {
    const char* name;
    int cUF;
    int ano;
    std::string cnpj;
    std::string id;
    std::string documento;
  } casos[] = {
      {"four-digit year", 35, 2023, "11222333000181", "ID35231122233300018155001000000010000000012",
       "<CNPJ>11222333000181</CNPJ>"},
      {"two-digit year", 35, 23, "11222333000181", "ID35231122233300018155001000000010000000012",
       "<CNPJ>11222333000181</CNPJ>"},
      {"state 51 with a CPF", 51, 2026, "111.444.777-35",
       "ID51260001114447773555001000000010000000012", "<CPF>11144477735</CPF>"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.name);
    TinutNFe i = Pedido();
    i.cUF = caso.cUF;
    i.ano = caso.ano;
    i.CNPJ = caso.cnpj;
    EXPECT_TRUE(i.GerarXML()) << (i.Gerador.ListaDeAlertas.empty() ? ""
                                                                   : i.Gerador.ListaDeAlertas[0]);
    EXPECT_EQ(i.ID, caso.id);
    EXPECT_EQ(i.ID.size(), 43u);
    EXPECT_LT(i.ano, 100);
    EXPECT_NE(i.Gerador.ArquivoFormatoXML.find("<ano>" + std::to_string(i.ano) + "</ano>" +
                                               caso.documento + "<mod>55</mod>"),
              std::string::npos)
        << i.Gerador.ArquivoFormatoXML;
  }
  TinutNFe i = Pedido();
  i.GerarXML();
  EXPECT_EQ(i.ObterNomeArquivo(), "35231122233300018155001000000010000000012-ped-inu.xml");
}

TEST(TinutNFe, WritesTheRequestExactly) {
  TinutNFe i = Pedido();
  ASSERT_TRUE(i.GerarXML());
  EXPECT_EQ(i.Gerador.ArquivoFormatoXML,
            "<inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
            "<infInut Id=\"ID35231122233300018155001000000010000000012\"><tpAmb>2</tpAmb>"
            "<xServ>INUTILIZAR</xServ><cUF>35</cUF><ano>23</ano><CNPJ>11222333000181</CNPJ>"
            "<mod>55</mod><serie>1</serie><nNFIni>10</nNFIni><nNFFin>12</nNFFin>"
            "<xJust>Numeracao pulada por falha do sistema</xJust></infInut></inutNFe>");
}

TEST(TinutNFe, ContentProblemsAreAlerts) {
  struct Caso {
    const char* name;
    void (*mudar)(TinutNFe&);
    std::string alerta;
  } casos[] = {
      {"range backwards", [](TinutNFe& i) { i.nNFFin = 5; },
       "O numero final não pode ser menor que o inicial"},
      {"short justification", [](TinutNFe& i) { i.xJust = "Quatorze letra"; },
       "Tamanho menor que o mínimo permitido"},
      {"invalid CNPJ", [](TinutNFe& i) { i.CNPJ = "11222333000182"; }, "Conteúdo inválido"},
      {"short Id", [](TinutNFe& i) { i.CNPJ = "123"; }, "ID de inutilização inválido"},
      {"unknown state", [](TinutNFe& i) { i.cUF = 99; },
       "cUF(Código do UF (Unidade da Federação)) - Conteúdo inválido"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.name);
    TinutNFe i = Pedido();
    caso.mudar(i);
    EXPECT_FALSE(i.GerarXML());
    EXPECT_TRUE(TemAlerta(i.Gerador, caso.alerta));
    EXPECT_NE(i.Gerador.ArquivoFormatoXML.find("</inutNFe>"), std::string::npos);
  }
  TinutNFe i = Pedido();
  i.nNFFin = 5;
  i.GerarXML();
  EXPECT_NE(i.Gerador.ArquivoFormatoXML.find("<nNFIni>10</nNFIni><nNFFin>5</nNFFin>"),
            std::string::npos);
}

// The justification is prepared once: "&" is encoded once, a line break becomes ";", and what
// the signed request reads back as is what the operator typed.
TEST(TinutNFe, JustificationIsPreparedOnceAndSignedAsTyped) {
  TinutNFe i = Pedido();
  i.xJust = "Falha & perda <de> numeracao\r\nsegunda linha";
  ASSERT_TRUE(i.GerarXML());
  EXPECT_NE(i.Gerador.ArquivoFormatoXML.find(
                "<xJust>Falha &amp; perda &lt;de&gt; numeracao;segunda linha</xJust>"),
            std::string::npos)
      << i.Gerador.ArquivoFormatoXML;

  TAssinador assinador;
  const std::string assinado = assinador.Assinar(i.Gerador.ArquivoFormatoXML, "inutNFe", "infInut");
  EXPECT_EQ(ErrosXsd(assinado, "inutNFe_v4.00.xsd"), "");
  EXPECT_EQ(ErrosAssinatura(assinado, "infInut"), "");

  TinutNFe lido;
  lido.LerXMLFromString(assinado);
  EXPECT_EQ(lido.xJust, "Falha & perda <de> numeracao;segunda linha");
  EXPECT_EQ(lido.ID, i.ID);
  EXPECT_EQ(lido.signature.URI, "#" + i.ID);
  EXPECT_FALSE(lido.signature.SignatureValue.empty());

  // Written again from what was read, with the signature read: the same signed request.
  lido.Versao = "4.00";
  lido.GerarXML();
  EXPECT_EQ(ErrosAssinatura(lido.Gerador.ArquivoFormatoXML, "infInut"), "");
}

TEST(TinutNFe, ReadsAnAuthorisedVoidingFile) {
  const std::string xml = LerTestdata("procInutNFe.xml");
  ASSERT_EQ(ErrosXsd(xml, "procInutNFe_v4.00.xsd"), "");
  TinutNFe i;
  ASSERT_TRUE(i.LerXMLFromString(xml));
  EXPECT_EQ(i.XML, xml);
  EXPECT_EQ(i.ID, "ID35261122233300018155001000000010000000012");
  EXPECT_EQ(i.Versao, "");
  EXPECT_EQ(i.tpAmb, TpcnTipoAmbiente::taHomologacao);
  EXPECT_EQ(i.cUF, 35);
  EXPECT_EQ(i.ano, 26);
  EXPECT_EQ(i.CNPJ, "11222333000181");
  EXPECT_EQ(i.modelo, 55);
  EXPECT_EQ(i.serie, 1);
  EXPECT_EQ(i.nNFIni, 10);
  EXPECT_EQ(i.nNFFin, 12);
  EXPECT_EQ(i.xJust, "Numeracao pulada por falha do sistema");
  EXPECT_EQ(i.signature.DigestValue, "c2VtIGFzc2luYXR1cmEgcmVhbA==");
  EXPECT_EQ(i.RetInutNFe.cStat, 102);
  EXPECT_EQ(i.RetInutNFe.xMotivo, "Inutilização de número homologado");
  EXPECT_EQ(i.RetInutNFe.nProt, "135260000000777");
  EXPECT_EQ(i.RetInutNFe.dhRecbto.IsoDateTime(), "2026-12-15T14:00:00");
  EXPECT_EQ(i.RetInutNFe.xJust, "Numeracao pulada por falha do sistema")
      << "from the request's infInut";
  EXPECT_EQ(i.RetInutNFe.Id, "ID35261122233300018155001000000010000000012");

  TinutNFe nada;
  EXPECT_FALSE(nada.LerXMLFromString("<retConsSitNFe/>"));
  EXPECT_FALSE(nada.LerXMLFromString(std::string("\xff\xfe\0<infInut", 11)));
}

TEST(TinutNFe, LerXMLLetsFileErrorsPass) {
  TinutNFe i;
  EXPECT_ANY_THROW(i.LerXML("/nao/existe/inut.xml"));
  const std::string arq = ArquivoTemporario("inut.xml", LerTestdata("procInutNFe.xml"));
  EXPECT_TRUE(i.LerXML(arq));
  EXPECT_EQ(i.nNFFin, 12);
  std::remove(arq.c_str());
}

}  // namespace
}  // namespace mensagens
