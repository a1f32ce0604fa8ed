/*
 * Runs the libxml2 signer through the TDFeSSL facade and checks its results against independent
 * tools, chiefly the xmlsec1 and xmllint command lines. A typical test takes a generated invoice,
 * changes a piece of its text, signs it, and then verifies or validates the result both in process
 * and outside. The fixture gives each test its own configured facade, while the files handed to
 * the tools go to the certificates' folder. LeituraLeve is switched on the signer object to send
 * one text through both the light reading and the libxml2 tree, whose outputs must agree. The
 * order of sign and validate calls matters, because the first validation of a text just signed
 * uses the signer's kept reading.
 */
#include "dfe/core/ZEVaVArXsLibXml2.h"

#include <gtest/gtest.h>

#include <functional>

#include "dfe/core/ZEVaVArSSL.h"
#include "dfe/core/testsupport/AssinaturaTeste.h"
#include "dfe/core/testsupport/NFeTeste.h"
#include "platform/crypto/testsupport/CertificadosTeste.h"
#include "platform/xml/XmlRapido.h"
#include "platform/xml/XmlSeguro.h"

namespace {

// TESSALY_SOURCE_DIR has to be defined by the build as a string literal. The facade and xmllint
// are both given this same path, so a difference in verdict can't come from different schemas.
const std::string kSchemaNFe = std::string(TESSALY_SOURCE_DIR) + "/Schemas/NFe/nfe_v4.00.xsd";

using teste::Contar;
using teste::Substituir;

// true when xmlsec1 verifies the file against the test authority
bool Xmlsec1Verifica(const std::string& arquivo) {
  // The test helper reports a refusal by throwing std::runtime_error, which becomes false here so
  // that it can sit inside EXPECT_TRUE. An exception of another type still escapes and fails the
  // test with its own message.
  try {
    teste::VerificarNFeComXmlsec1(arquivo);
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

// Fixture holding a fresh facade per test: a digest algorithm, a PFX path or a LeituraLeve value
// set by one test does not reach the next. Within one test these settings do persist, which is why
// loops that change them set them again.
struct AssinadorLibXml2 : ::testing::Test {
  const teste::TCertificadosTeste& c = teste::Certificados();
  TDFeSSL ssl;
  void SetUp() override {
    // The libraries are chosen before the certificate is named, and the tests reach the signer
    // through SSLXmlSignClass() only after this has run.
    ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    ssl.SetArquivoPFX(c.EmpresaPfx);
    ssl.SetSenha(c.Senha);
  }
  // Signs infNFe and places the signature in NFe. The signature node, namespace and Id arguments
  // are left at the facade's defaults.
  std::string AssinarNFe(const std::string& xml) { return ssl.Assinar(xml, "NFe", "infNFe"); }
  // Writes the text to the certificates' folder and returns its path for a command line. Loops
  // pass the same name for each row, so a file holds the last row's text and must be used before
  // the next call.
  std::string Arquivo(const std::string& nome, const std::string& conteudo) {
    std::string p = c.Pasta + "/" + nome;
    teste::GravarArquivo(p, conteudo);
    return p;
  }
};

TEST_F(AssinadorLibXml2, SignedNFeVerifiesWithXmlsec1AndTheSchema) {
  const std::string nfe = teste::NFeTeste(3);
  const std::string assinado = AssinarNFe(nfe);
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  // The declaration given in the input must come back unchanged at the very start of the signed
  // text.
  EXPECT_EQ(assinado.substr(0, decl.size()), decl);
  EXPECT_EQ(Contar(assinado, "<Signature "), 1u);
  EXPECT_EQ(Contar(assinado, "\n"), 0u);
  EXPECT_EQ(Contar(assinado, "/>"), 0u) << "no self-closing tags";
  // The reference is "#" plus the Id of infNFe, which is "NFe" followed by the access key.
  EXPECT_EQ(Contar(assinado, "<Reference URI=\"#NFe" + teste::ChaveNFeTeste() + "\">"), 1u);
  // the signature is appended inside NFe after infNFe, the rest is unchanged
  EXPECT_EQ(assinado.substr(0, nfe.size() - 6), nfe.substr(0, nfe.size() - 6));
  // The 18 characters are "</Signature>" (12) and "</NFe>" (6). With the prefix check above, which
  // leaves out the same 6 closing characters, this shows that the signature went in just before
  // the root's end tag.
  EXPECT_EQ(assinado.substr(assinado.size() - 18), "</Signature></NFe>");

  const std::string arq = Arquivo("assinado.xml", assinado);
  EXPECT_TRUE(Xmlsec1Verifica(arq));
  EXPECT_NO_THROW(teste::Executar("xmllint --noout --schema " + kSchemaNFe + " " + arq));

  // Starts with text in it so that the next check shows a successful verification empties the
  // message, rather than leaving it as it was.
  std::string msg = "x";
  EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, "infNFe"));
  EXPECT_EQ(msg, "");
  EXPECT_FALSE(ssl.CertificadoLido()) << "verification leaves the facade unloaded";
}

TEST_F(AssinadorLibXml2, Sha256SignatureNamesItsAlgorithmsAndVerifies) {
  // The digest must be chosen before signing, since it decides two algorithm names in the
  // signature: the one of the RSA signature and the one of the reference's digest. The counts
  // below look for each of them once.
  ssl.SetSSLDgst(TSSLDgst::dgstSHA256);
  const std::string assinado = AssinarNFe(teste::NFeTeste(1));
  EXPECT_EQ(Contar(assinado, "Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\""),
            1u);
  EXPECT_EQ(Contar(assinado, "Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\""), 1u);
  EXPECT_TRUE(Xmlsec1Verifica(Arquivo("sha256.xml", assinado)));
  std::string msg;
  EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, "infNFe"));
}

