/*
 * Checks the text GerarXML writes for each operation, the alerts for bad content and the shape of
 * the file name. Every test builds its own request, because alerts pile up in Gerador.
 */
#include "nfe/component/pcnAdmCSCNFCe.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

TEST(TAdmCSCNFCe, WritesEachOperation) {
  struct Caso {
    const char* name;
    TpcnIndOperacao op;
    std::string corpo;
  } casos[] = {
      {"listing ignores the code", TpcnIndOperacao::ioConsultaCSC,
       "<tpAmb>2</tpAmb><indOp>1</indOp><raizCNPJ>11222333</raizCNPJ>"},
      {"new code", TpcnIndOperacao::ioNovoCSC,
       "<tpAmb>2</tpAmb><indOp>2</indOp><raizCNPJ>11222333</raizCNPJ>"},
      {"revocation", TpcnIndOperacao::ioRevogaCSC,
       "<tpAmb>2</tpAmb><indOp>3</indOp><raizCNPJ>11222333</raizCNPJ><dadosCsc><idCsc>000002"
       "</idCsc><codigoCsc>A1B2C3D4E5F6G7H8</codigoCsc></dadosCsc>"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.name);
    TAdmCSCNFCe a;
    a.Versao = "1.00";
    a.tpAmb = TpcnTipoAmbiente::taHomologacao;
    a.indOP = caso.op;
    a.raizCNPJ = "11222333";
    // Set in all three cases, so the listing and new-code texts prove that both fields are left
    // out there.
    a.idCsc = 2;
    a.codigoCsc = "A1B2C3D4E5F6G7H8";
    EXPECT_TRUE(a.GerarXML());
    EXPECT_EQ(a.Gerador.ArquivoFormatoXML,
              "<admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">" +
                  caso.corpo + "</admCscNFCe>");
  }
}

TEST(TAdmCSCNFCe, ContentProblemsAreAlerts) {
  TAdmCSCNFCe a;
  a.Versao = "1.00";
  // idCsc stays 0 and is written as 000000, which fills its six positions. That leaves two alerts:
  // the seven-character root and the empty code.
  a.indOP = TpcnIndOperacao::ioRevogaCSC;
  a.raizCNPJ = "1122233";
  EXPECT_FALSE(a.GerarXML());
  ASSERT_EQ(a.Gerador.ListaDeAlertas.size(), 2u);
  EXPECT_NE(a.Gerador.ListaDeAlertas[0].find("raizCNPJ(Raiz do CNPJ) - Tamanho menor que o mínimo"),
            std::string::npos);
  EXPECT_NE(a.Gerador.ListaDeAlertas[1].find("codigoCsc(Código do CSC) - Nenhum valor informado"),
            std::string::npos);
  // The text is still written to the end, with an empty element for the absent code.
  EXPECT_NE(a.Gerador.ArquivoFormatoXML.find("<codigoCsc/></dadosCsc></admCscNFCe>"),
            std::string::npos);
}

TEST(TAdmCSCNFCe, FileNameIsTheMoment) {
  TAdmCSCNFCe a;
  // The clock moves, so only the shape is checked: 20 plus twelve digits makes the fourteen of
  // YYYYMMDDhhnnss.
  EXPECT_TRUE(std::regex_match(a.ObterNomeArquivo(), std::regex("20[0-9]{12}-ped-csc\\.xml")));
}

}  // namespace
