/*
 * Checks TRetConsReciDFe on sample replies and on a short text. One group of cases follows the
 * status: 104 gives the protocols, 105 gives none, and 302 brings the fixed reason. The others
 * show that a reply of another kind changes nothing and that assigning the list makes copies.
 */
#include "dfe/xml/pcnRetConsReciDFe.h"

#include <gtest/gtest.h>

#include "dfe/xml/testsupport/ValidacaoSchema.h"

namespace {

TEST(TRetConsReciDFe, ProcessedBatchGivesEveryProtocolInOrder) {
  const std::string xml = LerFixture("retConsReciNFe_104.xml");
  ASSERT_EQ(ErrosSchemaNFe(xml, "retConsReciNFe_v4.00.xsd"), "");
  TRetConsReciDFe r("NFe");
  r.Leitor.Arquivo = xml;
  ASSERT_TRUE(r.LerXML());
  EXPECT_EQ(r.versao, "4.00");
  EXPECT_EQ(r.tpAmb, TpcnTipoAmbiente::taHomologacao);
  EXPECT_EQ(r.nRec, "351000012345678");
  EXPECT_EQ(r.cStat, 104);
  EXPECT_EQ(r.xMotivo, "Lote processado");
  EXPECT_EQ(r.cUF, 35);
  ASSERT_EQ(r.ProtDFe().Count(), 3);

  const auto& p1 = r.ProtDFe().GetItem(0);
  EXPECT_EQ(p1.Id, "ID135260000000001");
  EXPECT_EQ(p1.chDFe, "35261211222333000181550010000001231123456780");
  EXPECT_EQ(p1.dhRecbto.IsoDateTime(), "2026-12-15T10:20:31");
  EXPECT_EQ(p1.nProt, "135260000000001");
  EXPECT_EQ(p1.digVal, "q8Zp2mJ6C1b0Wg3wN5mH2kQ0f3s=");
  EXPECT_EQ(p1.cStat, 100);
  EXPECT_EQ(p1.xMotivo, "Autorizado o uso da NF-e");
  EXPECT_TRUE(p1.tpAmbInformado);
  // Cuts the first protocol out of the sample by hand, so that XMLprotDFe is compared character by
  // character. The 10 is the length of "</protNFe>", which belongs to the expected text.
  const auto inicio = xml.find("<protNFe");
  EXPECT_EQ(p1.XMLprotDFe, xml.substr(inicio, xml.find("</protNFe>") + 10 - inicio));

  const auto& p2 = r.ProtDFe().GetItem(1);
  // This protocol has no Id, and the missing attribute reads as an empty string, not as an error.
  EXPECT_EQ(p2.Id, "");
  EXPECT_EQ(p2.cStat, 539);
  EXPECT_EQ(p2.xMotivo, "Rejeição: Duplicidade de NF-e, com diferença na Chave de Acesso");
  EXPECT_EQ(p2.cMSg, 7);
  EXPECT_EQ(p2.xMsg, "Aviso & atenção");

  const auto& p3 = r.ProtDFe().GetItem(2);
  EXPECT_EQ(p3.cStat, 302);
  EXPECT_EQ(p3.xMotivo, "Uso Denegado: Irregularidade fiscal do destinatario");
  EXPECT_EQ(p3.chDFe, "35261011222333000181550010000000011000000010");

  ASSERT_TRUE(r.LerXML());
  EXPECT_EQ(r.ProtDFe().Count(), 3) << "a second reading does not repeat the protocols";
}

TEST(TRetConsReciDFe, BatchInProcessGivesNoProtocol) {
  const std::string xml = LerFixture("retConsReciNFe_105.xml");
  ASSERT_EQ(ErrosSchemaNFe(xml, "retConsReciNFe_v4.00.xsd"), "");
  TRetConsReciDFe r("NFe");
  r.Leitor.Arquivo = xml;
  ASSERT_TRUE(r.LerXML());
  EXPECT_EQ(r.cStat, 105);
  EXPECT_EQ(r.tpAmb, TpcnTipoAmbiente::taProducao);
  // Production is also the default of tpAmb, so this flag is what proves that the code was really
  // read.
  EXPECT_TRUE(r.tpAmbInformado);
  EXPECT_EQ(r.ProtDFe().Count(), 0);
}

TEST(TRetConsReciDFe, DeniedBatchTakesTheFixedReason) {
  TRetConsReciDFe r("CTe");
  r.Leitor.Arquivo =
      "<retConsReciCTe versao=\"4.00\"><cStat>302</cStat><xMotivo>outro</xMotivo>"
      "</retConsReciCTe>";
  ASSERT_TRUE(r.LerXML());
  // The reply says "outro", yet the fixed reason wins because MotivoComoRecebido is left at false.
  EXPECT_EQ(r.xMotivo, kMotivoUsoDenegado302);
  EXPECT_FALSE(r.tpAmbInformado);
}

TEST(TRetConsReciDFe, MissingGroupLeavesEverythingAsItWas) {
  TRetConsReciDFe r("NFe");
  r.cStat = 1;
  // Put in by hand: the count of 1 below proves that Clear is not reached when the root has
  // another name.
  r.ProtDFe().New().nProt = "1";
  r.Leitor.Arquivo = LerFixture("retConsStatServ.xml");
  EXPECT_FALSE(r.LerXML());
  EXPECT_EQ(r.cStat, 1);
  EXPECT_EQ(r.ProtDFe().Count(), 1);
}

TEST(TRetConsReciDFe, AssigningTheListCopiesItsItems) {
  TRetConsReciDFe r("NFe");
  r.Leitor.Arquivo = LerFixture("retConsReciNFe_104.xml");
  ASSERT_TRUE(r.LerXML());
  TRetConsReciDFe copia("NFe");
  // An item already in the target shows that the assignment replaces the list: the count below is
  // 3, not 4.
  copia.ProtDFe().New();
  copia.SetProtDFe(r.ProtDFe());
  // Changing and then clearing the source proves that the target holds its own items.
  r.ProtDFe().GetItem(0).nProt = "mudado";
  r.ProtDFe().Clear();
  ASSERT_EQ(copia.ProtDFe().Count(), 3);
  EXPECT_EQ(copia.ProtDFe().GetItem(0).nProt, "135260000000001");
  // Indexes start at 0, so 3 is the first one past a list of three.
  EXPECT_THROW(copia.ProtDFe().GetItem(3), EListError);
}

}  // namespace
