/*
 * Exercises the MSXML-like signer through the TDFeSSL facade, with generated certificates and
 * sample NF-e documents. Signed output is cross-checked by xmlsec1 and, in the first test, by the
 * libxml2 back end as well. The remaining tests cover the provider retry, the texts for unreadable
 * input and schema validation.
 */
#include "dfe/core/ZEVaVArXsMsXml.h"

#include <gtest/gtest.h>

#include "dfe/core/ZEVaVArSSL.h"
#include "dfe/core/testsupport/AssinaturaTeste.h"
#include "dfe/core/testsupport/NFeTeste.h"
#include "platform/crypto/CertStore.h"
#include "platform/crypto/MsXml.h"
#include "platform/crypto/testsupport/CertificadosTeste.h"

namespace {

const std::string kSchemaNFe = std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFe/nfe_v4.00.xsd";

using teste::Contar;
using teste::Substituir;

// The facade is built anew for each test, while the certificates are a shared reference. SetUp
// picks the XML back end but no crypto library or PFX, so a test that signs must set those itself.
struct AssinadorMsXml : ::testing::Test {
  const teste::TCertificadosTeste& c = teste::Certificados();
  TDFeSSL ssl;
  void SetUp() override {
    ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsMsXml);
    ssl.SetSenha(c.Senha);
    ssl.SetNameSpaceURI("http://www.portalfiscal.inf.br/nfe");
  }
  // Gives a verdict from outside this code base. The file name is fixed, so each call overwrites
  // the previous document.
  void Xmlsec1(const std::string& xml) {
    std::string arq = c.Pasta + "/msxml.xml";
    teste::GravarArquivo(arq, xml);
    EXPECT_NO_THROW(teste::VerificarNFeComXmlsec1(arq));
  }
};

TEST_F(AssinadorMsXml, SignsThroughEitherCryptoBackEnd) {
  struct Row {
    const char* name;
    TSSLCryptLib lib;
  } rows[] = {{"OpenSSL back end (context imported from the PFX)", TSSLCryptLib::cryOpenSSL},
              {"store back end", TSSLCryptLib::cryWinCrypt}};
  TCertStore::DefinirPasta(c.Pasta + "/vazia");
  teste::Executar("mkdir -p " + c.Pasta + "/vazia/My");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ssl.SetSSLCryptLib(row.lib);
    ssl.SetArquivoPFX(c.EmpresaPfx);
    ssl.SetSenha(c.Senha);
    std::string assinado = ssl.Assinar(teste::NFeTeste(2), "NFe", "infNFe");
    // The XML declaration takes 38 characters and "<NFe " five, so the 43 compared also show that
    // nothing stands between them.
    EXPECT_EQ(assinado.substr(0, 43), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe ");
    EXPECT_EQ(Contar(assinado, "<X509Certificate>"), 1u);
    // Together with the count above, this shows that the single certificate present is the loaded
    // one.
    EXPECT_EQ(Contar(assinado,
                     "<X509Certificate>" + ssl.DadosCertificado().DERBase64 + "</X509Certificate>"),
              1u);
    EXPECT_EQ(Contar(assinado, "\n"), 0u);
    Xmlsec1(assinado);
    // Starts non-empty so that the later comparison with "" proves the call cleared it.
    std::string msg = "x";
    EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg));
    EXPECT_EQ(msg, "");
    ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, "infNFe")) << msg;
    EXPECT_EQ(ssl.Assinar(teste::NFeTeste(2), "NFe", "infNFe"), assinado)
        << "both signers give the same document";
    // Restores the back end under test; otherwise the next row would sign with libxml2.
    ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsMsXml);
  }
}

TEST_F(AssinadorMsXml, ProviderTypeTheSignerRefusesIsRetriedOnce) {
  ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
  ssl.SetArquivoPFX(c.EmpresaPfx);
  ssl.SetSenha(c.Senha);
  // Written through the pointer into the facade's own context, after the PFX is set and before
  // signing, so that Assinar meets the changed type and has to take its retry path.
  static_cast<TCertContext*>(ssl.CertContextWinApi())->TipoProvedor = 0;  // a CNG key
  std::string assinado = ssl.Assinar(teste::NFeTeste(1), "NFe", "infNFe");
  Xmlsec1(assinado);
}

// What the signature object cannot read (the checks of a signature it reads are the table of
// ZEVaVArSSL_test.cpp, over both back ends).
TEST_F(AssinadorMsXml, UnreadableDocumentOrSignatureFails) {
  // Neither row gets as far as the certificate, so no PFX is set. The first message also shows the
  // default XPath being filled in, as the call passes none.
  struct Row {
    const char* name;
    std::string xml, msg;
  } rows[] = {
      {"no signature", teste::NFeTeste(1),
       "Não foi possível ler o nó de Assinatura (.//ds:Signature)"},
      {"malformed", "<NFe>", "Não foi possível carregar o arquivo."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string msg;
    EXPECT_FALSE(ssl.VerificarAssinatura(row.xml, msg));
    EXPECT_EQ(msg, row.msg);
  }
}

TEST_F(AssinadorMsXml, ValidatesUnderTheComponentNamespace) {
  ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
  ssl.SetArquivoPFX(c.EmpresaPfx);
  std::string assinado = ssl.Assinar(teste::NFeTeste(1), "NFe", "infNFe");
  std::string msg = "x";
  EXPECT_TRUE(ssl.Validar(assinado, kSchemaNFe, msg));
  EXPECT_EQ(msg, "");
  // One letter in a numeric code keeps the document well formed, so the failure comes from the
  // schema stage and not from loading.
  EXPECT_FALSE(
      ssl.Validar(Substituir(assinado, "<cUF>35</cUF>", "<cUF>3X</cUF>"), kSchemaNFe, msg));
  EXPECT_EQ(msg.substr(0, 42), "Element '{http://www.portalfiscal.inf.br/n");
  EXPECT_FALSE(ssl.Validar("<NFe><a>", kSchemaNFe, msg));
  // "<NFe><a>" has 8 characters, so position 9 is just past its end, where the missing end tags
  // were expected.
  EXPECT_EQ(msg,
            "Não foi possível carregar o arquivo.\r\nErr: 77, Lin: 1, Pos: 9 - "
            "Premature end of data in tag a line 1");
  ssl.SetNameSpaceURI("urn:outro");
  // Document and schema are the ones accepted above; only the registered namespace differs, and
  // Validar lets that error through instead of returning false.
  EXPECT_THROW(ssl.Validar(assinado, kSchemaNFe, msg), EMsXmlErro);
}

}  // namespace
