#include "nfe/component/pcnRetAdmCSCNFCe.h"

#include <gtest/gtest.h>

#include "dfe/core/testsupport/MensagensSefazTeste.h"

namespace mensagens {
namespace {

TEST(TRetAdmCSCNFCe, ReadsTheCodesInDocumentOrder) {
  TRetAdmCSCNFCe r;
  r.Leitor.Arquivo = LerTestdata("retAdmCscNFCe.xml");
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.versao, "1.00");
  EXPECT_EQ(r.tpAmb, TpcnTipoAmbiente::taHomologacao);
  EXPECT_TRUE(r.tpAmbInformado);
  EXPECT_EQ(r.indOP, TpcnIndOperacao::ioConsultaCSC);
  EXPECT_EQ(r.cStat, 150);
  EXPECT_EQ(r.xMotivo, "Consulta de CSC realizada");
  ASSERT_EQ(r.dadosCsc.Count(), 2);
  EXPECT_EQ(r.dadosCsc.Items(0).idCsc, 1);
  EXPECT_EQ(r.dadosCsc.Items(0).codigoCsc, "A1B2C3D4E5F6G7H8");
  EXPECT_EQ(r.dadosCsc.Items(1).idCsc, 2);
  EXPECT_EQ(r.dadosCsc.Items(1).codigoCsc, "Z9Y8X7W6V5U4T3S2");
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.dadosCsc.Count(), 4) << "a second reading appends";
}

TEST(TRetAdmCSCNFCe, ReplyWithoutCodesGivesOneEmptyItem) {
  TRetAdmCSCNFCe r;
  r.Leitor.Arquivo =
      "<retAdmCscNFCe versao=\"1.00\"><tpAmb>1</tpAmb><indOp>9</indOp>"
      "<cStat>462</cStat><xMotivo>Rejeição: Código Identificador do CSC "
      "inválido</xMotivo></retAdmCscNFCe>";
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.indOP, TpcnIndOperacao::ioConsultaCSC) << "an unknown code reads as listing";
  ASSERT_EQ(r.dadosCsc.Count(), 1);
  EXPECT_EQ(r.dadosCsc.Items(0).idCsc, 0);
  EXPECT_EQ(r.dadosCsc.Items(0).codigoCsc, "");
}

TEST(TRetAdmCSCNFCe, MalformedRepliesGiveFalse) {
  struct Caso {
    const char* name;
    std::string xml;
  } casos[] = {
      {"another root", "<retConsStatServ><cStat>107</cStat></retConsStatServ>"},
      {"wrong type", "<retAdmCscNFCe><cStat>ok</cStat></retAdmCscNFCe>"},
      {"wrong id type",
       "<retAdmCscNFCe><cStat>150</cStat><dadosCsc><idCsc>1e3</idCsc></dadosCsc>"
       "</retAdmCscNFCe>"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.name);
    TRetAdmCSCNFCe r;
    r.Leitor.Arquivo = caso.xml;
    EXPECT_FALSE(r.LerXml());
  }
}

}  // namespace
}  // namespace mensagens
