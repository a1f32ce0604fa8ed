/*
 * Checks TRetEventoNFe on fixtures and inline texts, ComDeclaracaoUTF8 on a table of declarations,
 * and a group of reply readers on damaged input. The first tests establish what a good batch, a
 * pending-key reply and a stored event fill in. The later ones fix the meaning of the result: true
 * needs a known root and readable fields, not well-formed XML. The damage test runs every fixture
 * through all the readers and looks only for crashes.
 */
#include "nfe/component/pcnRetEnvEventoNFe.h"

#include <gtest/gtest.h>

#include "dfe/core/testsupport/MensagensSefazTeste.h"
#include "nfe/component/pcnEnvEventoNFe.h"
#include "nfe/component/pcnInutNFe.h"
#include "nfe/component/pcnRetAdmCSCNFCe.h"
#include "nfe/component/pcnRetConsSitNFe.h"
#include "nfe/component/pcnRetEnvNFe.h"
#include "platform/xml/XmlSeguro.h"

namespace mensagens {
namespace {

TEST(TRetEventoNFe, FixturesFollowTheOfficialLayouts) {
  // An invalid sample would make the tests below meaningless, so each is validated on its own. The
  // EPEC reply has a separate schema file.
  EXPECT_EQ(ErrosXsd(LerTestdata("retEnvEvento_lote.xml"), "retEnvEvento_v1.00.xsd"), "");
  EXPECT_EQ(ErrosXsd(LerTestdata("retEnvEvento_epec.xml"), "retEnvEPEC_v1.00.xsd"), "");
  EXPECT_EQ(ErrosXsd(LerTestdata("procEventoNFe_cancelamento.xml"), "procEventoNFe_v1.00.xsd"), "");
}

TEST(TRetEventoNFe, BatchReplyWithSeveralEvents) {
  TRetEventoNFe r;
  r.Leitor.Arquivo = LerTestdata("retEnvEvento_lote.xml");
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.versao, "1.00");
  EXPECT_EQ(r.idLote, 42);
  EXPECT_EQ(r.tpAmb, TpcnTipoAmbiente::taHomologacao);
  EXPECT_TRUE(r.tpAmbInformado);
  EXPECT_EQ(r.cOrgao, 35);
  // The batch has its own status, 128, apart from those of its events, 135 and 573. An accepted
  // batch can thus hold a rejected event.
  EXPECT_EQ(r.cStat, 128);
  EXPECT_EQ(r.xMotivo, "Lote de Evento Processado");
  EXPECT_EQ(r.InfEvento.id, "") << "a batch reply carries no event as sent";
  ASSERT_EQ(r.retEvento.Count(), 2);
  const TRetInfEvento& a = r.retEvento.Items(0).RetInfEvento;
  EXPECT_EQ(a.cStat, 135);
  EXPECT_EQ(a.tpEvento, TpcnTpEvento::teCCe);
  EXPECT_EQ(a.xEvento, "Carta de Correção registrada");
  EXPECT_EQ(a.CNPJDest, "11144477735") << "CPFDest when there is no CNPJDest";
  EXPECT_EQ(a.nProt, "135260000000457");
  EXPECT_EQ(a.dhRegEvento.IsoDateTime(), "2026-12-15T10:21:00");
  // The kept XML starts at the infEvento tag itself, placed behind the declaration; the
  // surrounding retEvento is not part of it.
  EXPECT_EQ(a.XML.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><infEvento><tpAmb>2</tpAmb>", 0),
            0u);
  const TRetInfEvento& b = r.retEvento.Items(1).RetInfEvento;
  EXPECT_EQ(b.Id, "ID135260000000458");
  EXPECT_EQ(b.cStat, 573);
  EXPECT_EQ(b.xMotivo, "Rejeição: Duplicidade de Evento");
  EXPECT_EQ(b.chNFe, kChave55b);

