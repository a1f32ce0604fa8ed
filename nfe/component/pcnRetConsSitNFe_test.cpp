/*
 * Feeds consultation replies to TRetConsSitNFe, one from a fixture file and the others written
 * inline, and checks what LerXml returns and leaves in the fields. The cases cover an authorised
 * invoice with events, a cancelled one, a synchronous authorisation reply and broken texts. Two
 * tests read several replies through one object, because emptying old data and keeping it under a
 * foreign root show only on a second reading. The remaining readers are fresh, so a default value
 * there means that the reply did not fill the field.
 */
#include "nfe/component/pcnRetConsSitNFe.h"

#include <gtest/gtest.h>

#include "dfe/core/testsupport/MensagensSefazTeste.h"

namespace mensagens {
namespace {

// The protocol and the cancellation repeat the tags nProt, cStat and chNFe. Their numbers differ
// on purpose, ending in 123 and 999, so a value read from the wrong group fails the test.
const std::string kCancelada =
    "<retConsSitNFe versao=\"4.00\"><tpAmb>1</tpAmb><cStat>101</cStat>"
    "<xMotivo>Cancelamento de NF-e homologado</xMotivo><cUF>35</cUF><chNFe>" +
    kChave55 + "</chNFe><protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb><chNFe>" + kChave55 +
    "</chNFe><nProt>135260000000123</nProt><cStat>100</cStat><cMsg>7</cMsg><xMsg>Aviso</xMsg>"
    "</infProt></protNFe><retCancNFe versao=\"2.00\"><infCanc><tpAmb>1</tpAmb>"
    "<verAplic>SP_NFE_PL_006</verAplic><cStat>101</cStat><xMotivo>Cancelamento homologado"
    "</xMotivo><cUF>35</cUF><chNFe>" +
    kChave55 +
    "</chNFe><dhRecbto>2026-12-15T12:00:00</dhRecbto><nProt>135260000000999</nProt>"
    "</infCanc></retCancNFe></retConsSitNFe>";

TEST(TRetConsSitNFe, AuthorisedInvoiceWithTwoEvents) {
  const std::string xml = LerTestdata("retConsSitNFe_autorizada.xml");
  // The fixture is checked against the schema first, so a later failure points to the reader and
  // not to a faulty sample.
  ASSERT_EQ(ErrosXsd(xml, "retConsSitNFe_v4.00.xsd"), "");
  TRetConsSitNFe r;
  EXPECT_EQ(r.procEventoNFe(), nullptr);
  r.Leitor.Arquivo = xml;
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.versao, "4.00");
  EXPECT_EQ(r.tpAmb, TpcnTipoAmbiente::taHomologacao);
  EXPECT_TRUE(r.tpAmbInformado);
  EXPECT_EQ(r.cStat, 100);
  EXPECT_EQ(r.cUF, 35);
  EXPECT_EQ(r.chNfe, kChave55);
  EXPECT_EQ(r.dhRecbto.IsoDateTime(), "2026-12-15T11:00:00");
  EXPECT_EQ(r.protNFe.nProt, "135260000000123");
  EXPECT_EQ(r.protNFe.digVal, "ZGlnZXN0ZGFub3RhZmlzY2FsMTI=");
  EXPECT_EQ(r.protNFe.cStat, 100);
  EXPECT_EQ(r.protNFe.dhRecbto.IsoDateTime(), "2026-12-13T08:00:00");
  // rfind with position 0 can match only at the very start, so this is a prefix test. The next
  // check takes the last 10 characters, the length of the closing tag.
  EXPECT_EQ(r.XMLprotNFe.rfind("<protNFe versao=\"4.00\"><infProt>", 0), 0u);
  EXPECT_EQ(r.XMLprotNFe.substr(r.XMLprotNFe.size() - 10), "</protNFe>");
  // Zero is the initial value of cStat, which shows that an authorised invoice leaves the
  // cancellation record empty.
  EXPECT_EQ(r.retCancNFe.cStat, 0);
  ASSERT_NE(r.procEventoNFe(), nullptr);
  // ASSERT ends the test here when the count differs, before Items(0) and Items(1) are reached.
  ASSERT_EQ(r.procEventoNFe()->Count(), 2);
  const TRetEventoNFe& cce = r.procEventoNFe()->Items(0).RetEventoNFe;
  EXPECT_EQ(cce.InfEvento.tpEvento, TpcnTpEvento::teCCe);
  EXPECT_EQ(cce.InfEvento.detEvento.xCorrecao, "Peso bruto correto: 12,5 kg");
  // The reference is "#ID", the event code 110110, the access key and the two-digit sequence 01.
  EXPECT_EQ(cce.signature.URI, "#ID110110" + kChave55 + "01");
  ASSERT_EQ(cce.retEvento.Count(), 1);
  EXPECT_EQ(cce.retEvento.Items(0).RetInfEvento.nProt, "135260000000400");
  EXPECT_EQ(cce.XML.rfind("<procEventoNFe versao=\"1.00\"><evento", 0), 0u);
  const TRetEventoNFe& canc = r.procEventoNFe()->Items(1).RetEventoNFe;
  EXPECT_EQ(canc.InfEvento.tpEvento, TpcnTpEvento::teCancelamento);
  ASSERT_EQ(canc.retEvento.Count(), 1);
  EXPECT_EQ(canc.retEvento.Items(0).RetInfEvento.nProt, "135260000000456");
}

// An earlier reply's protocol, cancellation and events never survive into the next reply.
TEST(TRetConsSitNFe, EachReplyStartsFromAnEmptyProtocol) {
  // One object serves all three replies; a new one would start empty and prove nothing about
  // leftovers.
  TRetConsSitNFe r;
  r.Leitor.Arquivo = LerTestdata("retConsSitNFe_autorizada.xml");
  ASSERT_TRUE(r.LerXml());
  ASSERT_EQ(r.protNFe.nProt, "135260000000123");

  // This reply has no protocol, cancellation or event, so a value found in them afterwards could
  // come only from the first reading.
  r.Leitor.Arquivo =
      "<retConsSitNFe versao=\"4.00\"><tpAmb>2</tpAmb><cStat>217</cStat>"
      "<xMotivo>Rejeição: NF-e não consta na base de dados da SEFAZ</xMotivo>"
      "<cUF>35</cUF><chNFe>" +
      kChave55b + "</chNFe></retConsSitNFe>";
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.cStat, 217);
  EXPECT_EQ(r.protNFe.nProt, "");
  EXPECT_EQ(r.protNFe.cStat, 0);
  EXPECT_EQ(r.protNFe.chNFe, "");
  EXPECT_EQ(r.XMLprotNFe, "");
  EXPECT_EQ(r.retCancNFe.cStat, 0);
  // The list is empty and not null, since it exists from the first reading on.
  EXPECT_EQ(r.procEventoNFe()->Count(), 0);

