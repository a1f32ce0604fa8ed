/*
 * Feeds hand-written replies to the readers of batch, single-document and number-voiding answers
 * and checks the resulting fields. Each case puts the text into Leitor.Arquivo and then calls
 * LerXml, with a new reader each time so that defaults can be told from values read. The texts
 * deliberately contain values that must be ignored, such as a protocol's status or the range of a
 * refused voiding.
 */
#include "cte/component/pcteRetEnvCTe.h"

#include <gtest/gtest.h>

#include "cte/component/pcteRetInutCTe.h"

namespace cte {
namespace {

const std::string kNs = "xmlns=\"http://www.portalfiscal.inf.br/cte\"";

// Both spellings of the batch reply's root read alike; anything else reads as no reply.
TEST(TretEnvCTeTest, LeAsDuasGrafiasDaRaiz) {
  // lido is the expected result of LerXml. The last row uses a root that the single-document
  // reader knows, which shows that the batch reader does not accept it.
  const struct {
    const char* name;
    std::string raiz;
    bool lido;
  } casos[] = {
      {"retEnviCte", "retEnviCte", true},
      {"retEnviCTe", "retEnviCTe", true},
      {"outra raiz", "retConsReciCTe", false},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.name);
    TretEnvCTe r;
    r.Leitor.Arquivo = "<" + k.raiz + " " + kNs +
                       " versao=\"3.00\"><tpAmb>2</tpAmb><cUF>35</cUF><verAplic>SP-1</verAplic>"
                       "<cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo><infRec>"
                       "<nRec>351000000000009</nRec><dhRecbto>2026-12-10T10:05:00-03:00"
                       "</dhRecbto><tMed>3</tMed></infRec></" +
                       k.raiz + ">";
    ASSERT_EQ(r.LerXml(), k.lido);
    if (!k.lido) {
      // The text does contain status 103, so 0 proves that no field is taken when the root does
      // not match.
      EXPECT_EQ(r.cStat, 0);
      continue;
    }
    EXPECT_EQ(r.versao, "3.00");
    EXPECT_EQ(r.tpAmb, TpcnTipoAmbiente::taHomologacao);
    EXPECT_EQ(r.cUF, 35);
    EXPECT_EQ(r.verAplic, "SP-1");
    EXPECT_EQ(r.cStat, 103);
    EXPECT_EQ(r.xMotivo, "Lote recebido com sucesso");
    EXPECT_EQ(r.infRec.nRec, "351000000000009");
    // The -03:00 of the text does not shift the time: 10:05 stays 10:05.
    EXPECT_EQ(r.infRec.dhRecbto.IsoDateTime(), "2026-12-10T10:05:00");
    EXPECT_EQ(r.infRec.tMed, 3);
  }
}

// The reply's own fields are not taken from its protocol's fields of the same names, and each
// kind of single-document reply is read without rewriting its text.
TEST(TRetRecepcaoSincCTeTest, CamposDaRespostaEDoProtocolo) {
  // The all-capitals root exists in no real reply; it checks that the name is matched without
  // regard to case while the elements inside keep their exact spelling.
  for (const char* raiz : {"retCTe", "retCTeOS", "retGTVe", "RETCTE"}) {
    SCOPED_TRACE(raiz);
    TRetRecepcaoSincCTe r;
    // verAplic, cStat and xMotivo differ from those of the reply around it, so a field taken from
    // the wrong level fails. Equal values, as in tpAmb, could not show that.
    const std::string prot =
        "<protCTe versao=\"4.00\"><infProt Id=\"CTe135260000000001\"><tpAmb>2</tpAmb><verAplic>"
        "PROT-1</verAplic><chCTe>35240111222333000181570010000000011102030410</chCTe><dhRecbto>"
        "2026-12-10T10:06:00-03:00</dhRecbto><nProt>135260000000001</nProt><digVal>abc=</digVal>"
        "<cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe>";
    r.Leitor.Arquivo = std::string("<") + raiz + " " + kNs +
                       " versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF><verAplic>SP-1</verAplic>"
                       "<cStat>104</cStat><xMotivo>Lote processado</xMotivo>" +
                       prot + "</" + raiz + ">";
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.versao, "4.00");
    EXPECT_EQ(r.verAplic, "SP-1");
    EXPECT_EQ(r.cStat, 104);
    EXPECT_EQ(r.xMotivo, "Lote processado");
    EXPECT_EQ(r.cUF, 35);
    // Compared as a whole, since the element must be kept character for character and not rebuilt
    // from the fields.
    EXPECT_EQ(r.XMLprotCTe, prot);
    EXPECT_EQ(r.chCTe, "35240111222333000181570010000000011102030410");
    EXPECT_EQ(r.protCTe.verAplic, "PROT-1");
    EXPECT_EQ(r.protCTe.nProt, "135260000000001");
    EXPECT_EQ(r.protCTe.digVal, "abc=");
    EXPECT_EQ(r.protCTe.cStat, 100);
    EXPECT_EQ(r.protCTe.Id, "CTe135260000000001");
    EXPECT_EQ(r.protCTe.dhRecbto.IsoDateTime(), "2026-12-10T10:06:00");
  }
  TRetRecepcaoSincCTe semProtocolo;
  semProtocolo.Leitor.Arquivo =
      "<retCTe " + kNs + " versao=\"4.00\"><cStat>215</cStat><xMotivo>Falha</xMotivo></retCTe>";
  ASSERT_TRUE(semProtocolo.LerXml());
  EXPECT_EQ(semProtocolo.cStat, 215);
  // Status 0 is how a caller sees that no protocol came; the reply's own 215 must not leak into
  // it.
  EXPECT_EQ(semProtocolo.protCTe.cStat, 0);
  EXPECT_TRUE(semProtocolo.XMLprotCTe.empty());
}

