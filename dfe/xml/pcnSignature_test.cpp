/*
 * Checks the generated Signature group in four ways: exact text, indentation, validity against the
 * official schema, and the report of an oversize value, followed by copying and clearing. Each
 * test builds its own TSignature, so no generator state passes between them. The schema test also
 * runs the openssl and xmllint programs through the shell and works in a temporary directory.
 */
#include "dfe/xml/pcnSignature.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/ZUZaUtil.h"
#include "platform/testsupport/SaidaComando.h"

namespace {

namespace fs = std::filesystem;

// The exact output for blank values and no indentation. The blank URI and the three blank elements
// stay present, each element as a tag pair.
const std::string kEsperadoVazio =
    "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
    "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
    "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
    "<Reference URI=\"\"><Transforms>"
    "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
    "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
    "</Transforms><DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
    "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue>"
    "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo></Signature>";

TEST(TSignature, EmptyGroupInOneLine) {
  TSignature s;
  EXPECT_TRUE(s.GerarXML());
  EXPECT_EQ(s.Gerador.ArquivoFormatoXML, kEsperadoVazio);
}

TEST(TSignature, IndentedDepths) {
  TSignature s;
  s.URI = "#NFe35240311222333000181550010000000011000000019";
  s.Gerador.Opcoes.IdentarXML = true;
  ASSERT_TRUE(s.GerarXML());
  const std::string& x = s.Gerador.ArquivoFormatoXML;
  // Gives the whole line that holds the first match of the text, with its leading spaces but
  // without the line break, so that a comparison also checks the depth. A missing tag gives a
  // marker text instead of an exception from substr.
  auto linha = [&](const std::string& inicio) {
    auto p = x.find(inicio);
    if (p == std::string::npos) return std::string("(ausente)");
    auto ini = x.rfind("\r\n", p);
    // With no earlier line break the match is on the first line; otherwise the two characters of
    // the break are skipped.
    ini = ini == std::string::npos ? 0 : ini + 2;
    return x.substr(ini, x.find("\r\n", p) - ini);
  };
  // Each level is three spaces: Reference lies inside Signature and SignedInfo, so two levels give
  // six.
  EXPECT_EQ(linha("<Reference "), "      <Reference URI=\"" + s.URI + "\">");
  EXPECT_EQ(linha("<Transforms>"), "         <Transforms>");
  EXPECT_EQ(linha("</Transforms>"), "         </Transforms>");
  EXPECT_EQ(linha("<DigestMethod"),
            "         <DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>");
  // DigestMethod is self-closing and absent from the generator's ignore list, so the level it
  // raised remains and this line has twelve spaces, not nine.
  EXPECT_EQ(linha("<DigestValue>"), "            <DigestValue></DigestValue>");
  EXPECT_EQ(linha("</Reference>"), "      </Reference>");
  EXPECT_EQ(linha("<SignatureValue>"), "   <SignatureValue></SignatureValue>");
  EXPECT_EQ(linha("<X509Certificate>"), "         <X509Certificate></X509Certificate>");
  // Fourteen is the twelve characters of the closing tag plus the line break.
  EXPECT_EQ(x.substr(x.size() - 14), "</Signature>\r\n");
  // Every level opened must be closed again, even with the self-closing groups in between.
  EXPECT_EQ(s.Gerador.NivelIdentacao(), 0);
}

using teste::SaidaDoComando;

TEST(TSignature, RealCertificatePassesTheSchema) {
  const fs::path dir = fs::temp_directory_path() / "signature_test";
  // Accepts a directory that already exists, such as one left by a run that stopped at an ASSERT
  // before the removal at the end.
  fs::create_directories(dir);
  const std::string der = (dir / "cert.der").string();
  // A signer shaped like an e-CNPJ A1: RSA-2048, long names, policy, CRL and AIA extensions.
  std::string cmd =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -keyout '" + (dir / "k.pem").string() +
      "' -outform DER -out '" + der +
      "' -subj '/C=BR/O=ICP-Brasil/ST=SP/L=Sao Paulo"
      "/OU=Secretaria da Receita Federal do Brasil - RFB/OU=RFB e-CNPJ A1"
      "/OU=AC SOLUTI Multipla v5/OU=Certificado PJ A1"
      "/CN=EMPRESA DE TESTE LTDA:11222333000181'"
      " -addext "
      "'subjectAltName=email:fiscal@example.com,otherName:2.16.76.1.3.3;UTF8:11222333000181'"
      " -addext 'certificatePolicies=2.16.76.1.2.1.51'"
      " -addext 'crlDistributionPoints=URI:http://ccd.example.com.br/lcr/ac-multipla-v5.crl,"
      "URI:http://ccd2.example.com.br/lcr/ac-multipla-v5.crl'"
      " -addext 'authorityInfoAccess=caIssuers;URI:http://ccd.example.com.br/ac-multipla-v5.p7b'"
      " -addext 'keyUsage=critical,digitalSignature,nonRepudiation,keyEncipherment'"
      " -addext 'extendedKeyUsage=clientAuth,emailProtection' >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream f(der, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());

  TSignature s;
  s.URI = "#NFe35240311222333000181550010000000011000000019";
  // Filler bytes of real lengths: 20 as in a SHA-1 digest, 512 as in an RSA-4096 signature. The
  // schema checks the form of the values, not whether the signature is true.
  s.DigestValue = CodificarBase64(std::string(20, '\x5a'));
  s.SignatureValue = CodificarBase64(std::string(512, '\x33'));
  s.X509Certificate = CodificarBase64(bytes);
  ASSERT_GT(s.X509Certificate.size(), 1600u);  // far past the old 999
  EXPECT_TRUE(s.GerarXML());
  EXPECT_TRUE(s.Gerador.ListaDeAlertas.empty());

  const std::string xml = (dir / "sig.xml").string();
  // The temporary stream is destroyed at the end of the statement, so the file is complete before
  // xmllint reads it.
  std::ofstream(xml, std::ios::binary) << s.Gerador.ArquivoFormatoXML;
  const std::string xsd =
      std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFe/xmldsig-core-schema_v1.01.xsd";
  // xmllint prints its verdict on standard error, hence the redirection into the captured output.
  EXPECT_EQ(SaidaDoComando("xmllint --noout --schema '" + xsd + "' '" + xml + "' 2>&1"),
            xml + " validates\n");

  // The certificate went out whole and reads back.
  auto ini = s.Gerador.ArquivoFormatoXML.find("<X509Certificate>") + 17;
  auto fim = s.Gerador.ArquivoFormatoXML.find("</X509Certificate>");
  EXPECT_EQ(DecodificarBase64(s.Gerador.ArquivoFormatoXML.substr(ini, fim - ini)), bytes);
  fs::remove_all(dir);
}

// The limit for SignatureValue is 999, so 1500 characters raise one alert. The alert quotes only
// the first 60, while the XML keeps them all.
TEST(TSignature, OversizeValueIsWrittenAndReported) {
  TSignature s;
  s.Gerador.Opcoes.FormatoAlerta = "%ID%|%MSG%";
  s.SignatureValue = std::string(1500, 'A');
  EXPECT_FALSE(s.GerarXML());
  EXPECT_NE(
      s.Gerador.ArquivoFormatoXML.find("<SignatureValue>" + s.SignatureValue + "</SignatureValue>"),
      std::string::npos);
  EXPECT_EQ(s.Gerador.ListaDeAlertas,
            std::vector<std::string>{"XS18|Tamanho maior que o máximo permitido [" +
                                     std::string(60, 'A') + "...]"});
  // Each call starts with no alerts of its own past.
  s.SignatureValue = "QUJD";
  EXPECT_TRUE(s.GerarXML());
}

TEST(TSignature, AssignAndClear) {
  TSignature a, b;
  a.URI = "#x";
  a.DigestValue = "d";
  a.SignatureValue = "s";
  a.X509Certificate = "c";
  // Set on the target before Assign, to show that copying the values leaves its generator options
  // alone.
  b.Gerador.Opcoes.IdentarXML = true;
  b.Assign(a);
  EXPECT_EQ(b.URI + b.DigestValue + b.SignatureValue + b.X509Certificate, "#xdsc");
  EXPECT_TRUE(b.Gerador.Opcoes.IdentarXML);
  b.Clear();
  EXPECT_EQ(b.URI + b.DigestValue + b.SignatureValue + b.X509Certificate, "");
}

}  // namespace
