/*
 * Checks TRetConsStatServ on a sample reply and on short texts. It covers the full set of fields,
 * the flag that tells a given environment from the default one, and what remains in the fields
 * after a failed reading.
 */
#include "dfe/xml/pcnRetConsStatServ.h"

#include <gtest/gtest.h>

#include "dfe/xml/testsupport/ValidacaoSchema.h"
#include "platform/ZUZaUtil.h"

namespace {

TEST(TRetConsStatServ, ReadsTheOfficialReply) {
  const std::string xml = LerFixture("retConsStatServ.xml");
  ASSERT_EQ(ErrosSchemaNFe(xml, "retConsStatServ_v4.00.xsd"), "");
  TRetConsStatServ r;
  r.Leitor.Arquivo = xml;
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.versao, "4.00");
  EXPECT_EQ(r.tpAmb, TpcnTipoAmbiente::taHomologacao);
  EXPECT_TRUE(r.tpAmbInformado);
  EXPECT_EQ(r.verAplic, "SP_NFE_PL009_V4");
  EXPECT_EQ(r.cStat, 107);
  EXPECT_EQ(r.xMotivo, "Serviço em Operação");
  EXPECT_EQ(r.cUF, 35);
  EXPECT_EQ(r.dhRecbto.IsoDateTime(), "2026-12-15T10:20:30");
  EXPECT_EQ(r.tMed, 1);
  EXPECT_EQ(r.dhRetorno.IsoDateTime(), "2026-12-15T12:00:00");
  EXPECT_EQ(r.xObs, "Manutenção programada");
}

TEST(TRetConsStatServ, EnvironmentNotGivenIsVisible) {
  struct Caso {
    const char* name;
    // Holds a piece of XML, not the bare code, so that an empty string leaves the tag out
    // altogether.
    std::string tpAmb;
    TpcnTipoAmbiente esperado;
    bool informado;
  } casos[] = {
      {"production", "<tpAmb>1</tpAmb>", TpcnTipoAmbiente::taProducao, true},
      {"absent", "", TpcnTipoAmbiente::taProducao, false},
      {"unknown code", "<tpAmb>3</tpAmb>", TpcnTipoAmbiente::taProducao, false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.name);
    TRetConsStatServ r;
    r.Leitor.Arquivo =
        "<retConsStatServ versao=\"4.00\">" + caso.tpAmb + "<cStat>107</cStat></retConsStatServ>";
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.tpAmb, caso.esperado);
    // The three rows give the same tpAmb; the flag is what separates them.
    EXPECT_EQ(r.tpAmbInformado, caso.informado);
  }
}

TEST(TRetConsStatServ, FailuresGiveFalseAndKeepWhatWasRead) {
  // With this suffix the reader looks for retConsStatServCte, which the sample does not contain.
  TRetConsStatServ r("Cte");
  r.cStat = 999;
  r.Leitor.Arquivo = LerFixture("retConsStatServ.xml");
  EXPECT_FALSE(r.LerXml()) << "the CT-e suffix names another group";
  EXPECT_EQ(r.cStat, 999);
  EXPECT_EQ(r.versao, "");

  // Month 13 makes dhRecbto unreadable. LerXml reads versao, cStat and cUF before it and tMed
  // after it, so tMed stays at 0 although the text says 4.
  r.Leitor.Arquivo =
      "<retConsStatServCte versao=\"3.00\"><tpAmb>2</tpAmb><cStat>107</cStat><cUF>35</cUF>"
      "<dhRecbto>2026-13-45T10:20:30</dhRecbto><tMed>4</tMed></retConsStatServCte>";
  EXPECT_FALSE(r.LerXml());
  EXPECT_EQ(r.versao, "3.00");
  EXPECT_EQ(r.cStat, 107);
  EXPECT_EQ(r.cUF, 35);
  EXPECT_EQ(r.tMed, 0) << "read after the malformed date";
}

}  // namespace
