/*
 * Compares complete status requests for two document families, then checks what survives a second
 * call on the same object and how the file name is stamped. The valid NF-e message is also run
 * through the schema.
 */
#include "dfe/xml/pcnConsStatServ.h"

#include <gtest/gtest.h>

#include "dfe/xml/testsupport/ValidacaoSchema.h"

namespace {

const std::string kNS = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";

TEST(TConsStatServ, NFeHomologationOfSaoPauloIsTheOfficialMessage) {
  TConsStatServ c("4.00", kNS, "", true);
  c.tpAmb = TpcnTipoAmbiente::taHomologacao;
  c.cUF = 35;
  ASSERT_TRUE(c.GerarXML());
  EXPECT_EQ(c.Gerador.ArquivoFormatoXML,
            "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
            "<tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>");
  EXPECT_EQ(ErrosSchemaNFe(c.Gerador.ArquivoFormatoXML, "consStatServ_v4.00.xsd"), "");
}

TEST(TConsStatServ, WithoutTheStateFlagAndWithASuffix) {
  TConsStatServ c("3.00", "xmlns=\"http://www.portalfiscal.inf.br/cte\"", "Cte", false);
  // Set on purpose although the flag is false: the expected text has no cUF.
  c.cUF = 35;
  ASSERT_TRUE(c.GerarXML());
  EXPECT_EQ(c.Gerador.ArquivoFormatoXML,
            "<consStatServCte xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\">"
            "<tpAmb>1</tpAmb><xServ>STATUS</xServ></consStatServCte>");
}

// One object is used twice to show that the two outputs behave differently: the second text is
// correct and complete, yet the answer stays false because of the alert from the first call.
TEST(TConsStatServ, ASecondCallReplacesTheTextAndKeepsTheAlerts) {
  TConsStatServ c("4.00", kNS, "", true);
  c.cUF = 350;  // three digits: over the size
  EXPECT_FALSE(c.GerarXML());
  ASSERT_EQ(c.Gerador.ListaDeAlertas.size(), 1u);
  EXPECT_EQ(c.Gerador.ListaDeAlertas[0],
            "TAG:<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"> "
            "ID:FP04/cUF(Código do UF (Unidade da Federação)) - Tamanho maior que o máximo "
            "permitido [350].");
  c.cUF = 35;
  EXPECT_FALSE(c.GerarXML()) << "alerts of the first call are the caller's to clear";
  EXPECT_EQ(c.Gerador.ArquivoFormatoXML,
            "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
            "<tpAmb>1</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>");
}

TEST(TConsStatServ, FileNameFromTheLocalTime) {
  EXPECT_EQ(CarimboNomeArquivo(TDateTime::EncodeDateTime(2026, 1, 5, 7, 8, 9)), "20260105070809");
  TConsStatServ c("4.00", kNS, "", true);
  // The clock cannot be fixed, so the name is taken between two stamps and must lie between them.
  // Comparing as text works because the stamps are all digits of equal width.
  const std::string antes = CarimboNomeArquivo(TDateTime::Now());
  const std::string nome = c.ObterNomeArquivo();
  const std::string depois = CarimboNomeArquivo(TDateTime::Now());
  // 14 digits of stamp plus the 12 characters of "-ped-sta.xml".
  ASSERT_EQ(nome.size(), 26u);
  EXPECT_EQ(nome.substr(14), "-ped-sta.xml");
  EXPECT_GE(nome.substr(0, 14), antes);
  EXPECT_LE(nome.substr(0, 14), depois);
}

}  // namespace