  // A protocol outside the listed statuses is not taken.
  r.Leitor.Arquivo =
      "<retConsSitNFe><cStat>204</cStat><protNFe><infProt><nProt>9</nProt>"
      "</infProt></protNFe></retConsSitNFe>";
  // With status 204 at the root the protocol numbered 9 is skipped, yet the reading itself
  // succeeds.
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.protNFe.nProt, "");
}

TEST(TRetConsSitNFe, CancelledInvoiceFillsBothRecords) {
  TRetConsSitNFe r;
  r.Leitor.Arquivo = kCancelada;
  ASSERT_TRUE(r.LerXml());
  // Production is also the default, so only tpAmbInformado proves that the code 1 was really read.
  EXPECT_EQ(r.tpAmb, TpcnTipoAmbiente::taProducao);
  EXPECT_TRUE(r.tpAmbInformado);
  EXPECT_EQ(r.protNFe.nProt, "135260000000123");
  EXPECT_EQ(r.protNFe.cMsg, 7);
  EXPECT_EQ(r.protNFe.xMsg, "Aviso");
  EXPECT_EQ(r.retCancNFe.cStat, 101);
  EXPECT_EQ(r.retCancNFe.nProt, "135260000000999");
  EXPECT_EQ(r.retCancNFe.chNFE, kChave55);
  EXPECT_EQ(r.retCancNFe.verAplic, "SP_NFE_PL_006");
  EXPECT_EQ(r.retCancNFe.dhRecbto.IsoDateTime(), "2026-12-15T12:00:00");
}

