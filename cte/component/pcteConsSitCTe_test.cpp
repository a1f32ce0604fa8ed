/*
 * Runs the query both ways: the request is compared as whole text, and the answer is built from
 * fixtures and checked field by field. Both tests share one valid key. The failure cases look at
 * what must not happen as well: alerts piling up on a reused object, or a status taken from a
 * foreign answer.
 */
#include "cte/component/pcteConsSitCTe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cte/component/testsupport/CTeEventosFixtures.h"

namespace cte {
namespace {

namespace fx = teste_cte_eventos;

// The literal has 43 digits; the key used below has 44, the last one being the check digit.
const std::string kChave = fx::Chave("3526121122233300018157001000000123110203040");

TEST(TConsSitCTeTest, PedidoEChaveInvalida) {
  TConsSitCTe c;
  c.tpAmb = TpcnTipoAmbiente::taHomologacao;
  c.chCTe = kChave;
  c.Versao = "4.00";
  ASSERT_TRUE(c.GerarXML());
  EXPECT_EQ(c.Gerador.ArquivoFormatoXML,
            "<consSitCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><tpAmb>2"
            "</tpAmb><xServ>CONSULTAR</xServ><chCTe>" +
                kChave + "</chCTe></consSitCTe>");
  std::string errada = kChave;
  // Changes the check digit alone and keeps it a digit, 9 going round to 0, so length and
  // characters stay right and only the check can fail.
  errada[43] = errada[43] == '9' ? '0' : static_cast<char>(errada[43] + 1);
  c.chCTe = errada;
  // The same object is used again: the single alert expected below also shows that GerarXML starts
  // with an empty list.
  EXPECT_FALSE(c.GerarXML());
  EXPECT_EQ(
      c.Gerador.ListaDeAlertas,
      (std::vector<std::string>{"TAG:<consSitCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" "
                                "versao=\"4.00\"> ID:EP05/chCTe(Chave do CTe) - Chave do CTe "
                                "inválida."}));
}

// The protocol, the old-style cancellation and every processed event of the answer; an answer
// that is not retConsSitCTe reads nothing.
TEST(TConsSitCTeTest, LeituraDaResposta) {
  // Added twice to the answer below, so that the loop over the occurrences has to find a second
  // one.
  const std::string ev =
      "<procEventoCTe versao=\"4.00\"><eventoCTe versao=\"4.00\"><infEvento "
      "Id=\"ID110111" +
      kChave + "01\"><tpEvento>110111</tpEvento></infEvento></eventoCTe>" +
      fx::RetEventoCTe(kChave, 135, "Registrado", "110111") + "</procEventoCTe>";
  TRetConsSitCTe r;
  r.Leitor.Arquivo = fx::RetConsSitCTe(
      101, "Cancelado",
      fx::ProtCTe(kChave, "abc=") + "<retCancCTe><infCanc Id=\"ID1\"><cStat>101</cStat><chCTe>" +
          kChave +
          "</chCTe><dhRecbto>2026-12-12T10:00:00-03:00</dhRecbto><nProt>135260000000099</nProt>"
          "</infCanc></retCancCTe>" +
          ev + ev);
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.cStat, 101);
  EXPECT_EQ(r.cUF, 35);
  EXPECT_EQ(r.protCTe.nProt, "135260000000001");
  EXPECT_EQ(r.protCTe.digVal, "abc=");
  // The kept text has to be the protocol element whole, its own tags included.
  EXPECT_EQ(r.XMLprotCTe, fx::ProtCTe(kChave, "abc="));
  EXPECT_EQ(r.retCancCTe.nProt, "135260000000099");
  EXPECT_EQ(r.retCancCTe.Id, "ID1");
  EXPECT_EQ(r.chCTe, kChave);
  ASSERT_EQ(r.procEventoCTe.Count(), 2);
  // Items counts from 0, so this is the second event.
  const TRetEventoCTe& e = r.procEventoCTe.Items(1).RetEventoCTe;
  EXPECT_EQ(e.XML, ev);
  EXPECT_EQ(e.InfEvento.tpEvento, TpcnTpEvento::teCancelamento);
  ASSERT_EQ(e.retEvento.Count(), 1);
  EXPECT_EQ(e.retEvento.Items(0).RetInfEvento.nProt, "135260000000077");

  TRetConsSitCTe vazio;
  // The foreign root carries a cStat of its own, which must not reach the result.
  vazio.Leitor.Arquivo = "<retConsStatServCTe><cStat>107</cStat></retConsStatServCTe>";
  EXPECT_FALSE(vazio.LerXml());
  EXPECT_EQ(vazio.cStat, 0);
}

}  // namespace
}  // namespace cte
