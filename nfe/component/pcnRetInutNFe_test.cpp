/*
 * Covers TRetInutNFe with a schema-valid sample reply, an inline rejection for state 51 and a
 * table of replies checked only for the result of LerXml. A reader is built for each case, so no
 * case sees values of another.
 */
#include "nfe/component/pcnRetInutNFe.h"

#include <gtest/gtest.h>

#include "dfe/core/testsupport/MensagensSefazTeste.h"

namespace mensagens {
namespace {

TEST(TRetInutNFe, ReadsTheReply) {
  const std::string xml = LerTestdata("retInutNFe.xml");
  ASSERT_EQ(ErrosXsd(xml, "retInutNFe_v4.00.xsd"), "");
  TRetInutNFe r;
  r.Leitor.Arquivo = xml;
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.versao, "4.00");
  EXPECT_EQ(r.Id, "") << "no request in a bare reply";
  EXPECT_EQ(r.tpAmb, TpcnTipoAmbiente::taHomologacao);
  EXPECT_TRUE(r.tpAmbInformado);
  EXPECT_EQ(r.verAplic, "SP_NFE_PL009_V4");
  EXPECT_EQ(r.cStat, 102);
  EXPECT_EQ(r.cUF, 35);
  EXPECT_EQ(r.ano, 26);
  EXPECT_EQ(r.CNPJ, "11222333000181");
  EXPECT_EQ(r.Modelo, 55);
  EXPECT_EQ(r.Serie, 1);
  EXPECT_EQ(r.nNFIni, 10);
  EXPECT_EQ(r.nNFFin, 12);
  EXPECT_EQ(r.nProt, "135260000000777");
  EXPECT_EQ(r.xJust, "");
}

TEST(TRetInutNFe, RejectionWithoutDataAndStateWithCPF) {
  TRetInutNFe r;
  // Code 9 is not a known environment, so tpAmb falls back to production with tpAmbInformado
  // false. The CPF lands in CNPJ because cUF is 51 and the text holds no CNPJ.
  r.Leitor.Arquivo =
      "<retInutNFe versao=\"4.00\"><infInut><tpAmb>9</tpAmb><cStat>241</cStat>"
      "<xMotivo>Rejeição: Um número da faixa já foi utilizado</xMotivo><cUF>51</cUF>"
      "<CPF>11144477735</CPF></infInut></retInutNFe>";
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.cStat, 241);
  EXPECT_EQ(r.tpAmb, TpcnTipoAmbiente::taProducao);
  EXPECT_FALSE(r.tpAmbInformado);
  EXPECT_EQ(r.CNPJ, "11144477735");
  EXPECT_EQ(r.nProt, "");
}

TEST(TRetInutNFe, MalformedRepliesGiveFalse) {
  struct Caso {
    const char* name;
    std::string xml;
    bool resultado;
  } casos[] = {
      {"another root", "<retConsSitNFe><cStat>100</cStat></retConsSitNFe>", false},
      {"empty", "", false},
      {"malformed date",
       "<retInutNFe><infInut><cStat>102</cStat><dhRecbto>2026-12-32T10:00:00"
       "</dhRecbto></infInut></retInutNFe>",
       false},
      {"wrong type", "<retInutNFe><infInut><nNFIni>dez</nNFIni></infInut></retInutNFe>", false},
      {"unterminated", "<retInutNFe><infInut><cStat>102", true},
  };
  // The unterminated row expects true: missing closing tags do not stop the reader from finding
  // the root, whereas an impossible date or the word dez in a numeric field makes it give false.
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.name);
    TRetInutNFe r;
    r.Leitor.Arquivo = caso.xml;
    EXPECT_EQ(r.LerXml(), caso.resultado);
  }
}

}  // namespace
}  // namespace mensagens