TEST(TRetConsSitNFe, EnvironmentNotGivenIsVisible) {
  struct Caso {
    const char* name;
    std::string tpAmb;
    TpcnTipoAmbiente esperado;
    bool informado;
  } casos[] = {
      {"homologation", "<tpAmb>2</tpAmb>", TpcnTipoAmbiente::taHomologacao, true},
      {"absent", "", TpcnTipoAmbiente::taProducao, false},
      {"unknown", "<tpAmb>7</tpAmb>", TpcnTipoAmbiente::taProducao, false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.name);
    TRetConsSitNFe r;
    r.Leitor.Arquivo = "<retConsSitNFe>" + caso.tpAmb + "<cStat>217</cStat></retConsSitNFe>";
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.tpAmb, caso.esperado);
    EXPECT_EQ(r.tpAmbInformado, caso.informado);
  }
}

// The root carries status 104 and the protocol 100, so the last check also shows that each status
// is taken from its own level.
TEST(TRetConsSitNFe, SynchronousAuthorisationReplyGivesTheReceipt) {
  TRetConsSitNFe r;
  r.Leitor.Arquivo =
      "<retConsSitNFe versao=\"4.00\"><tpAmb>2</tpAmb><nRec>351000000012345</nRec>"
      "<cStat>104</cStat><protNFe><infProt><chNFe>" +
      kChave55 +
      "</chNFe><cStat>100</cStat><nProt>135260000000123</nProt></infProt>"
      "</protNFe></retConsSitNFe>";
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.nRec, "351000000012345");
  EXPECT_EQ(r.protNFe.cStat, 100);
}

TEST(TRetConsSitNFe, MalformedRepliesGiveFalse) {
  TRetConsSitNFe r;
  r.Leitor.Arquivo = LerTestdata("retConsSitNFe_autorizada.xml");
  ASSERT_TRUE(r.LerXml());
  r.Leitor.Arquivo = "<retConsReciNFe><cStat>104</cStat></retConsReciNFe>";
  EXPECT_FALSE(r.LerXml());
  // The root must be checked before the old data is emptied: with the order reversed, the status
  // 100 and the two events would be lost here.
  EXPECT_EQ(r.cStat, 100) << "another root changes nothing";
  EXPECT_EQ(r.procEventoNFe()->Count(), 2);

  // A field that cannot be read fails the whole reply, at the root as well as inside the protocol.
  struct Caso {
    const char* name;
    std::string xml;
  } casos[] = {
      {"malformed date",
       "<retConsSitNFe><cStat>100</cStat><dhRecbto>2026-99-01T00:00:00"
       "</dhRecbto></retConsSitNFe>"},
      {"wrong type", "<retConsSitNFe><cStat>cem</cStat></retConsSitNFe>"},
      {"bad protocol date",
       "<retConsSitNFe><cStat>100</cStat><protNFe><infProt><dhRecbto>2026-13-01T00:00:00"
       "</dhRecbto></infProt></protNFe></retConsSitNFe>"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.name);
    TRetConsSitNFe m;
    m.Leitor.Arquivo = caso.xml;
    EXPECT_FALSE(m.LerXml());
  }
  // A broken event inside a good reply does not fail the reply.
  TRetConsSitNFe e;
  // The nested reader cannot take "zz" as a date, but its entry stays in the list. A caller may
  // therefore meet an event that is only partly filled.
  e.Leitor.Arquivo =
      "<retConsSitNFe><cStat>100</cStat><procEventoNFe><evento><infEvento>"
      "<dhEvento>zz</dhEvento></infEvento></evento></procEventoNFe></retConsSitNFe>";
  EXPECT_TRUE(e.LerXml());
  EXPECT_EQ(e.procEventoNFe()->Count(), 1);
}

}  // namespace
}  // namespace mensagens
