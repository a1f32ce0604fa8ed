/*
 * Runs a small derived reader over a prefixed reply and checks how files and streams become text.
 * LerXml parses whatever Arquivo holds, so each test fills that field first, directly or through
 * CarregarArquivo.
 */
#include "dfe/xml/ZUZaXmlReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using enum TZUZaTipoCampo;

class TRetornoR : public TZUZaXmlReader {
 public:
  std::string Numero, Prestador;
  TDecimal Valor;

  bool LerXml() override {
    // The look-ups below use bare names while the reply writes "ns2:" before them.
    Document().LoadFromXml(RetirarPrefixosNamespace(Arquivo));
    TZUZaXmlNode* inf = Document().Root()->Childrens().FindAnyNs("InfNfse");
    if (!inf) return false;
    Numero = ObterConteudo(inf->Childrens().Find("Numero"), tcStr).AsString();
    Valor = ObterConteudo(inf->Childrens().Find("Valor"), tcDe2).AsDecimal();
    Prestador = ObterCNPJCPF(inf->Childrens().Find("Prestador"));
    return true;
  }
};

// The CNPJ holds a single blank, so Prestador must come from the CPF.
const char* kRetorno =
    "<ns2:Nfse xmlns:ns2=\"http://www.abrasf.org.br/nfse.xsd\"><ns2:InfNfse>"
    "<ns2:Numero>123</ns2:Numero><ns2:Valor>1500.50</ns2:Valor>"
    "<ns2:Prestador><ns2:CNPJ> </ns2:CNPJ><ns2:CPF>12345678909</ns2:CPF></ns2:Prestador>"
    "</ns2:InfNfse></ns2:Nfse>";

TEST(TZUZaXmlReader, ReadsAReplyThroughTheObjectModel) {
  TRetornoR r;
  r.Arquivo = kRetorno;
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.Numero, "123");
  EXPECT_EQ(r.Valor, TDecimal::FromString("1500.50"));
  EXPECT_EQ(r.Prestador, "12345678909");
  EXPECT_EQ(r.ObterCNPJCPF(nullptr), "");
}

TEST(TZUZaXmlReader, LoadsFilesAndStreams) {
  namespace fs = std::filesystem;
  const fs::path p = fs::temp_directory_path() / "zuza_reader_test.xml";
  {
    std::ofstream f(p, std::ios::binary);
    // The byte-order mark must be gone after loading and the lone LF must have become CR LF.
    f << "\xEF\xBB\xBF" << kRetorno << "\n";
  }
  TRetornoR r;
  ASSERT_TRUE(r.CarregarArquivo(p.string()));
  EXPECT_EQ(r.Arquivo, std::string(kRetorno) + "\r\n");
  EXPECT_TRUE(r.LerXml());
  fs::remove(p);
  // The file has just been removed, so loading by path has to raise.
  EXPECT_THROW(r.CarregarArquivo(p.string()), EZUZaXmlException);

  std::istringstream in("<a>S\xE3o</a>");  // Windows-1252 bytes
  r.CarregarArquivo(in);
  EXPECT_EQ(r.Arquivo, "<a>São</a>");
}

}  // namespace
