/*
 * Runs TRetConsCad on sample replies and on short texts written in place. The samples used as they
 * stand are first checked against the schema, so a wrong sample is not mistaken for a reader
 * error. The cases cover a full reply, shortened document numbers, a reply without establishments,
 * and readings that end in false.
 */
#include "dfe/xml/pcnRetConsCad.h"

#include <gtest/gtest.h>

#include "dfe/xml/testsupport/ValidacaoSchema.h"
#include "platform/ZUZaUtil.h"

namespace {

TEST(TRetConsCad, ReadsSeveralEstablishments) {
  const std::string xml = LerFixture("retConsCad.xml");
  // An empty string means that the schema check found no errors.
  ASSERT_EQ(ErrosSchemaNFe(xml, "retConsCad_v2.00.xsd"), "");
  TRetConsCad r;
  r.Leitor.Arquivo = xml;
  ASSERT_TRUE(r.LerXML());
  EXPECT_EQ(r.versao, "2.00");
  EXPECT_EQ(r.verAplic, "SP-CAD_V2");
  EXPECT_EQ(r.cStat, 111);
  EXPECT_EQ(r.xMotivo, "Consulta cadastro com uma ocorrência");
  EXPECT_EQ(r.UF, "SP");
  // The query names no IE, while the first establishment has one; this shows that the search stops
  // before infCad.
  EXPECT_EQ(r.IE, "");
  EXPECT_EQ(r.CNPJ, "11222333000181");
  EXPECT_EQ(r.CPF, "") << "the query's CPF, not the second establishment's";
  EXPECT_EQ(r.dhCons.IsoDateTime(), "2026-12-15T10:20:30");
  EXPECT_EQ(r.cUF, 35);
  ASSERT_EQ(r.InfCad().Count(), 2);

  const auto& a = r.InfCad().GetItem(0);
  EXPECT_EQ(a.IE, "110042490114");
  EXPECT_EQ(a.CNPJ, "11222333000181");
  EXPECT_EQ(a.CPF, "");
  EXPECT_EQ(a.UF, "SP");
  EXPECT_EQ(a.cSit, 1);
  EXPECT_EQ(a.indCredNFe, 1);
  EXPECT_EQ(a.indCredCTe, 4);
  EXPECT_EQ(a.xNome, "Peças & Serviços Ltda");
  EXPECT_EQ(a.xFant, "Peças Centro");
  EXPECT_EQ(a.xRegApur, "NORMAL - REGIME PERIÓDICO DE APURAÇÃO");
  EXPECT_EQ(a.CNAE, 4530703);
  EXPECT_EQ(a.dIniAtiv.IsoDate(), "2001-03-15");
  EXPECT_EQ(a.dUltSit.IsoDate(), "2001-03-15");
  // An absent date stays zero, which tells an establishment with no dBaixa from one that has it.
  EXPECT_TRUE(a.dBaixa.IsZero());
  EXPECT_EQ(a.IEAtual, "110042490114");
  EXPECT_EQ(a.xLgr, "RUA DAS FLORES");
  EXPECT_EQ(a.nro, "100");
  EXPECT_EQ(a.xCpl, "SALA 2");
  EXPECT_EQ(a.xBairro, "CENTRO");
  EXPECT_EQ(a.cMun, 3550308);
  EXPECT_EQ(a.xMun, "SAO PAULO");
  // CEP is an int, so this is the eight-digit code 01001000 without its leading zero.
  EXPECT_EQ(a.CEP, 1001000);

  const auto& b = r.InfCad().GetItem(1);
  EXPECT_EQ(b.CNPJ, "");
  EXPECT_EQ(b.CPF, "12345678909");
  EXPECT_EQ(b.xNome, "JOAO DA SILVA");
  EXPECT_EQ(b.dBaixa.IsoDate(), "2020-01-31");
  EXPECT_EQ(b.xLgr, "");
  EXPECT_EQ(b.cMun, 0);
}

TEST(TRetConsCad, ShortNumbersRegainTheirZeros) {
  TRetConsCad r;
  // The inner call shortens the CNPJ, which the query and the first establishment share, and the
  // outer one shortens the CPF and puts blanks around it. Both checks on the CNPJ below depend on
  // both places being replaced.
  r.Leitor.Arquivo =
      SubstituirTexto(SubstituirTexto(LerFixture("retConsCad.xml"), "<CNPJ>11222333000181</CNPJ>",
                                      "<CNPJ>181</CNPJ>"),
                      "<CPF>12345678909</CPF>", "<CPF> 909 </CPF>");
  ASSERT_TRUE(r.LerXML());
  EXPECT_EQ(r.CNPJ, "00000000000181");
  ASSERT_EQ(r.InfCad().Count(), 2);
  EXPECT_EQ(r.InfCad().GetItem(0).CNPJ, "00000000000181");
  EXPECT_EQ(r.InfCad().GetItem(1).CPF, "00000000909");
}

TEST(TRetConsCad, NoEstablishmentGivesOneEmptyItem) {
  const std::string xml = LerFixture("retConsCad_sem_infCad.xml");
  ASSERT_EQ(ErrosSchemaNFe(xml, "retConsCad_v2.00.xsd"), "");
  TRetConsCad r;
  r.Leitor.Arquivo = xml;
  ASSERT_TRUE(r.LerXML());
  EXPECT_EQ(r.cStat, 259);
  EXPECT_EQ(r.CNPJ, "11222333000181");
  ASSERT_EQ(r.InfCad().Count(), 1);
  EXPECT_EQ(r.InfCad().GetItem(0).IE, "");
  EXPECT_EQ(r.InfCad().GetItem(0).CEP, 0);
  // On the second reading Clear removes the empty item, the loop finds nothing and one empty item
  // is added again, so the count is still 1.
  ASSERT_TRUE(r.LerXML());
  EXPECT_EQ(r.InfCad().Count(), 1);
}

TEST(TRetConsCad, MissingGroupAndBadFieldsGiveFalse) {
  TRetConsCad r;
  // A value set beforehand, to show that a reply with another root leaves the fields alone.
  r.cStat = 5;
  r.Leitor.Arquivo = "<retConsSitNFe versao=\"4.00\"/>";
  EXPECT_FALSE(r.LerXML());
  EXPECT_EQ(r.cStat, 5);
  EXPECT_EQ(r.InfCad().Count(), 0);

  // The first establishment reads without error. The second fails at cMun, which LerXML reads
  // after IE, so it is in the list with IE 2 and cStat keeps 111.
  r.Leitor.Arquivo =
      "<retConsCad versao=\"2.00\"><infCons><cStat>111</cStat><infCad><IE>1</IE></infCad>"
      "<infCad><IE>2</IE><cMun>35A</cMun></infCad></infCons></retConsCad>";
  EXPECT_FALSE(r.LerXML());
  EXPECT_EQ(r.cStat, 111);
  ASSERT_EQ(r.InfCad().Count(), 2);
  EXPECT_EQ(r.InfCad().GetItem(1).IE, "2");
}

}  // namespace
