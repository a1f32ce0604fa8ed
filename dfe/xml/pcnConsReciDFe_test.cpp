/*
 * Checks the receipt query as complete text, first for a valid number and then for bad ones, and
 * finally the file name made from it. Bad numbers must give both an alert and a written message,
 * so those rows compare the two.
 */
#include "dfe/xml/pcnConsReciDFe.h"

#include <gtest/gtest.h>

#include "dfe/xml/testsupport/ValidacaoSchema.h"

namespace {

const std::string kNS = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";

TEST(TConsReciDFe, NFeReceiptQueryIsTheOfficialMessage) {
  TConsReciDFe c("4.00", kNS, "NFe");
  c.tpAmb = TpcnTipoAmbiente::taHomologacao;
  c.nRec = "351000012345678";
  ASSERT_TRUE(c.GerarXML());
  EXPECT_EQ(c.Gerador.ArquivoFormatoXML,
            "<consReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
            "<tpAmb>2</tpAmb><nRec>351000012345678</nRec></consReciNFe>");
  EXPECT_EQ(ErrosSchemaNFe(c.Gerador.ArquivoFormatoXML, "consReciNFe_v4.00.xsd"), "");
}

TEST(TConsReciDFe, BadReceiptNumbersAreAlertedAndStillWritten) {
  struct Caso {
    const char* name;
    std::string nRec;
    std::string alerta;
    std::string xml;
  } casos[] = {
      {"short number", "35100001234567",
       "TAG:<consReciNFe versao=\"4.00\"> ID:BP04/nRec(Numero do recibo) - Tamanho menor que o "
       "mínimo permitido [35100001234567].",
       "<consReciNFe versao=\"4.00\"><tpAmb>1</tpAmb><nRec>35100001234567</nRec></consReciNFe>"},
      {"markup in the number is escaped", "35100<0012345678",
       "TAG:<consReciNFe versao=\"4.00\"> ID:BP04/nRec(Numero do recibo) - Conteúdo inválido.",
       "<consReciNFe versao=\"4.00\"><tpAmb>1</tpAmb><nRec>35100&lt;0012345678</nRec>"
       "</consReciNFe>"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.name);
    // An empty namespace leaves the root with the version alone, and the untouched tpAmb gives the
    // 1 in the expected text.
    TConsReciDFe c("4.00", "", "NFe");
    c.nRec = caso.nRec;
    EXPECT_FALSE(c.GerarXML());
    ASSERT_FALSE(c.Gerador.ListaDeAlertas.empty());
    EXPECT_EQ(c.Gerador.ListaDeAlertas[0], caso.alerta);
    EXPECT_EQ(c.Gerador.ArquivoFormatoXML, caso.xml);
  }
}

TEST(TConsReciDFe, FileNameKeepsOnlyTheDigits) {
  TConsReciDFe c("4.00", kNS, "NFe");
  // Blanks, dots and hyphens are dropped before the suffix is added.
  c.nRec = "35-1000.0123 45678";
  EXPECT_EQ(c.ObterNomeArquivo(), "351000012345678-ped-rec.xml");
}

}  // namespace
