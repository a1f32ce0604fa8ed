/*
 * Exercises XML parsing, canonicalisation and the schema cache on documents written inline. The
 * parsing and canonical tests mostly run a table of rows through one loop, and SCOPED_TRACE names
 * the row that failed. The schema tests write their own .xsd files into the temp directory and
 * validate small documents against them. The cache and its parse counter last as long as the
 * process, so each schema test uses its own file name, and parse counts are compared with a
 * reading taken at the start.
 */
#include "platform/xml/XmlSeguro.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

namespace {

// The direct canonical writer gives libxml2's octets, for the apex alone and with a subtree
// left out, on documents that exercise namespaces, attributes and escaping.
TEST(XmlSeguro, CanonicalFormEqualsLibxml2s) {
  // `apice` and `excluir` are local names; the first match in document order is taken, whatever
  // its namespace.
  struct Row {
    const char* name;
    std::string xml, apice, excluir;
  } rows[] = {
      {"default namespace inherited by the apex",
       "<NFe xmlns=\"urn:nfe\"><infNFe Id=\"NFe1\" versao=\"4.00\"><a>1</a></infNFe></NFe>",
       "infNFe", ""},
      {"prefixed namespaces of ancestors, sorted, and redundant ones dropped",
       "<r:raiz xmlns:z=\"urn:z\" xmlns:r=\"urn:r\" xmlns=\"urn:d\"><m xmlns:a=\"urn:a\"><x "
       "xmlns:z=\"urn:z\" b=\"2\" a=\"1\" z:c=\"3\" xmlns:b=\"urn:b\" b:d=\"4\"><y "
       "xmlns=\"urn:d\"/><w xmlns=\"\"><v/></w></x></m></r:raiz>",
       "x", ""},
      {"escaping in text and attributes",
       "<a><b t=\"&lt;&amp;&quot;&#9;&#10;&#13;'&gt;\">x &lt; y &amp;&amp; z &gt; w&#13;\n"
       "<![CDATA[<cdata & >]]></b></a>",
       "b", ""},
      {"comments dropped, processing instructions kept, blanks kept",
       "<a><b> <!-- nota --> <?pi dados ?><?vazio?>\n\t</b></a>", "b", ""},
      {"xml attributes inherited by the apex",
       "<a xml:lang=\"pt\" xml:space=\"preserve\"><b xml:lang=\"en\"><c/></b></a>", "b", ""},
      {"enveloped signature left out",
       "<NFe xmlns=\"urn:nfe\"><infNFe Id=\"x\"><a>1</a><Signature "
       "xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo/></Signature><b/></infNFe></NFe>",
       "infNFe", "Signature"},
      {"signed info under the signature's default namespace",
       "<NFe xmlns=\"urn:nfe\" xmlns:xsi=\"urn:xsi\"><Signature "
       "xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><Reference "
       "URI=\"#x\"/></SignedInfo></Signature></NFe>",
       "SignedInfo", ""},
      {"the root as apex", "<a xmlns=\"urn:a\" b=\"1\"><c/></a>", "a", ""},
      {"reference in a namespace value", "<r xmlns=\"urn:a&amp;b\"><c/></r>", "r", ""},
      {"reference in an inherited prefixed namespace value",
       "<r xmlns:p=\"urn:p&amp;q\" xmlns=\"urn:a&#38;b\"><c p:x=\"1\"/></r>", "c", ""},
      {"character references in a namespace value", "<r xmlns=\"urn:a&#x41;b\"><c/></r>", "r", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TErroXml erro;
    TXmlDocPtr doc = LerXmlSeguro(row.xml, &erro);
    ASSERT_TRUE(doc) << erro.Mensagem;
    xmlNodePtr raiz = xmlDocGetRootElement(doc.get());
    xmlNodePtr apice = BuscarElemento(raiz, row.apice);
    // BuscarElemento returns its starting node for an empty name, so passing "" on would leave out
    // the root and the apex with it. Null means nothing is left out.
    xmlNodePtr excluir = row.excluir.empty() ? nullptr : BuscarElemento(raiz, row.excluir);
    ASSERT_NE(apice, nullptr);
    std::string rapido, referencia;
    // C14N falls back to C14NLibXml2 when the quick writer returns false, so a row the quick
    // writer declines also compares equal.
    ASSERT_TRUE(C14N(doc.get(), apice, excluir, rapido));
    ASSERT_TRUE(C14NLibXml2(doc.get(), apice, excluir, referencia));
    EXPECT_EQ(rapido, referencia);
  }
}

// A relative or unparsable namespace name fails canonicalisation, as libxml2's does, wherever
// in the document it is declared.
TEST(XmlSeguro, RelativeNamespaceFailsCanonicalisation) {
  struct Row {
    const char* name;
    std::string xml;
  } rows[] = {
      {"relative default namespace", "<NFe xmlns=\"urnnfe\"><infNFe Id=\"a\"><b/></infNFe></NFe>"},
      {"no scheme", "<NFe xmlns=\"http//www.portalfiscal.inf.br/nfe\"><infNFe><b/></infNFe></NFe>"},
      {"inside the apex", "<NFe xmlns=\"urn:a\"><infNFe><b xmlns=\"b\"/></infNFe></NFe>"},
      {"outside the apex", "<NFe xmlns=\"urn:a\"><infNFe><b/></infNFe><c xmlns=\"c\"/></NFe>"},
      {"in the subtree left out",
       "<NFe xmlns=\"urn:a\"><infNFe><b/><Signature xmlns=\"s\"/></infNFe></NFe>"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TXmlDocPtr doc = LerXmlSeguro(row.xml);
    // A relative name raises only a parser warning, which GuardarErro skips, so the tree survives
    // and the refusal is left to canonicalisation.
    ASSERT_TRUE(doc);
    xmlNodePtr raiz = xmlDocGetRootElement(doc.get());
    xmlNodePtr apice = BuscarElemento(raiz, "infNFe");
    xmlNodePtr excluir = BuscarElemento(raiz, "Signature");
    std::string saida;
    EXPECT_FALSE(C14NLibXml2(doc.get(), apice, excluir, saida));
    // False here needs both the quick writer to decline and the libxml2 fallback to fail, so a
    // quick writer that accepted one of these names would show up.
    EXPECT_FALSE(C14N(doc.get(), apice, excluir, saida));
  }
  // one that is no URI at all libxml2 refuses while parsing
  TErroXml erro;
  EXPECT_FALSE(LerXmlSeguro("<NFe xmlns=\"a b\"><infNFe><b/></infNFe></NFe>", &erro));
  EXPECT_EQ(erro.Mensagem, "xmlns: 'a b' is not a valid URI");
}

TEST(XmlSeguro, ParsingIsHardened) {
  struct Row {
    const char* name;
    std::string xml;
  } rows[] = {
      {"internal entity", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>"},
      {"external entity", "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>"},
      {"external DTD", "<!DOCTYPE a SYSTEM \"http://127.0.0.1:9/a.dtd\"><a/>"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TErroXml erro;
    EXPECT_FALSE(LerXmlSeguro(row.xml, &erro));
    // LerXmlSeguro sets this message only when the parse itself recorded no error, so it also
    // shows that the DOCTYPE, not a failed load or a syntax error, caused the refusal.
    EXPECT_EQ(erro.Mensagem, "DOCTYPE não é permitido no documento");
  }
  TErroXml erro;
  // </a> arrives while <b> is open, which is a mismatch error; then the input ends with <a> still
  // open. GuardarErro overwrites on each error, so the second one is kept.
  EXPECT_FALSE(LerXmlSeguro("<a><b></a>", &erro));
  // the last error libxml2 recorded
  EXPECT_EQ(erro.Codigo, 77);
  EXPECT_EQ(erro.Mensagem, "Premature end of data in tag a line 1");
}

// A parse libxml2 ends with an error yields no tree, even where libxml2 keeps the part it read:
// what came after the error would be silently missing.
TEST(XmlSeguro, ParseWithAnErrorYieldsNoTree) {
  // libxml2 joins the pieces of a text around references into one node, and stops at 10 MB.
  std::string texto;
  // Each reference becomes one character, so the joined text is 11000 * 1001 = 11,011,000 bytes,
  // past the limit although each piece is small.
  for (int k = 0; k < 11000; ++k) texto += std::string(1000, 'x') + "&amp;";
  const std::string enorme =
      "<NFe><infNFe Id=\"NFe1\"><a>1</a></infNFe><b>" + texto + "</b><c>depois</c></NFe>";
  TErroXml erro;
  EXPECT_FALSE(LerXmlSeguro(enorme, &erro));
  EXPECT_EQ(erro.Mensagem, "xmlSAX2Characters: huge text node");
}

TEST(XmlSeguro, SchemaIsParsedAgainOnlyWhenTheFileChanges) {
  std::string arq = testing::TempDir() + "/cache_teste.xsd";
  auto gravar = [&](const char* tipo) {
    std::ofstream f(arq, std::ios::trunc);
    f << "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"a\" "
         "type=\"xs:"
      << tipo << "\"/></xs:schema>";
  };
  gravar("int");
  TStatusSchema st;
  TErroXml erro;
  // The counter covers the whole process and other tests may have raised it, so only the
  // difference counts.
  int antes = ContagemParseSchemas();
  auto s1 = SchemaEmCache(arq, st, erro);
  auto s2 = SchemaEmCache(arq, st, erro);
  EXPECT_EQ(s1, s2);
  EXPECT_EQ(ContagemParseSchemas(), antes + 1);
  TXmlDocPtr doc = LerXmlSeguro("<a>abc</a>");
  // "abc" is no int, so the quick test cannot pass it and libxml2's schema is needed. That schema
  // may be read from the file only now, so this check has to come before the file is rewritten.
  EXPECT_NE(ValidarDocumento(*s1, doc.get(), st, erro), 0);
  // "string" is three bytes longer than "int", so the cache entry is stale even if both writes get
  // the same file time.
  gravar("string");  // another size: the file changed
  auto s3 = SchemaEmCache(arq, st, erro);
  ASSERT_TRUE(s3) << erro.Mensagem;
  EXPECT_EQ(ContagemParseSchemas(), antes + 2);
  EXPECT_EQ(ValidarDocumento(*s3, doc.get(), st, erro), 0);
}

TEST(XmlSeguro, CachedSchemaServesSeveralThreads) {
  std::string arq = testing::TempDir() + "/cache_threads.xsd";
  {
    std::ofstream f(arq, std::ios::trunc);
    f << "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"a\">"
         "<xs:simpleType><xs:restriction base=\"xs:string\"><xs:pattern value=\"[0-9]{3}\"/>"
         "</xs:restriction></xs:simpleType></xs:element></xs:schema>";
  }
  std::atomic<int> certos{0}, errados{0};
  std::vector<std::thread> ts;
  for (int t = 0; t < 4; ++t)
    ts.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        TStatusSchema st;
        TErroXml erro;
        auto s = SchemaEmCache(arq, st, erro);
        // Parity alternates by turn and by thread, so neighbouring threads validate opposite
        // documents on the same turn.
        bool valido = (i + t) % 2 == 0;
        TXmlDocPtr doc = LerXmlSeguro(valido ? "<a>123</a>" : "<a>12x</a>");
        int r = ValidarDocumento(*s, doc.get(), st, erro);
        // A rejected document must also carry the pattern in its message, which checks that each
        // thread captured its own error.
        if ((r == 0) == valido && (valido || erro.Mensagem.find("[0-9]{3}") != std::string::npos))
          ++certos;
        else
          ++errados;
      }
    });
  // The threads use `arq` and the counters by reference, so they must end before the totals are
  // read and the locals go away.
  for (auto& t : ts) t.join();
  // 4 threads of 20 turns each make 80.
  EXPECT_EQ(certos.load(), 80);
  EXPECT_EQ(errados.load(), 0);
}

}  // namespace