TEST_F(AssinadorLibXml2, LegacyPfxSignsToo) {
  // Replaces the PFX path set by SetUp before anything has been signed, so the certificate used
  // below comes from this file.
  ssl.SetArquivoPFX(c.EmpresaPfxLegado);
  EXPECT_TRUE(Xmlsec1Verifica(Arquivo("legado.xml", AssinarNFe(teste::NFeTeste(1)))));
}

TEST_F(AssinadorLibXml2, DocumentSignedByXmlsec1Verifies) {
  // xmlsec1 fills the same empty template
  std::string modelo =
      ssl.SSLXmlSignClass().InserirModeloAssinatura(teste::NFeTeste(2), true, "", "", "NFe");
  // The template carries the algorithms and the reference but no values yet; xmlsec1 computes
  // those. This tests our verification on a signature that our own signing code did not fill.
  std::string tpl = Arquivo("modelo.xml", modelo);
  std::string saida = c.Pasta + "/xmlsec-assinado.xml";
  // The document has no DTD to say which attribute is an identifier, so xmlsec1 has to be told
  // that Id on infNFe is one; otherwise it could not resolve the "#NFe..." reference.
  teste::Executar("xmlsec1 --sign --id-attr:Id infNFe --pkcs12 " + c.EmpresaPfx + " --pwd '" +
                  c.Senha + "' --output " + saida + " " + tpl);
  std::string assinado = teste::LerArquivo(saida);
  std::string msg;
  EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, "infNFe"));
  EXPECT_EQ(msg, "") << assinado;
  // Only the invoice's content changes, while SignedInfo and its signature value stay as signed.
  // The failure must therefore be reported as a digest mismatch on infNFe, not as a bad signature
  // value.
  std::string alterado =
      Substituir(assinado, "PRODUTO DE TESTE NUMERO 2", "PRODUTO DE TESTE NUMERO 3");
  EXPECT_FALSE(ssl.VerificarAssinatura(alterado, msg, "infNFe"));
  EXPECT_EQ(msg, "DigestValue não confere. Conteúdo de \"infNFe\" foi alterado");
}

// A relative or unparsable namespace name is neither signed nor verified, whichever reading
// (light or tree) the text takes.
TEST_F(AssinadorLibXml2, RelativeNamespaceIsNotCanonicalised) {
  // LeituraLeve belongs to this back end, not to the facade, hence the cast. Being a cast to a
  // reference, it throws std::bad_cast if the facade holds another signer, so the test can't run
  // on the wrong one.
  auto& assinador = dynamic_cast<TDFeSSLXmlSignLibXml2&>(ssl.SSLXmlSignClass());
  const std::string nfe = teste::NFeTeste(1);
  // Signed while the namespace is still valid, because the verification part below needs a
  // complete signature whose namespace is then replaced.
  const std::string assinado = AssinarNFe(nfe);
  // The first two names have no colon, so they have no scheme and count as relative: they parse,
  // and are stopped at canonicalisation. The third holds a blank and is stopped earlier, which is
  // why its message differs.
  const struct {
    const char* ns;
    std::string erro;
  } casos[] = {
      {"urnnfe", "Erro ao aplicar transformação C14N"},
      {"http//www.portalfiscal.inf.br/nfe", "Erro ao aplicar transformação C14N"},
      // no URI at all: refused by the parse
      {"a b",
       "Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> 99 - xmlns: 'a b' is not a valid URI"},
  };
  for (const auto& [ns, erro] : casos) {
    SCOPED_TRACE(ns);
    const std::string de = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
    const std::string para = std::string("xmlns=\"") + ns + "\"";
    for (bool leve : {true, false}) {
      assinador.LeituraLeve = leve;
      try {
        // Signing has to throw here. If it returns, the next line records the failure, and the
        // loop still goes on to the other reading.
        AssinarNFe(Substituir(nfe, de, para));
        ADD_FAILURE() << "signed";
      } catch (const EZEVaVArException& e) {
        EXPECT_EQ(e.what(), erro);
      }
    }
    assinador.LeituraLeve = true;
    std::string msg;
    // Verification meets the same problem as signing but returns false with the message, where
    // Assinar throws it.
    EXPECT_FALSE(ssl.VerificarAssinatura(Substituir(assinado, de, para), msg, "infNFe"));
    EXPECT_EQ(msg, erro);
  }
}