  // The reader does not clear its results, so 2 and 2 make 4. A caller who wants only the new ones
  // needs a fresh object.
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.retEvento.Count(), 4) << "a second reading appends";
}

TEST(TRetEventoNFe, PendingKeysInDocumentOrder) {
  TRetEventoNFe r;
  r.Leitor.Arquivo = LerTestdata("retEnvEvento_epec.xml");
  ASSERT_TRUE(r.LerXml());
  ASSERT_EQ(r.retEvento.Count(), 1);
  const TRetInfEvento& e = r.retEvento.Items(0).RetInfEvento;
  EXPECT_EQ(e.cOrgaoAutor, 35);
  // The three expected keys are different constants, so a swapped or repeated entry would be
  // noticed.
  ASSERT_EQ(e.chNFePend.Count(), 3);
  EXPECT_EQ(e.chNFePend.Items(0).ChavePend, kChave55b);
  EXPECT_EQ(e.chNFePend.Items(1).ChavePend, kChave65);
  EXPECT_EQ(e.chNFePend.Items(2).ChavePend, kChaveCPF);
}

TEST(TRetEventoNFe, ProcEventoFillsTheEventItsSignatureAndOneResult) {
  TRetEventoNFe r;
  r.Leitor.Arquivo = LerTestdata("procEventoNFe_cancelamento.xml");
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.idLote, 0);
  // In a lone retEvento the status stands inside infEvento. The search by tag from the root still
  // finds it, so the reply and its single result show the same 135.
  EXPECT_EQ(r.cStat, 135) << "the lone retEvento's own values";
  EXPECT_EQ(r.InfEvento.id, "ID110111" + kChave55 + "01");
  EXPECT_EQ(r.InfEvento.cOrgao(), 35);
  EXPECT_EQ(r.InfEvento.CNPJ, "11222333000181");
  EXPECT_EQ(r.InfEvento.dhEvento.IsoDateTime(), "2026-12-15T10:20:30");
  EXPECT_EQ(r.InfEvento.tpEvento, TpcnTpEvento::teCancelamento);
  // The version is kept in its shortest form, so the text 1.00 becomes 1.
  EXPECT_EQ(r.InfEvento.versaoEvento, "1");
  EXPECT_EQ(r.InfEvento.detEvento.descEvento, "Cancelamento");
  EXPECT_EQ(r.InfEvento.detEvento.xCondUso(), kCondUsoCCe);
  EXPECT_EQ(r.signature.URI, "#ID110111" + kChave55 + "01");
  EXPECT_EQ(r.signature.SignatureValue, "YXNzaW5hdHVyYQ==");
  EXPECT_EQ(r.signature.X509Certificate, "Y2VydGlmaWNhZG8=");
  ASSERT_EQ(r.retEvento.Count(), 1);
  EXPECT_EQ(r.retEvento.Items(0).RetInfEvento.CNPJDest, "11444777000161");
  EXPECT_EQ(r.retEvento.Items(0).RetInfEvento.emailDest, "compras@example.com.br");
}

TEST(TRetEventoNFe, WhatTheTextHolds) {
  // This event has a CPF in place of a CNPJ and no tpAmb, which the checks at the end of the test
  // rely on.
  const std::string evento =
      "<evento versao=\"1.00\"><infEvento Id=\"ID210210" + kChave55 +
      "01\"><cOrgao>91</cOrgao><tpEvento>210210</tpEvento><CPF>11144477735</CPF>"
      "<detEvento versao=\"1.00\"><descEvento>Ciencia da Operacao</descEvento></detEvento>"
      "</infEvento></evento>";
  // The field resultado is the expected return value, resultados the expected number of entries.
  // An event alone is a success with no entries.
  struct Caso {
    const char* name;
    std::string xml;
    bool resultado;
    int resultados;
  } casos[] = {
      {"event only", evento, true, 0},
      {"lone retEvento",
       "<retEvento versao=\"1.00\"><infEvento><cStat>135</cStat></infEvento></retEvento>", true, 1},
      {"neither", "<retConsSitNFe><cStat>100</cStat></retConsSitNFe>", false, 0},
      {"empty", "", false, 0},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.name);
    TRetEventoNFe r;
    r.Leitor.Arquivo = caso.xml;
    EXPECT_EQ(r.LerXml(), caso.resultado);
    EXPECT_EQ(r.retEvento.Count(), caso.resultados);
  }
  TRetEventoNFe r;
  r.Leitor.Arquivo = evento;
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.InfEvento.CNPJ, "11144477735");
  EXPECT_EQ(r.InfEvento.tpEvento, TpcnTpEvento::teManifDestCiencia);
  EXPECT_EQ(r.InfEvento.tpAmb, TpcnTipoAmbiente::taProducao);
  EXPECT_FALSE(r.tpAmbInformado);
}

