/*
 * Checks the file-name builder and the XML element extraction. The name is tested field by field
 * and at the limits where it must throw. The extraction is tested three ways: on written-out texts
 * with known answers, against libxml2 on well-formed documents, and on random runs of markup
 * pieces, where the only demand is that the answer be part of the input.
 */
#include "nfse/tables/UtilNFSe.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <functional>
#include <memory>
#include <random>
#include <string>

#include "nfse/tables/ENFSeConversaoException.h"

namespace {

// Fourteen digits, which gives the full name 2 + 2 + 2 + 14 + 2 + 15 = 37 characters.
const std::string kCnpj = "12345678000195";

// The first row reads 35, 23, 09, the document, 56 and 000000000000123; its time, one second
// before midnight, must not move the date. The document is not padded, so the row with an 11-digit
// CPF gives 34 characters. The year is taken modulo 100: 1899 gives 99 and 2000 gives 00, which
// needs its leading zero kept.
TEST(MontarNomeLongoNFSe, Fields) {
  struct TCaso {
    const char* nome;
    std::int32_t uf;
    std::string documento;
    std::int32_t modelo;
    TDateTime data;
    std::int64_t numero;
    std::string esperado;
  } casos[] = {
      {"CNPJ, September 2023", 35, kCnpj, 56, TDateTime::EncodeDateTime(2023, 9, 14, 23, 59, 59),
       123, "352309" + kCnpj + "56000000000000123"},
      {"CPF", 43, "12345678909", 56, TDateTime::EncodeDate(2024, 1, 1), 1,
       "432401"
       "12345678909"
       "56000000000000001"},
      {"state code 0", 0, kCnpj, 56, TDateTime::EncodeDate(2023, 9, 1), 7,
       "002309" + kCnpj + "56000000000000007"},
      {"the zero date", 35, kCnpj, 56, TDateTime(), 7, "359912" + kCnpj + "56000000000000007"},
      {"year 2000", 35, kCnpj, 56, TDateTime::EncodeDate(2000, 12, 31), 0,
       "350012" + kCnpj + "56000000000000000"},
      {"15 digits", 35, kCnpj, 56, TDateTime::EncodeDate(2023, 9, 1), 999999999999999LL,
       "352309" + kCnpj + "56999999999999999"},
      {"letters of the new CNPJ", 35, "12ABC34501DE35", 56, TDateTime::EncodeDate(2026, 7, 1), 5,
       "352607"
       "12ABC34501DE35"
       "56000000000000005"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(MontarNomeLongoNFSe(c.uf, c.documento, c.modelo, c.data, c.numero), c.esperado);
  }
  EXPECT_EQ(MontarNomeLongoNFSe(35, kCnpj, 56, TDateTime::EncodeDate(2023, 9, 1), 123).size(), 37u);
}

// A value its field cannot hold is refused: cut, two notes would share a file name.
TEST(MontarNomeLongoNFSe, RefusesWhatItsFieldsCannotHold) {
  // A valid date for the rows below. Each row breaks one field only, so the expected message does
  // not depend on the order in which the function checks them.
  const TDateTime data = TDateTime::EncodeDate(2023, 9, 1);
  struct TCaso {
    const char* nome;
    std::int32_t uf;
    std::string documento;
    std::int32_t modelo;
    std::int64_t numero;
    std::string mensagem;
  } casos[] = {
      {"16 digits", 35, kCnpj, 56, 1000000000000000LL,
       "Nome do arquivo da NFS-e: número 1000000000000000 fora de 0 a 999999999999999."},
      {"negative number", 35, kCnpj, 56, -1,
       "Nome do arquivo da NFS-e: número -1 fora de 0 a 999999999999999."},
      {"state code 100", 100, kCnpj, 56, 1,
       "Nome do arquivo da NFS-e: código da UF 100 fora de 0 a 99."},
      {"negative state code", -1, kCnpj, 56, 1,
       "Nome do arquivo da NFS-e: código da UF -1 fora de 0 a 99."},
      {"model 100", 35, kCnpj, 100, 1, "Nome do arquivo da NFS-e: modelo 100 fora de 0 a 99."},
      {"negative model", 35, kCnpj, -5, 1, "Nome do arquivo da NFS-e: modelo -5 fora de 0 a 99."},
      {"masked CNPJ", 35, "12.345.678/0001-95", 56, 1,
       "Nome do arquivo da NFS-e: o documento \"12.345.678/0001-95\" deve ter só letras e "
       "dígitos."},
      {"a path", 35, "../x", 56, 1,
       "Nome do arquivo da NFS-e: o documento \"../x\" deve ter só letras e dígitos."},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    try {
      MontarNomeLongoNFSe(c.uf, c.documento, c.modelo, data, c.numero);
      // Reached only when nothing was thrown. It records the failure and lets the remaining rows
      // run; an exception of another type passes the catch below and fails the whole test.
      ADD_FAILURE() << "aceito";
    } catch (const ENFSeConversaoException& e) {
      EXPECT_EQ(e.what(), c.mensagem);
    }
  }
}

TEST(ExtrairConteudoTag, Cases) {
  struct TCaso {
    const char* nome;
    std::string xml;
    std::string tag;
    bool incluirTags;
    // With this set, "<ns2:Numero>42</NS2:NUMERO>" is found in two steps: the exact search for
    // "Numero" fails, then the first prefixed tag supplies "ns2:Numero", which is searched
    // ignoring case and so pairs with the end tag in capitals. Without a prefix there is no second
    // step, and "<NUMERO>" stays unfound.
    bool usarPrefixo;
    // Empty both for an element not found and for one with empty content, as the function returns
    // the same text for both; only the rows with incluirTags tell them apart. In the nested row
    // the inner element closes first, but the search goes on until no start tag is open, so the
    // outer one wins.
    std::string esperado;
  } casos[] = {
      {"content", "<Nfse><Numero>42</Numero></Nfse>", "Numero", false, true, "42"},
      {"whole element", "<Nfse><Numero>42</Numero></Nfse>", "Numero", true, true,
       "<Numero>42</Numero>"},
      {"attribute on the start tag", "<Nfse><Numero id=\"n1\">42</Numero></Nfse>", "Numero", false,
       true, "42"},
      {"prefixed, retry allowed", "<ns2:Nfse><ns2:Numero>42</ns2:Numero></ns2:Nfse>", "Numero",
       false, true, "42"},
      {"prefixed, no retry", "<ns2:Nfse><ns2:Numero>42</ns2:Numero></ns2:Nfse>", "Numero", false,
       false, ""},
      {"prefixed, whole element", "<ns2:Nfse><ns2:Numero>42</ns2:Numero></ns2:Nfse>", "Numero",
       true, true, "<ns2:Numero>42</ns2:Numero>"},
      {"retry ignores letter case", "<ns2:Numero>42</NS2:NUMERO>", "Numero", false, true, "42"},
      {"no prefix, other case", "<NUMERO>42</NUMERO>", "Numero", false, true, ""},
      {"retry skips the longer name", "<x:NumeroLote>7</x:NumeroLote><x:Numero>42</x:Numero>",
       "Numero", false, true, "42"},
      // A name that only begins with the wanted one is another element.
      {"longer name first", "<NumeroLote>7</NumeroLote><Numero>42</Numero>", "Numero", false, true,
       "42"},
      {"only the longer name", "<NumeroLote>7</NumeroLote>", "Numero", false, true, ""},
      {"first of two prefixes", "<a:Numero>1</a:Numero><b:Numero>2</b:Numero>", "Numero", false,
       true, "1"},
      {"empty element", "<Numero/>", "Numero", false, true, ""},
      {"empty element, whole", "<r><Numero /></r>", "Numero", true, true, "<Numero />"},
      {"empty element decides", "<Numero/><Numero>4</Numero>", "Numero", false, true, ""},
      {"nested element of the same name", "<Numero><Numero>1</Numero>2</Numero>", "Numero", false,
       true, "<Numero>1</Numero>2"},
      {"end tag missing", "<Nfse><Numero>42</Nfse>", "Numero", false, true, ""},
      {"end tag missing, whole", "<Nfse><Numero>42</Nfse>", "Numero", true, true, ""},
      {"cut text", "<Nfse><Numero>4", "Numero", false, true, ""},
      {"cut start tag", "<Nfse><Numero id=\"", "Numero", false, true, ""},
      {"end tag only", "</Numero>42", "Numero", false, true, ""},
      {"inside a comment", "<!-- <Numero>1</Numero> --><Numero>2</Numero>", "Numero", false, true,
       "2"},
      {"inside CDATA", "<r><![CDATA[<Numero>1</Numero>]]><Numero>2</Numero></r>", "Numero", false,
       true, "2"},
      {"CDATA kept in the content", "<Numero><![CDATA[</Numero>]]></Numero>", "Numero", false, true,
       "<![CDATA[</Numero>]]>"},
      {"'>' in an attribute value", "<Numero a=\"x>y\">42</Numero>", "Numero", false, true, "42"},
      {"blank before the end of the end tag", "<Numero>42</Numero >", "Numero", false, true, "42"},
      {"inner markup as written",
       "<CancelarNfseEnvio xmlns=\"urn:x\"><Pedido Id=\"p\">"
       "<Numero>1</Numero></Pedido></CancelarNfseEnvio>",
       "CancelarNfseEnvio", false, true, "<Pedido Id=\"p\"><Numero>1</Numero></Pedido>"},
      {"empty name", "<Numero>42</Numero>", "", false, true, ""},
      {"empty text", "", "Numero", false, true, ""},
      {"a lone '<'", "a < b <Numero>42</Numero>", "Numero", false, true, "42"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(ExtrairConteudoTag(c.xml, c.tag, c.incluirTags, c.usarPrefixo), c.esperado);
  }
}

// On well-formed documents libxml2 is the referee: the text of the first element of that local
// name (unprefixed ones first) equals the text of what was extracted.
TEST(ExtrairConteudoTag, AgreesWithTheXmlParser) {
  // The first document has a default namespace and no prefixes, the second has prefixes
  // throughout, and the third puts a prefixed Numero before a plain one: the answer there must be
  // 5, since the exact search runs before the prefixed one.
  const std::string documentos[] = {
      "<?xml version=\"1.0\"?><GerarNfseResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"
      "<ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS j&#225; "
      "informado &amp; aceito</Mensagem><Correcao/></MensagemRetorno></ListaMensagemRetorno>"
      "<!-- <Codigo>X</Codigo> --></GerarNfseResposta>",
      "<ns3:RetornoLote xmlns:ns3=\"urn:p\"><ns3:NumeroLote>7</ns3:NumeroLote>"
      "<ns3:Erros><ns3:Erro><ns3:CodigoErro>301</ns3:CodigoErro><ns3:MensagemErro>Falha "
      "&lt;grave&gt;</ns3:MensagemErro></ns3:Erro></ns3:Erros></ns3:RetornoLote>",
      "<a><b:Numero xmlns:b=\"urn:b\" x='1&gt;0'>9<![CDATA[<x>]]></b:Numero>"
      "<Numero>5</Numero></a>",
  };
  // The names are tried on all the documents, so many are absent from a given one; those pairs
  // check that nothing is invented.
  const std::string nomes[] = {"Codigo",     "Mensagem",     "Correcao", "NumeroLote",
                               "CodigoErro", "MensagemErro", "Numero",   "Erros"};
  // Walks the tree in document order and keeps the first match of each kind. libxml2 stores the
  // local name in the node and the prefix in its namespace, so one comparison of names serves both
  // kinds.
  const auto primeiro = [](xmlNodePtr raiz, const std::string& nome) {
    xmlNodePtr semPrefixo = nullptr, comPrefixo = nullptr;
    std::function<void(xmlNodePtr)> andar = [&](xmlNodePtr n) {
      for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        if (nome == reinterpret_cast<const char*>(n->name)) {
          // A default namespace sets ns but leaves its prefix null, so both have to be tested;
          // otherwise the elements of the first document would count as prefixed.
          if (n->ns && n->ns->prefix) {
            if (!comPrefixo) comPrefixo = n;
          } else if (!semPrefixo) {
            semPrefixo = n;
          }
        }
        // Children come after their parent and before its next sibling, which is the order of the
        // start tags in the text.
        andar(n->children);
      }
    };
    andar(raiz);
    return semPrefixo ? semPrefixo : comPrefixo;
  };
  const auto texto = [](xmlNodePtr n) {
    // The content comes back in memory the caller must free, with entities decoded and CDATA text
    // included. It is copied into the string before being released.
    xmlChar* c = xmlNodeGetContent(n);
    std::string s(reinterpret_cast<const char*>(c));
    xmlFree(c);
    return s;
  };
  for (const std::string& doc : documentos) {
    // The nodes found below belong to this tree, so it must outlive their use. XML_PARSE_NONET
    // keeps the parser off the network.
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> d(
        xmlReadMemory(doc.data(), static_cast<int>(doc.size()), nullptr, nullptr, XML_PARSE_NONET),
        xmlFreeDoc);
    ASSERT_TRUE(d) << doc;
    for (const std::string& nome : nomes) {
      SCOPED_TRACE(nome + " in " + doc.substr(0, 60));
      const xmlNodePtr esperado = primeiro(xmlDocGetRootElement(d.get()), nome);
      const std::string elemento = ExtrairConteudoTag(doc, nome, true, true);
      if (!esperado) {
        EXPECT_EQ(elemento, "");
        continue;
      }
      // Stops the test here, because the code below takes the element's name apart.
      ASSERT_FALSE(elemento.empty());
      // The extracted element, parsed alone (with the prefix declared), has the same text.
      const std::size_t dois = elemento.find(':');
      // A colon counts as a prefix only if it comes before the name ends; one further on belongs
      // to the text or an attribute. In "<ns3:CodigoErro>" the colon is at 4 and the ">" at 15, so
      // the prefix is the 3 characters from position 1.
      const bool prefixado = dois != std::string::npos && dois < elemento.find_first_of(" >/");
      // The prefix was declared on an ancestor that the extraction leaves behind, so the wrapper
      // declares it again. Its address may be any, as only text is compared, and the wrapper adds
      // no text of its own.
      const std::string sozinho =
          prefixado ? "<r xmlns:" + elemento.substr(1, dois - 1) + "=\"urn:r\">" + elemento + "</r>"
                    : "<r>" + elemento + "</r>";
      std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> s(
          xmlReadMemory(sozinho.data(), static_cast<int>(sozinho.size()), nullptr, nullptr,
                        XML_PARSE_NONET),
          xmlFreeDoc);
      ASSERT_TRUE(s) << sozinho;
      EXPECT_EQ(texto(xmlDocGetRootElement(s.get())), texto(esperado));
    }
  }
}

// Texts cut and pasted from fragments of markup: every answer is a run of the text, and nothing
// reads past its end (the sanitizers of the test build watch that).
TEST(ExtrairConteudoTag, FragmentsOfMarkupStayInsideTheText) {
  const std::string fragmentos[] = {"<", ">",          "/",    ":",         "Numero", "ns:",   "\"",
                                    "'", "<!--",       "-->",  "<![CDATA[", "]]>",    "<?",    "?>",
                                    " ", "NumeroLote", "x=\"", "42",        "<!",     "NUMERO"};
  // The fixed seed makes a failure repeatable with the same standard library; another library may
  // draw other numbers from the distributions below.
  std::mt19937 aleatorio(20230914);
  // Both ends of the range are included, hence the size less 1. A count of 0 gives the empty text.
  std::uniform_int_distribution<std::size_t> qual(0, std::size(fragmentos) - 1), quantos(0, 24);
  for (int i = 0; i < 3000; ++i) {
    std::string texto;
    for (std::size_t n = quantos(aleatorio); n > 0; --n) texto += fragmentos[qual(aleatorio)];
    // The two low bits of modo are the two flags: 1 asks for the tags, 2 allows the prefixed
    // search, 3 does both.
    for (int modo = 0; modo < 4; ++modo) {
      const std::string r = ExtrairConteudoTag(texto, "Numero", modo & 1, modo & 2);
      // An empty answer passes, since the empty text is found at position 0 of any string. On a
      // failure the input is printed and the test ends.
      ASSERT_NE(texto.find(r), std::string::npos) << texto;
    }
  }
}

}  // namespace