// A namespace value with a reference is signed as libxml2 canonicalises it, so that xmlsec1
// verifies what was signed.
TEST_F(AssinadorLibXml2, ReferenceInANamespaceValueIsSignedAsLibxml2Writes) {
  const std::string nfe =
      Substituir(teste::NFeTeste(1), "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">",
                 "<NFe xmlns=\"urn:a&amp;b\">");
  // Guards the test itself: if the generated root tag changed, the replacement would match nothing
  // and the checks below would pass on an ordinary invoice.
  ASSERT_NE(nfe.find("urn:a&amp;b"), std::string::npos);
  const std::string assinado = AssinarNFe(nfe);
  EXPECT_TRUE(Xmlsec1Verifica(Arquivo("ns_ref.xml", assinado)));
  std::string msg;
  EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, "infNFe")) << msg;
}

TEST_F(AssinadorLibXml2, UnsupportedSignatureMethodRaises) {
  std::string assinado = AssinarNFe(teste::NFeTeste(1));
  // The method is renamed after signing, since the signer itself would not write this one. The
  // message quotes only what follows the "#" of the algorithm name, here "rsa-md5".
  assinado = Substituir(assinado, "http://www.w3.org/2000/09/xmldsig#rsa-sha1",
                        "http://www.w3.org/2001/04/xmldsig-more#rsa-md5");
  std::string msg;
  try {
    // An algorithm that is not supported raises, unlike an altered document, which gives false and
    // a message. Callers of VerificarAssinatura must be ready for both.
    ssl.VerificarAssinatura(assinado, msg, "infNFe");
    ADD_FAILURE() << "no error";
  } catch (const EZEVaVArException& e) {
    EXPECT_EQ(std::string(e.what()), "Digest Algorithm, \"rsa-md5\" não suportado");
  }
}

TEST_F(AssinadorLibXml2, SigningTwiceKeepsOneSignatureAndTheDeclarationRules) {
  const std::string uma = AssinarNFe(teste::NFeTeste(1));
  // Equality to the octet is possible because RSA signatures of this kind (PKCS #1 v1.5) use no
  // random data: the same digest and key give the same value. A second signature element, or a
  // digest that included the first one, would break it.
  EXPECT_EQ(AssinarNFe(uma), uma);

  const std::string semDecl = AssinarNFe(teste::NFeTeste(1, false));
  EXPECT_EQ(semDecl.substr(0, 5), "<NFe ");
  // The declaration lies outside the signed element, so with or without it the digest and the
  // signature are the same. The comparison starts at "<NFe " to skip the declaration in the first
  // text.
  EXPECT_EQ(semDecl, uma.substr(uma.find("<NFe ")));

  // an empty element written self-closing gives the same signature, written with an end tag
  std::string comVazio =
      Substituir(teste::NFeTeste(1), "<infCpl>DOCUMENTO DE TESTE &amp; HOMOLOGACAO</infCpl>",
                 "<infCpl></infCpl>");
  // Canonical XML writes an empty element as a start and an end tag, so both spellings have the
  // same digest. Because the output also uses end tags, the complete texts can be compared.
  std::string autoFechado = Substituir(comVazio, "<infCpl></infCpl>", "<infCpl/>");
  EXPECT_EQ(AssinarNFe(autoFechado), AssinarNFe(comVazio));
}

TEST_F(AssinadorLibXml2, DocumentWithoutIdIsDigestedWhole) {
  const std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><lote><item>1</item></lote>";
  // With no element named to be signed there is no Id to point at, so the reference is empty,
  // which in XML-DSig means the whole document, less the signature itself through the enveloped
  // transform.
  std::string assinado = ssl.Assinar(doc, "lote", "");
  EXPECT_EQ(Contar(assinado, "<Reference URI=\"\">"), 1u);
  std::string msg;
  EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, ""));
  try {
    // Calls xmlsec1 directly, with no Id attribute declared, because an empty reference needs
    // none. A nonzero exit arrives as an exception, whose text becomes the failure message.
    teste::Executar("xmlsec1 --verify --trusted-pem " + c.CaCrt + " " +
                    Arquivo("lote.xml", assinado));
  } catch (const std::runtime_error& e) {
    ADD_FAILURE() << e.what();
  }
}

