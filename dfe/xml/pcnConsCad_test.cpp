/*
 * Builds the taxpayer query from different sets of identifiers and compares the whole message,
 * then the alerts. The accepted messages are also checked against the schema, where an empty
 * answer means no errors.
 */
#include "dfe/xml/pcnConsCad.h"

#include <gtest/gtest.h>

#include "dfe/xml/testsupport/ValidacaoSchema.h"

namespace {

TEST(TConsCad, OnlyTheFirstIdentifierGivenIsWritten) {
  struct Caso {
    const char* name;
    std::string IE, CNPJ, CPF;
    // Only this element may appear, even when identifiers of lower priority are filled in.
    // Punctuation is gone from it: "123.456.789-09" is written as 12345678909.
    std::string identificador;
  } casos[] = {
      {"IE wins over CNPJ and CPF", "110042490114", "11222333000181", "12345678909",
       "<IE>110042490114</IE>"},
      {"CNPJ wins over CPF", "", "11.222.333/0001-81", "12345678909",
       "<CNPJ>11222333000181</CNPJ>"},
      {"CPF alone", "", "", "123.456.789-09", "<CPF>12345678909</CPF>"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.name);
    TConsCad c;
    c.UF = "SP";
    c.IE = caso.IE;
    c.CNPJ = caso.CNPJ;
    c.CPF = caso.CPF;
    c.Versao = "2.00";
    EXPECT_TRUE(c.GerarXML());
    EXPECT_EQ(c.Gerador.ArquivoFormatoXML,
              "<ConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\"><infCons>"
              "<xServ>CONS-CAD</xServ><UF>SP</UF>" +
                  caso.identificador + "</infCons></ConsCad>");
    EXPECT_EQ(ErrosSchemaNFe(c.Gerador.ArquivoFormatoXML, "consCad_v2.00.xsd"), "");
  }
}

TEST(TConsCad, InvalidCNPJIsAlertedWithTheRowIdentifier) {
  TConsCad c;
  c.UF = "SP";
  c.CNPJ = "11222333000182";
  c.Versao = "2.00";
  EXPECT_FALSE(c.GerarXML());
  // ASSERT stops the test here, so an empty list is never indexed below. The alert text names both
  // groups open at that point, ConsCad and infCons.
  ASSERT_EQ(c.Gerador.ListaDeAlertas.size(), 1u);
  EXPECT_EQ(c.Gerador.ListaDeAlertas[0],
            "TAG:<ConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\"><infCons> "
            "ID:GP07/CNPJ(CNPJ) - Conteúdo inválido.");
}

}  // namespace