// Only an accepted voiding gives its range, protocol and moment.
TEST(TRetInutCTeTest, FaixaSoDeUmaInutilizacaoAceita) {
  // The same range goes into both replies, so whatever is missing afterwards was left out because
  // of the status and not because the text lacked it.
  const std::string faixa =
      "<ano>26</ano><CNPJ>11222333000181</CNPJ><mod>57</mod><serie>1</serie><nCTIni>10</nCTIni>"
      "<nCTFin>12</nCTFin><dhRecbto>2026-12-15T10:30:00-03:00</dhRecbto><nProt>135260000000001"
      "</nProt>";
  // 102 is the accepted case and fills the range; with 682 the protocol and CNPJ stay empty and
  // nCTFin stays 0. The status and cUF are read in both cases, and LerXml returns true for both:
  // it reports that the reply was read, not that the voiding was accepted.
  for (int cStat : {102, 682}) {
    SCOPED_TRACE(cStat);
    TRetInutCTe r;
    r.Leitor.Arquivo = "<retInutCTe " + kNs +
                       " versao=\"4.00\"><infInut><tpAmb>2</tpAmb><verAplic>SP-1</verAplic>"
                       "<cStat>" +
                       std::to_string(cStat) + "</cStat><xMotivo>Motivo</xMotivo><cUF>35</cUF>" +
                       faixa + "</infInut></retInutCTe>";
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.versao, "4.00");
    EXPECT_EQ(r.cStat, cStat);
    EXPECT_EQ(r.cUF, 35);
    EXPECT_EQ(r.nProt, cStat == 102 ? "135260000000001" : "");
    EXPECT_EQ(r.nCTFin, cStat == 102 ? 12 : 0);
    EXPECT_EQ(r.CNPJ, cStat == 102 ? "11222333000181" : "");
  }
  TRetInutCTe nada;
  nada.Leitor.Arquivo = "<outro/>";
  // An unknown root is the case where the result is false.
  EXPECT_FALSE(nada.LerXml());
}

}  // namespace
}  // namespace cte