// The reference is the Id of the parsed element however legal XML writes the attribute, never a
// whole-document signature nor a value cut at the wrong quote.
TEST_F(AssinadorLibXml2, ReferenceIsTheIdOfTheParsedElement) {
  auto& assinador = dynamic_cast<TDFeSSLXmlSignLibXml2&>(ssl.SSLXmlSignClass());
  const std::string nfe = teste::NFeTeste(1);
  const std::string id = "NFe" + teste::ChaveNFeTeste();
  // The exact attribute text that the generator writes; each row replaces it. If the generator
  // changes the order or spacing of these attributes, this must change with it.
  const std::string escrito = "versao=\"4.00\" Id=\"" + id + "\"";
  const struct {
    const char* name;
    std::string atributos;
  } rows[] = {
      {"blank before the equals sign", "versao=\"4.00\" Id =\"" + id + "\""},
      {"blanks around the equals sign and a tab", "versao=\"4.00\"\tId = \"" + id + "\""},
      {"single quotes", "versao='4.00' Id='" + id + "'"},
      {"another attribute's value holding Id=", "versao=\"Id=4.00\" Id=\"" + id + "\""},
      {"as the writer puts it", escrito},
  };
  // In the row with versao="Id=4.00", a search of the text for Id= would find 4.00 first. The
  // expected reference is the same in every row, so only a real reading of the attributes passes.
  for (const auto& row : rows) {
    for (bool leve : {true, false}) {
      SCOPED_TRACE(std::string(row.name) + (leve ? " (light reading)" : " (tree)"));
      assinador.LeituraLeve = leve;
      const std::string assinado = AssinarNFe(Substituir(nfe, escrito, row.atributos));
      EXPECT_EQ(Contar(assinado, "<Reference URI=\"#" + id + "\">"), 1u);
      EXPECT_TRUE(Xmlsec1Verifica(Arquivo("id.xml", assinado)));
      std::string msg;
      EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, "infNFe"));
      EXPECT_EQ(msg, "");
    }
  }
  assinador.LeituraLeve = true;
  // an Id holding characters XML escapes is written escaped in the reference
  const std::string assinado =
      AssinarNFe(Substituir(nfe, escrito, "versao=\"4.00\" Id=\"a&amp;b&lt;c\""));
  // The parsed Id is a&b<c. Written raw into the URI it would make the signature malformed, so it
  // has to be escaped again, which gives back the spelling of the input.
  EXPECT_EQ(Contar(assinado, "<Reference URI=\"#a&amp;b&lt;c\">"), 1u);
  std::string msg;
  EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, "infNFe")) << msg;
}

TEST_F(AssinadorLibXml2, EntitiesAreNotSubstitutedNorExternalFilesRead) {
  // A real file for the entity to point at, so that a parser which did load external entities
  // would have something to read.
  teste::GravarArquivo(c.Pasta + "/segredo.txt", "SEGREDO-DO-SERVIDOR");
  std::string xml =
      Substituir(teste::NFeTeste(1, false), "DOCUMENTO DE TESTE &amp; HOMOLOGACAO", "&xxe;");
  // The invoice is generated without a declaration because the DOCTYPE must stand between the
  // declaration and the root element, and both are put in front here.
  xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE NFe [<!ENTITY xxe SYSTEM \"file://" +
        c.Pasta + "/segredo.txt\">]>" + xml;
  // One message serves the three operations: Assinar raises it, while Validar and
  // VerificarAssinatura return false with it.
  const std::string recusa =
      "Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> 0 - DOCTYPE não é permitido no "
      "documento";
  try {
    AssinarNFe(xml);
    ADD_FAILURE() << "signed a document with a DOCTYPE";
  } catch (const EZEVaVArException& e) {
    EXPECT_EQ(std::string(e.what()), recusa);
  }
  std::string msg;
  EXPECT_FALSE(ssl.Validar(xml, kSchemaNFe, msg));
  EXPECT_EQ(msg, recusa);
  EXPECT_FALSE(ssl.VerificarAssinatura(xml, msg, "infNFe"));
  EXPECT_EQ(msg, recusa);
}

TEST_F(AssinadorLibXml2, ValidarAgreesWithXmllint) {
  const std::string assinado = AssinarNFe(teste::NFeTeste(2));
  struct Row {
    const char* name;
    std::string xml;
  } rows[] = {
      {"valid signed NF-e", assinado},
      {"unsigned NF-e (Signature is required)", teste::NFeTeste(2)},
      {"required element missing", Substituir(assinado, "<natOp>VENDA DE MERCADORIA</natOp>", "")},
      {"value outside its pattern", Substituir(assinado, "<cUF>35</cUF>", "<cUF>3X</cUF>")},
      {"element out of order",
       Substituir(assinado, "<mod>55</mod><serie>1</serie>", "<serie>1</serie><mod>55</mod>")},
      {"other namespace", Substituir(assinado, "http://www.portalfiscal.inf.br/nfe", "urn:outro")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string arq = Arquivo("validar.xml", row.xml);
    std::string saidaXmllint;
    bool valido = true;
    // xmllint writes its errors to stderr, so stderr is joined to the pipe to be read. The pipe is
    // read to its end before pclose, whose result of 0 means that xmllint accepted the file.
    FILE* p = popen(("xmllint --noout --schema " + kSchemaNFe + " " + arq + " 2>&1").c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) saidaXmllint.append(buf, n);
    valido = pclose(p) == 0;
    std::string msg;
    // The verdict itself must agree on every row; the wording is compared only for documents that
    // are refused.
    EXPECT_EQ(ssl.Validar(row.xml, kSchemaNFe, msg), valido);
    if (valido) {
      EXPECT_EQ(msg, "");
    } else {
      // xmllint prints every error; the last one is ours, after " --> code - "
      std::string marca = "Schemas validity error : ";
      size_t pm = saidaXmllint.rfind(marca);
      ASSERT_NE(pm, std::string::npos) << saidaXmllint;
      std::string ultima = saidaXmllint.substr(pm + marca.size());
      ultima = ultima.substr(0, ultima.find('\n'));
      ASSERT_EQ(msg.substr(0, 5), " --> ");
      // Takes the text after the code. In " --> 1 - X" the first " - " is at position 6, so the
      // text starts at 9; the arrow at the front does not match, having two dashes.
      EXPECT_EQ(msg.substr(msg.find(" - ") + 3), ultima);
    }
  }
}

TEST_F(AssinadorLibXml2, ValidarReportsParseAndSchemaFailures) {
  std::string msg;
  EXPECT_FALSE(ssl.Validar("<NFe><semFim>", kSchemaNFe, msg));
  EXPECT_EQ(msg,
            "Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> 77 - Premature end of data in "
            "tag semFim line 1");
  std::string naoXsd = Arquivo("nao-e-schema.xsd", "<raiz>isto não é um schema</raiz>");
  EXPECT_FALSE(ssl.Validar(teste::NFeTeste(1), naoXsd, msg));
  // The length is in bytes, not letters: "á" takes two in UTF-8, which makes this prefix 27. What
  // follows is libxml2's own explanation and is not compared.
  EXPECT_EQ(msg.substr(0, 27), "Erro: Schema inválido --> ");
  struct Row {
    const char* name;
    std::string arq, msg;
  } rows[] = {
      {"no schema given", "", "Arquivo de Schema não especificado"},
      {"schema file missing", "/nao/existe.xsd", "Arquivo \r\n/nao/existe.xsd\r\nNão encontrado"}};
  // A schema that is not named or does not exist raises EZEVaVArException, whereas a file that
  // exists but is no schema gives false and a message, as tested above.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      ssl.Validar(teste::NFeTeste(1), row.arq, msg);
      ADD_FAILURE() << "no error";
    } catch (const EZEVaVArException& e) {
      EXPECT_EQ(std::string(e.what()), row.msg);
    }
  }
}

