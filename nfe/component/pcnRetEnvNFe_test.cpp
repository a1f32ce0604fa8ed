/*
 * Checks TretEnvNFe against a schema-valid sample file and against short inline replies that lack
 * elements, have another root or hold unreadable values. Each case builds its own reader, so
 * values read in one case cannot hide a missing default in the next.
 */
#include "nfe/component/pcnRetEnvNFe.h"

#include <gtest/gtest.h>

#include "dfe/core/testsupport/MensagensSefazTeste.h"

namespace mensagens {
namespace {

TEST(TretEnvNFe, BatchReceived) {
  const std::string xml = LerTestdata("retEnviNFe.xml");
  // The sample is validated first, so that a failure here points to the test data and not to the
  // reader.
  ASSERT_EQ(ErrosXsd(xml, "retEnviNFe_v4.00.xsd"), "");
  TretEnvNFe r;
  r.Leitor.Arquivo = xml;
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.versao, "4.00");
  EXPECT_EQ(r.tpAmb, TpcnTipoAmbiente::taHomologacao);
  EXPECT_TRUE(r.tpAmbInformado);
  EXPECT_EQ(r.verAplic, "SP_NFE_PL009_V4");
  EXPECT_EQ(r.cStat, 103);
  EXPECT_EQ(r.xMotivo, "Lote recebido com sucesso");
  EXPECT_EQ(r.cUF, 35);
  EXPECT_EQ(r.infRec.nRec, "351000000012345");
  EXPECT_EQ(r.infRec.tMed, 1);
  EXPECT_EQ(r.infRec.dhRecbto.IsoDateTime(), "2026-12-15T10:00:00");
}

// The last two rows expect false together with cStat 103: cStat is read before cUF and dhRecbto,
// so it is already stored when one of these raises.
TEST(TretEnvNFe, RepliesAndTheirEnvironment) {
  struct Caso {
    const char* name;
    std::string xml;
    bool resultado;
    int cStat;
    bool informado;
  } casos[] = {
      {"rejected without receipt",
       "<retEnviNFe versao=\"4.00\"><tpAmb>1</tpAmb><cStat>225</cStat><xMotivo>Rejeição: Falha "
       "no Schema XML</xMotivo></retEnviNFe>",
       true, 225, true},
      {"environment absent", "<retEnviNFe><cStat>103</cStat></retEnviNFe>", true, 103, false},
      {"environment unknown", "<retEnviNFe><tpAmb>3</tpAmb><cStat>103</cStat></retEnviNFe>", true,
       103, false},
      {"receipt reply root", "<retConsReciNFe><cStat>104</cStat></retConsReciNFe>", false, 0,
       false},
      {"malformed date",
       "<retEnviNFe><cStat>103</cStat><dhRecbto>15/13/2026 10:00:00</dhRecbto>"
       "</retEnviNFe>",
       false, 103, false},
      {"wrong type", "<retEnviNFe><cStat>103</cStat><cUF>SP</cUF></retEnviNFe>", false, 103, false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.name);
    TretEnvNFe r;
    r.Leitor.Arquivo = caso.xml;
    EXPECT_EQ(r.LerXml(), caso.resultado);
    EXPECT_EQ(r.cStat, caso.cStat);
    EXPECT_EQ(r.tpAmbInformado, caso.informado);
    // Holds for every row, because code 1 is production and an absent, unknown or unreached code
    // gives the same value; only tpAmbInformado tells them apart.
    EXPECT_EQ(r.tpAmb, TpcnTipoAmbiente::taProducao);
    EXPECT_EQ(r.infRec.nRec, "");
    EXPECT_EQ(r.infRec.tMed, 0);
  }
}

}  // namespace
}  // namespace mensagens