// Replies from outside may be broken or hostile: never a crash, a clear false, and what was read
// before the fault stays.
TEST(TRetEventoNFe, MalformedRepliesGiveFalse) {
  // Broken structure alone is no failure: unterminated or nested groups give true as long as a
  // root is found and the fields can be read. The binary text starts with a zero byte, so its
  // length is passed explicitly; built from the bare literal, the string would be empty.
  struct Caso {
    const char* name;
    std::string xml;
    bool resultado;
  } casos[] = {
      {"malformed date",
       "<retEvento><infEvento><cStat>135</cStat><dhRegEvento>2026-02-31T10:00:00"
       "</dhRegEvento></infEvento></retEvento>",
       false},
      {"letters in a number", "<retEnvEvento><cStat>12x</cStat></retEnvEvento>", false},
      {"huge batch number", "<retEnvEvento><idLote>99999999999999999999999</idLote></retEnvEvento>",
       false},
      {"unterminated groups", "<retEnvEvento><retEvento><infEvento><cStat>1", true},
      {"closing tags only", "</evento></infEvento></retEvento>", false},
      {"binary", std::string("\0\xff\xfe<evento\x01>\x80", 11), false},
      {"binary inside an event",
       std::string("<evento>") + '\0' + "\xff<infEvento Id=\"\x80\">" + '\0' + "</infEvento>",
       true},
      {"nested roots", "<retEvento><retEvento><retEvento></retEvento></retEvento>", true},
      {"entity bomb text",
       "<!DOCTYPE a [<!ENTITY a \"&a;&a;\">]><retEvento><xMotivo>&a;&a;"
       "</xMotivo></retEvento>",
       true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.name);
    TRetEventoNFe r;
    r.Leitor.Arquivo = caso.xml;
    EXPECT_EQ(r.LerXml(), caso.resultado);
  }
  TRetEventoNFe r;
  // The malformed date stands between cStat and nProt, and LerXml also reads them in that order.
  // What survives depends on the reading order in the code, so moving a field there changes what
  // is left after a fault.
  r.Leitor.Arquivo =
      "<retEvento versao=\"1.00\"><infEvento><cStat>135</cStat><dhRegEvento>31/13/2026 10:00:00"
      "</dhRegEvento><nProt>1</nProt></infEvento></retEvento>";
  EXPECT_FALSE(r.LerXml());
  EXPECT_EQ(r.cStat, 135);
  // The entry is there because it is appended before its first field is read.
  ASSERT_EQ(r.retEvento.Count(), 1);
  EXPECT_EQ(r.retEvento.Items(0).RetInfEvento.cStat, 135);
  EXPECT_EQ(r.retEvento.Items(0).RetInfEvento.nProt, "") << "read after the malformed date";
}