TEST_F(AssinadorLibXml2, SchemaIsParsedOncePerProcess) {
  std::string assinado = AssinarNFe(teste::NFeTeste(1));
  std::string msg;
  // This call makes sure the schema is already loaded, whatever tests ran before in the process.
  // The count is taken only afterwards, so the three calls below must add nothing to it.
  ssl.Validar(assinado, kSchemaNFe, msg);
  int antes = ContagemParseSchemas();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(ssl.Validar(assinado, kSchemaNFe, msg)) << msg;
  EXPECT_EQ(ContagemParseSchemas(), antes);
}

// true when xmllint validates the text against the NF-e schema
bool XmllintValidaNFe(const std::string& arquivo) {
  std::string cmd = "xmllint --noout --schema " + kSchemaNFe + " " + arquivo + " >/dev/null 2>&1";
  // Only the exit status matters here, and xmllint gives 0 for a valid document.
  return std::system(cmd.c_str()) == 0;
}

TEST_F(AssinadorLibXml2, QuickSchemaTestAcceptsOnlyWhatXmllintAccepts) {
  std::string motivo;
  // Returns null when the schema can't be compiled for the quick test, with the reason in motivo,
  // which the assertion prints.
  auto rapido = CompilarSchema(kSchemaNFe, &motivo);
  ASSERT_NE(rapido, nullptr) << motivo;
  const std::string assinado = AssinarNFe(teste::NFeTeste(2));
  // The field rapido is the answer expected from the quick test, not the validity of the document.
  // False only means that it can't vouch for the text: the ten-digit GTIN gets false although
  // libxml2 accepts it.
  struct Row {
    const char* name;
    std::string xml;
    bool rapido;
  } rows[] = {
      {"signed NF-e of one item", AssinarNFe(teste::NFeTeste(1)), true},
      {"signed NF-e of two items", assinado, true},
      {"signed NF-e of 100 items", AssinarNFe(teste::NFeTeste(100)), true},
      {"unsigned NF-e", teste::NFeTeste(2), false},
      {"required element missing", Substituir(assinado, "<natOp>VENDA DE MERCADORIA</natOp>", ""),
       false},
      {"value outside its pattern", Substituir(assinado, "<cUF>35</cUF>", "<cUF>3X</cUF>"), false},
      {"element out of order",
       Substituir(assinado, "<mod>55</mod><serie>1</serie>", "<serie>1</serie><mod>55</mod>"),
       false},
      {"other namespace", Substituir(assinado, "http://www.portalfiscal.inf.br/nfe", "urn:outro"),
       false},
      {"item number repeated", Substituir(assinado, "nItem=\"2\"", "nItem=\"1\""), false},
      {"GTIN of ten digits, which libxml2's patterns let through",
       Substituir(assinado, "<cEAN>SEM GTIN</cEAN>", "<cEAN>1234567890</cEAN>"), false},
      {"value with a trailing blank",
       Substituir(assinado, "<natOp>VENDA DE MERCADORIA</natOp>",
                  "<natOp>VENDA DE MERCADORIA </natOp>"),
       false},
      {"comment inside a value", Substituir(assinado, "<cUF>35</cUF>", "<cUF>3<!-- x -->5</cUF>"),
       false},
      {"value in a CDATA section",
       Substituir(assinado, "<cUF>35</cUF>", "<cUF><![CDATA[35]]></cUF>"), true},
      {"comment between elements", Substituir(assinado, "<mod>55</mod>", "<!-- x --><mod>55</mod>"),
       true},
      {"undeclared attribute", Substituir(assinado, "<ide>", "<ide x=\"1\">"), false},
      {"transform not in the enumeration", Substituir(assinado, "#enveloped-signature", "#outra"),
       false},
      {"signature method other than the fixed one", Substituir(assinado, "#rsa-sha1", "#rsa-sha2"),
       false},
      {"Id outside its pattern", Substituir(assinado, "Id=\"NFe", "Id=\"NFx"), false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TXmlDocPtr d = LerXmlSeguro(row.xml);
    ASSERT_TRUE(d);
    const bool quick = DocumentoCertamenteValido(*rapido, d.get());
    EXPECT_EQ(quick, row.rapido);
    const bool xmllint = XmllintValidaNFe(Arquivo("rapido.xml", row.xml));
    // The rule is one-sided: a quick yes must be confirmed by xmllint, while a quick no proves
    // nothing and is left to the full validation.
    if (quick) {
      EXPECT_TRUE(xmllint);
    }
    std::string msg;
    // Whatever the quick test answered, Validar must give the verdict of xmllint. This catches a
    // quick no being taken as a final refusal.
    EXPECT_EQ(ssl.Validar(row.xml, kSchemaNFe, msg), xmllint) << msg;
  }
}

TEST_F(AssinadorLibXml2, ValidatingTheTextJustSignedGivesTheVerdictOfAFreshParse) {
  const std::string nfe = teste::NFeTeste(2);
  struct Row {
    const char* name;
    std::string xml;
  } rows[] = {
      {"valid", nfe},
      {"value outside its pattern", Substituir(nfe, "<cUF>35</cUF>", "<cUF>3X</cUF>")},
      {"required element missing", Substituir(nfe, "<natOp>VENDA DE MERCADORIA</natOp>", "")},
      {"self-closing tag (the text is written again)",
       Substituir(nfe, "<infCpl>DOCUMENTO DE TESTE &amp; HOMOLOGACAO</infCpl>", "<infCpl/>")},
      // the writer's output: signed with a declaration put before it and returned without
      {"valid, no declaration", teste::NFeTeste(2, false)},
      {"value outside its pattern, no declaration",
       Substituir(teste::NFeTeste(2, false), "<cUF>35</cUF>", "<cUF>3X</cUF>")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string assinado = AssinarNFe(row.xml);
    // rfind with position 0 is a "starts with" test: the signed text has a declaration exactly
    // when the input had one.
    EXPECT_EQ(assinado.rfind("<?xml", 0) == 0, row.xml.rfind("<?xml", 0) == 0);
    std::string msgArvore, msgTexto;
    // The order of these two calls matters. The first uses up what the signer kept for this text,
    // so the second has to parse it; any other validation or signing placed between them would
    // change what is compared.
    const bool arvore = ssl.Validar(assinado, kSchemaNFe, msgArvore);  // the signer's tree
    const bool texto = ssl.Validar(std::string(assinado), kSchemaNFe, msgTexto);  // parsed again
    EXPECT_EQ(arvore, texto);
    EXPECT_EQ(msgArvore, msgTexto);
    EXPECT_EQ(arvore, XmllintValidaNFe(Arquivo("arvore.xml", assinado)));
  }
  // a text changed after signing is parsed, not taken for the tree of the signed one
  for (const std::string& original : {nfe, teste::NFeTeste(2, false)}) {
    // Signing leaves a valid reading behind. If it were used for the altered text below, the wrong
    // value in cUF would go unnoticed and Validar would return true.
    const std::string assinado = AssinarNFe(original);
    std::string msg;
    EXPECT_FALSE(
        ssl.Validar(Substituir(assinado, "<cUF>35</cUF>", "<cUF>3X</cUF>"), kSchemaNFe, msg));
    EXPECT_NE(msg, "");
  }
}

// The digest the light signer takes over the text in place (or over the canonical form it writes,
// where the text is not that form) is the one of libxml2's own canonicaliser over the signed
// document, and xmlsec1 agrees: texts and attribute values holding what the canonical form
// escapes or writes otherwise, characters beyond ASCII, namespaces.
TEST_F(AssinadorLibXml2, LightDigestIsTheOneOfLibxml2sCanonicalForm) {
  const std::string nfe = teste::NFeTeste(2, false);
  const std::string natOp = "<natOp>VENDA DE MERCADORIA</natOp>";
  const std::string det = "<det nItem=\"1\">";
  // The value goes into the markup as it is, so rows must pass it already escaped: "A &amp; B"
  // stands for the text A & B.
  auto comNatOp = [&](const std::string& v) {
    return Substituir(nfe, natOp, "<natOp>" + v + "</natOp>");
  };
  // The added attribute x is not in the schema, which does no harm here because these texts are
  // signed but never validated.
  auto comAtributo = [&](const std::string& v) {
    return Substituir(nfe, det, "<det nItem=\"1\" x=\"" + v + "\">");
  };
  struct Row {
    const char* name;
    std::string xml;
  } rows[] = {
      {"the writer's text", nfe},
      {"ampersand and less-than in a text", comNatOp("A &amp; B &lt; C")},
      {"greater-than in a text, raw and as a reference", comNatOp("A > B &gt; C")},
      {"quotes in a text", comNatOp("&quot;A&quot; D&apos;AGUA D'AGUA \"B\"")},
      {"carriage return in a text", comNatOp("A&#13;B")},
      {"characters beyond ASCII, written and as references",
       comNatOp("S\xc3\xa3o Jo\xc3\xa3o &#233; \xe2\x82\xac &#x1F600;")},
      {"ampersand, less-than and greater-than in an attribute", comAtributo("a&amp;b&lt;c>d&gt;e")},
      {"quotes in an attribute", comAtributo("&quot;a&quot; b'c &apos;")},
      {"tab, line feed and carriage return in an attribute", comAtributo("a&#9;b&#10;c&#13;d")},
      {"attributes out of order", Substituir(nfe, det, "<det z=\"1\" nItem=\"1\" a=\"2\">")},
      {"a namespace declared inside the signed element",
       Substituir(nfe, natOp, "<natOp xmlns=\"urn:outro\">VENDA</natOp>")},
      {"the namespace declared again with its own value",
       Substituir(
           nfe, natOp,
           "<natOp xmlns=\"http://www.portalfiscal.inf.br/nfe\">VENDA DE MERCADORIA</natOp>")},
      {"blanks between elements", Substituir(nfe, "<ide>", "<ide>\t \t")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TXmlLeve leve;
    // Shows that the light reading takes the text. Without this check a row could go through the
    // libxml2 tree and compare libxml2 with itself.
    ASSERT_TRUE(leve.Ler(row.xml)) << "signed by the light reading";
    const std::string assinado = AssinarNFe(row.xml);
    TXmlDocPtr doc = LerXmlSeguro(assinado);
    ASSERT_TRUE(doc);
    // The signature is placed after infNFe, not inside it, so the canonical form of this element
    // can be hashed as it is, with nothing to remove first.
    xmlNodePtr inf = BuscarElemento(xmlDocGetRootElement(doc.get()), "infNFe");
    ASSERT_NE(inf, nullptr);
    std::string canonico;
    ASSERT_TRUE(C14NLibXml2(doc.get(), inf, nullptr, canonico));
    // 13 is the length of "<DigestValue>", so a is where the Base64 value begins. SHA-1 is used
    // for the comparison because the test leaves the facade's digest setting alone.
    const size_t a = assinado.find("<DigestValue>") + 13;
    EXPECT_EQ(assinado.substr(a, assinado.find("</DigestValue>") - a),
              ssl.CalcHash(canonico, TSSLDgst::dgstSHA1, TSSLHashOutput::outBase64, false));
    EXPECT_TRUE(Xmlsec1Verifica(Arquivo("digest.xml", assinado)));
  }
}

// The invoice with an empty element of its root's name inside (and no reference in it), its
// nature of operation followed by `natureza`.
std::string Aninhada(const std::string& nfe, const std::string& natureza) {
  // Works from the inside out: first the text with the reference becomes TESTE, then the empty NFe
  // is put into infCpl, last natureza is appended. It is inserted as raw markup, so " > 1" gives
  // "VENDA DE MERCADORIA > 1".
  return Substituir(Substituir(Substituir(nfe, "DOCUMENTO DE TESTE &amp; HOMOLOGACAO", "TESTE"),
                               "<infCpl>", "<infCpl><NFe></NFe>"),
                    "VENDA DE MERCADORIA", "VENDA DE MERCADORIA" + natureza);
}

// The light reading signs to the very octets of the libxml2 tree, and validates to its verdict.
TEST_F(AssinadorLibXml2, LightReadingSignsAndValidatesAsTheTree) {
  auto& assinador = dynamic_cast<TDFeSSLXmlSignLibXml2&>(ssl.SSLXmlSignClass());
  const std::string nfe = teste::NFeTeste(3);
  // Rows include invalid invoices too, since for them the two readings must agree on the refusal
  // and its message as well as on the signature.
  struct Row {
    const char* name;
    std::string xml;
    TSSLDgst dgst;
  } rows[] = {
      {"one item", teste::NFeTeste(1), TSSLDgst::dgstSHA1},
      {"100 items", teste::NFeTeste(100), TSSLDgst::dgstSHA1},
      {"without declaration", teste::NFeTeste(2, false), TSSLDgst::dgstSHA1},
      {"SHA-256", nfe, TSSLDgst::dgstSHA256},
      {"SHA-512", nfe, TSSLDgst::dgstSHA512},
      // the signature written directly only with nothing in it to escape
      {"a reference that needs escaping",
       Substituir(nfe, "Id=\"NFe" + teste::ChaveNFeTeste() + "\"",
                  "Id=\"NFe" + teste::ChaveNFeTeste() + "&amp;&gt;\""),
       TSSLDgst::dgstSHA1},
      // texts the light reading takes but the libxml2 path writes anew
      {"\"/>\" in a text", Substituir(nfe, "VENDA DE MERCADORIA", "VENDA/>MERCADORIA"),
       TSSLDgst::dgstSHA1},
      {"\"/>\" in an attribute value",
       Substituir(nfe, "<det nItem=\"1\">", "<det nItem=\"1\" x=\"a/>b\">"), TSSLDgst::dgstSHA1},
      {"\"/\" and \">\" apart", Substituir(nfe, "VENDA DE MERCADORIA", "VENDA/ >MERCADORIA"),
       TSSLDgst::dgstSHA1},
      {"the element that receives the signature twice",
       Substituir(nfe, "<infCpl>", "<infCpl><NFe></NFe>"), TSSLDgst::dgstSHA1},
      // as the ABRASF RPS holds an Rps: signed in place where libxml2 writes the text as it is
      {"twice, nothing written otherwise", Aninhada(nfe, ""), TSSLDgst::dgstSHA1},
      {"twice, without declaration", Aninhada(teste::NFeTeste(2, false), ""), TSSLDgst::dgstSHA256},
      {"twice, a '>' in a text", Aninhada(nfe, " > 1"), TSSLDgst::dgstSHA1},
      {"twice, references in a text", Aninhada(nfe, " &#233; &quot;A&quot;"), TSSLDgst::dgstSHA1},
      {"twice, an apostrophe and a quote in a text", Aninhada(nfe, " D'AGUA \"A\""),
       TSSLDgst::dgstSHA1},
      {"twice, blanks in the root's start tag",
       Substituir(Aninhada(nfe, ""), "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">",
                  "<NFe  xmlns = \"http://www.portalfiscal.inf.br/nfe\" >"),
       TSSLDgst::dgstSHA1},
      {"twice, a tab in a value",
       Substituir(Aninhada(nfe, ""), "<det nItem=\"1\">", "<det nItem=\"1\" x=\"a\tb\">"),
       TSSLDgst::dgstSHA1},
      {"twice, the declaration in small letters",
       Substituir(Aninhada(nfe, ""), "encoding=\"UTF-8\"", "encoding=\"utf-8\""),
       TSSLDgst::dgstSHA1},
      {"twice, attributes out of their canonical order",
       Substituir(Aninhada(nfe, ""), "<det nItem=\"1\">", "<det nItem=\"1\" a=\"2\">"),
       TSSLDgst::dgstSHA1},
      {"line breaks and character references",
       Substituir(Substituir(nfe, "<ide>", "<ide>\n"), "VENDA DE MERCADORIA",
                  "VENDA DE MERCADORIA &#233; &gt;"),
       TSSLDgst::dgstSHA1},
      // digested in place, the references written otherwise by the canonical form as pieces
      {"quotes, apostrophes and ampersands as the writer escapes them",
       Substituir(nfe, "VENDA DE MERCADORIA", "VENDA &quot;A&quot; D&#39;AGUA &amp; CIA > 1"),
       TSSLDgst::dgstSHA1},
      {"value outside its pattern", Substituir(nfe, "<cUF>35</cUF>", "<cUF>3X</cUF>"),
       TSSLDgst::dgstSHA1},
      {"a comment (read by libxml2)", Substituir(nfe, "<ide>", "<ide><!-- c -->"),
       TSSLDgst::dgstSHA1},
      {"already signed (read by libxml2)", AssinarNFe(nfe), TSSLDgst::dgstSHA1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Set on every row, because the facade keeps the digest chosen by the row before.
    ssl.SetSSLDgst(row.dgst);
    assinador.LeituraLeve = true;
    const std::string leve = AssinarNFe(row.xml);
    std::string msgLeve;
    // Validated while the light reading is still on and before anything else is signed, so that
    // this verdict comes from the light path. The tree's turn starts when the flag goes off below.
    const bool validoLeve = ssl.Validar(leve, kSchemaNFe, msgLeve);
    assinador.LeituraLeve = false;
    // The same input signed over the tree must give the same octets. This call also leaves the
    // signer's tree for the validation that follows, which is given the equal text.
    EXPECT_EQ(AssinarNFe(row.xml), leve);
    std::string msgArvore;
    EXPECT_EQ(ssl.Validar(leve, kSchemaNFe, msgArvore), validoLeve);
    EXPECT_EQ(msgArvore, msgLeve);
    EXPECT_TRUE(Xmlsec1Verifica(Arquivo("leve.xml", leve)));
  }
  // With the light reading on again, a text that is not well formed must still be reported with
  // libxml2's own code and wording, so callers see no difference.
  assinador.LeituraLeve = true;
  std::string msg;
  EXPECT_FALSE(ssl.Validar("<NFe><semFim>", kSchemaNFe, msg));
  EXPECT_EQ(msg,
            "Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> 77 - Premature end of data in "
            "tag semFim line 1");
}

}  // namespace
