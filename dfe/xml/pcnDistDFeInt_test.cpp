/*
 * Compares the exact XML that GerarXML writes with literal texts, so element order, zero fill and
 * omitted fields are all pinned. The query cases are also checked against the schema. The other
 * tests cover the wrapper group, the alert for a bad key, the limits of the NSU helpers and the
 * shape of the file name.
 */
#include "dfe/xml/pcnDistDFeInt.h"

#include <gtest/gtest.h>

#include "dfe/xml/testsupport/ValidacaoSchema.h"

namespace {

const std::string kNS = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
const std::string kChave = "35261211222333000181550010000001231123456780";

// The fixed part matches the environment, state and CNPJ that the precedence test sets; only the
// query group varies.
std::string Pedido(const std::string& consulta) {
  return "<distDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\">"
         "<tpAmb>2</tpAmb><cUFAutor>35</cUFAutor><CNPJ>11222333000181</CNPJ>" +
         consulta + "</distDFeInt>";
}

TEST(TDistDFeInt, OneQueryGroupChosenByPrecedence) {
  struct Caso {
    const char* name;
    std::string ultNSU, NSU, Chave;
    std::string consulta;
  } casos[] = {
      {"last NSU zero-filled to 15", "123", "", "",
       "<distNSU><ultNSU>000000000000123</ultNSU></distNSU>"},
      {"empty last NSU asks from the start", "", "", "",
       "<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"},
      {"non-numeric last NSU asks from the start", "12a", "", "",
       "<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"},
      {"NSU beyond 32 bits is not cut", "2147483648123", "", "",
       "<distNSU><ultNSU>002147483648123</ultNSU></distNSU>"},
      {"the largest NSU of 15 digits", "999999999999999", "", "",
       "<distNSU><ultNSU>999999999999999</ultNSU></distNSU>"},
      {"NSU wins over key and last NSU", "5", " 4294967297 ", kChave,
       "<consNSU><NSU>000004294967297</NSU></consNSU>"},
      {"key wins over last NSU", "5", "", kChave,
       "<consChNFe><chNFe>" + kChave + "</chNFe></consChNFe>"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.name);
    // A new object for each case, so no alert from one can make GerarXML answer false in the next.
    TDistDFeInt d("1.01", kNS, "", "consChNFe", "chNFe", true);
    d.tpAmb = TpcnTipoAmbiente::taHomologacao;
    d.cUFAutor = 35;
    // Given with punctuation, yet expected as bare digits: wCampoCNPJCPF keeps only the digits,
    // and 14 of them select the CNPJ element.
    d.CNPJCPF = "11.222.333/0001-81";
    d.ultNSU = caso.ultNSU;
    d.NSU = caso.NSU;
    d.Chave = caso.Chave;
    EXPECT_TRUE(d.GerarXML());
    EXPECT_EQ(d.Gerador.ArquivoFormatoXML, Pedido(caso.consulta));
    EXPECT_EQ(ErrosSchemaNFe(d.Gerador.ArquivoFormatoXML, "distDFeInt_v1.01.xsd"), "");
  }
}

// cUFAutor is enabled but stays at 0, so the element is absent. tpAmb keeps its default, written
// as 1, and the 11 digits left of the document number select CPF.
TEST(TDistDFeInt, WrappedForTheServiceWithACPFAndNoState) {
  TDistDFeInt d("1.01", kNS, "nfeDadosMsg", "consChNFe", "chNFe", true);
  d.CNPJCPF = "123.456.789-09";
  d.ultNSU = "77";
  ASSERT_TRUE(d.GerarXML());
  EXPECT_EQ(d.Gerador.ArquivoFormatoXML,
            "<nfeDadosMsg><distDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
            "versao=\"1.01\"><tpAmb>1</tpAmb><CPF>12345678909</CPF><distNSU>"
            "<ultNSU>000000000000077</ultNSU></distNSU></distDFeInt></nfeDadosMsg>");
}

TEST(TDistDFeInt, MalformedKeyIsAlertedAndWritten) {
  TDistDFeInt d("1.01", kNS, "", "consChCTe", "chCTe", false);
  d.CNPJCPF = "11222333000181";
  d.Chave = kChave.substr(0, 43) + "1";  // wrong check digit
  EXPECT_FALSE(d.GerarXML());
  // The key still has 44 digits, so the size check in the generator stays quiet and only the check
  // of the key itself adds a line.
  ASSERT_EQ(d.Gerador.ListaDeAlertas.size(), 1u);
  // The open groups appear one after the other with their attributes, and the empty parentheses
  // are the description, passed as an empty text.
  EXPECT_EQ(d.Gerador.ListaDeAlertas[0],
            "TAG:<distDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\">"
            "<consChCTe> ID:A12/chCTe() - Chave do DFe inválida.");
  EXPECT_EQ(d.Gerador.ArquivoFormatoXML,
            "<distDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\">"
            "<tpAmb>1</tpAmb><CNPJ>11222333000181</CNPJ><consChCTe><chCTe>" +
                d.Chave + "</chCTe></consChCTe></distDFeInt>");
}

TEST(TDistDFeInt, NSUTexts) {
  // 2147483649 is 2^31 + 1, which a signed 32-bit integer cannot hold.
  EXPECT_EQ(LerNSU("000002147483649"), 2147483649LL);
  EXPECT_EQ(LerNSU("1000000000000000"), std::nullopt) << "16 digits";
  EXPECT_EQ(LerNSU("-1"), std::nullopt);
  // A text that is too long becomes zero; it is not cut to its first 15 digits.
  EXPECT_EQ(FormatarNSU("1000000000000000"), "000000000000000");
}

TEST(TDistDFeInt, FileNameFromTheLocalTime) {
  TDistDFeInt d("1.01", kNS, "", "consChNFe", "chNFe", true);
  const std::string nome = d.ObterNomeArquivo();
  // 14 digits of date and time plus the 17 characters of the suffix. The digits are not compared,
  // since they come from the clock.
  ASSERT_EQ(nome.size(), 31u);
  EXPECT_EQ(nome.substr(14), "-con-dist-dfe.xml");
}

}  // namespace