// Every reply cut short anywhere, or with a byte flipped, goes through every reader: the
// sanitizers watch that nothing reads past a text or crashes.
TEST(LeitoresDeRespostas, CutOrDamagedRepliesNeverCrash) {
  // The list includes replies meant for other readers, so each reader also meets many texts whose
  // root is not its own.
  const char* fixtures[] = {"retEnvEvento_lote.xml",
                            "retEnvEvento_epec.xml",
                            "procEventoNFe_cancelamento.xml",
                            "retConsSitNFe_autorizada.xml",
                            "procInutNFe.xml",
                            "retInutNFe.xml",
                            "retAdmCscNFCe.xml",
                            "retEnviNFe.xml"};
  // Return values are ignored, since a damaged text may still be readable. Each call builds new
  // readers, so no state passes from one text to the next.
  auto todos = [](const std::string& x) {
    TRetEventoNFe a;
    a.Leitor.Arquivo = x;
    a.LerXml();
    TRetConsSitNFe b;
    b.Leitor.Arquivo = x;
    b.LerXml();
    TRetInutNFe c;
    c.Leitor.Arquivo = x;
    c.LerXml();
    TinutNFe d;
    d.LerXMLFromString(x);
    TRetAdmCSCNFCe e;
    e.Leitor.Arquivo = x;
    e.LerXml();
    TretEnvNFe f;
    f.Leitor.Arquivo = x;
    f.LerXml();
    TEventoNFe g;
    g.LerXMLFromString(x);
  };
  for (const char* nome : fixtures) {
    SCOPED_TRACE(nome);
    const std::string xml = LerTestdata(nome);
    // The cuts fall at 0, 13, 26 and so on, which makes the empty text the first case.
    for (std::size_t corte = 0; corte < xml.size(); corte += 13) todos(xml.substr(0, corte));
    for (std::size_t i = 0; i < xml.size(); i += 17) {
      std::string danificado = xml;
      // An exclusive or with a non-zero value always changes the byte; "<" (0x3C), for example,
      // becomes "f" (0x66). Every copy has exactly one damaged byte.
      danificado[i] = static_cast<char>(danificado[i] ^ 0x5A);
      todos(danificado);
    }
  }
}

// One declaration, of UTF-8, over UTF-8 text; libxml2 reads every result as the same document.
TEST(ComDeclaracaoUTF8, OneUtf8DeclarationOverUtf8Text) {
  const std::string d = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  // The byte E9 is é in Windows-1252, and C3 A9 is the same letter in UTF-8. The first row shows
  // that text already in UTF-8 is not converted a second time.
  const struct {
    const char* name;
    std::string texto, esperado;
  } rows[] = {
      {"no declaration", "<a>\xC3\xA9</a>", d + "<a>\xC3\xA9</a>"},
      {"no declaration, Windows-1252 bytes", "<a>\xE9</a>", d + "<a>\xC3\xA9</a>"},
      {"a UTF-8 declaration stays as written", "<?xml version='1.0' encoding='utf-8'?><a/>",
       "<?xml version='1.0' encoding='utf-8'?><a/>"},
      {"an ISO-8859-1 declaration is replaced and the text converted",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>", d + "<a>\xC3\xA9</a>"},
      {"utf-8 further in does not count as declared",
       "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>utf-8 \xE9</a>",
       d + "<a>utf-8 \xC3\xA9</a>"},
      {"a declaration without encoding is replaced", "<?xml version=\"1.0\"?>\n<a/>", d + "\n<a/>"},
      {"blanks before the declaration", " \n<?xml version=\"1.0\" encoding = 'latin1' ?><a/>",
       d + "<a/>"},
      {"a processing instruction is no declaration", "<?xml-stylesheet href=\"s.xsl\"?><a/>",
       d + "<?xml-stylesheet href=\"s.xsl\"?><a/>"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string r = ComDeclaracaoUTF8(row.texto);
    EXPECT_EQ(r, row.esperado);
    TErroXml erro;
    // Parsing adds a check that comparing strings cannot give: a second declaration or bytes that
    // do not match the declared encoding would make the document malformed.
    EXPECT_TRUE(LerXmlSeguro(r, &erro) != nullptr) << erro.Mensagem;
  }
}

}  // namespace
}  // namespace mensagens
