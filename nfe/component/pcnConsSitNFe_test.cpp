/*
 * Checks the consultation request against its exact text and its schema, then the alerts and file
 * name for a malformed key.
 */
#include "nfe/component/pcnConsSitNFe.h"

#include <gtest/gtest.h>

#include "dfe/core/testsupport/MensagensSefazTeste.h"

namespace mensagens {
namespace {

TEST(TConsSitNFe, WritesTheRequestThatValidates) {
  TConsSitNFe c;
  c.Versao = "4.00";
  c.tpAmb = TpcnTipoAmbiente::taHomologacao;
  c.chNFe = kChave55;
  ASSERT_TRUE(c.GerarXML());
  EXPECT_EQ(c.Gerador.ArquivoFormatoXML,
            "<consSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
            "<tpAmb>2</tpAmb><xServ>CONSULTAR</xServ><chNFe>" +
                kChave55 + "</chNFe></consSitNFe>");
  // An empty result means the schema found no errors.
  EXPECT_EQ(ErrosXsd(c.Gerador.ArquivoFormatoXML, "consSitNFe_v4.00.xsd"), "");
  EXPECT_EQ(c.ObterNomeArquivo(), kChave55 + "-ped-sit.xml");
}

TEST(TConsSitNFe, KeyWithSeparatorsIsWrittenAsGivenAndAlerted) {
  TConsSitNFe c;
  c.Versao = "4.00";
  // Thirteen characters with letters, a space and a dot: one alert for the content and one for the
  // size under 44.
  c.chNFe = "NFe 3526.1211";
  EXPECT_FALSE(c.GerarXML());
  EXPECT_NE(c.Gerador.ArquivoFormatoXML.find("<chNFe>NFe 3526.1211</chNFe>"), std::string::npos);
  const std::string tag =
      "TAG:<consSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
      "versao=\"4.00\"> ID:EP05/chNFe(Chave da NFe) - ";
  ASSERT_EQ(c.Gerador.ListaDeAlertas.size(), 2u);
  EXPECT_EQ(c.Gerador.ListaDeAlertas[0], tag + "Conteúdo inválido.");
  EXPECT_EQ(c.Gerador.ListaDeAlertas[1],
            tag + "Tamanho menor que o mínimo permitido [NFe 3526.1211].");
  // The letters, space and dot drop out, leaving eight digits.
  EXPECT_EQ(c.ObterNomeArquivo(), "35261211-ped-sit.xml");
  // The same two problems are reported again, so 2 + 2 = 4.
  c.GerarXML();
  EXPECT_EQ(c.Gerador.ListaDeAlertas.size(), 4u) << "alerts accumulate";
}

}  // namespace
}  // namespace mensagens
