#include "platform/xml/XmlRapido.h"

#include <gtest/gtest.h>

#include <random>
#include <type_traits>

#include "platform/xml/XmlSeguro.h"

namespace {

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// What the light reading takes, libxml2 takes too, and both give the same canonical form.
// Its views point into its own storage: it cannot be copied.
static_assert(!std::is_copy_constructible_v<TXmlLeve> && !std::is_copy_assignable_v<TXmlLeve>);

TEST(XmlLeve, TakesPlainDocumentsWithLibxml2sCanonicalForm) {
  struct Row {
    const char* name;
    std::string xml;
  } rows[] = {
      {"declaration, default namespace inherited by the apex",
       kDecl +
           "<NFe xmlns=\"urn:nfe\"><infNFe versao=\"4.00\" Id=\"NFe1\"><a>1</a></infNFe></NFe>"},
      {"no declaration", "<a><b>x</b></a>"},
      {"attributes sorted, references replaced and escaped again",
       "<a z=\"1\" b=\"x &amp; &lt; &gt; &quot; &apos; &#9;&#xA;\" m=\"\xc3\xa7\">t&#233;xto &lt; "
       "&gt; &amp;&#13;</a>"},
      {"namespace undeclared and declared again",
       "<a xmlns=\"urn:a\"><b xmlns=\"\"><c xmlns=\"urn:c\"><d xmlns=\"urn:c\">1</d></c></b></a>"},
      {"blanks between elements and around the root", kDecl + "\n<a>\n\t<b> </b>\n</a>\n"},
      {"multi-byte characters", "<a>\xe2\x82\xac \xf0\x9f\x98\x80 \xc3\xbf</a>"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TXmlLeve leve;
    ASSERT_TRUE(leve.Ler(row.xml));
    TXmlDocPtr doc = LerXmlSeguro(row.xml);
    ASSERT_TRUE(doc);
    const bool temInf = leve.Buscar("infNFe") >= 0;
    std::string a, b;
    leve.C14N(temInf ? leve.Buscar("infNFe") : leve.Raiz(), a);
    xmlNodePtr raiz = xmlDocGetRootElement(doc.get());
    ASSERT_TRUE(C14N(doc.get(), temInf ? BuscarElemento(raiz, "infNFe") : raiz, nullptr, b));
    EXPECT_EQ(a, b);
  }
}

// The common bytes of a text or a value are passed over sixteen at a time: a byte that ends such
// a run, at each place of two runs' length, gives libxml2's canonical form all the same.
TEST(XmlLeve, ARunOfCommonBytesEndsWhereItsFirstOtherByteIs) {
  const std::string escritos[] = {"&amp;",    "&lt;", ">",      "]",  "]]>", " ", "\t", "\n",
                                  "\xc3\xa9", "\x7f", "&quot;", "\"", "'",   "!", "~"};
  for (const std::string& b : escritos)
    for (size_t k = 0; k <= 40; ++k) {
      SCOPED_TRACE("byte " + b + " at " + std::to_string(k));
      std::string corrida(40, 'x');
      corrida.insert(k, b);
      for (const bool noValor : {false, true}) {
        if (noValor && b == "\"") continue;  // it would end the value
        const std::string xml = noValor ? "<a v=\"" + corrida + "\"><b>1</b></a>"
                                        : "<a v=\"1\"><b>" + corrida + "</b></a>";
        TXmlLeve leve;
        TXmlDocPtr doc = LerXmlSeguro(xml);
        if (!leve.Ler(xml)) continue;  // left to libxml2 (a line break in a value, say)
        ASSERT_TRUE(doc);
        std::string a, c;
        leve.C14N(leve.Raiz(), a);
        ASSERT_TRUE(C14N(doc.get(), xmlDocGetRootElement(doc.get()), nullptr, c));
        EXPECT_EQ(a, c);
      }
    }
}

// The canonical form in place: the pieces of the text are libxml2's octets wherever the text
// already stands in canonical form below the apex (with references written otherwise taken as
// pieces of their own), and nothing is answered where it does not.
TEST(XmlLeve, CanonicalFormInPlaceIsLibxml2s) {
  struct Row {
    const char* name;
    std::string xml;
    bool noLugar;
  } rows[] = {
      {"the writer's invoice: apex attributes in any order, namespace inherited",
       "<NFe xmlns=\"urn:nfe\"><infNFe versao=\"4.00\" Id=\"NFe1\"><det nItem=\"1\"><a>1</a>"
       "</det></infNFe></NFe>",
       true},
      {"references the canonical form writes as characters, a '>' it escapes",
       "<r><a><b>&quot;x&quot; &apos;y&#39; &#65; &amp; &lt; &gt; a>b</b></a></r>", true},
      {"blanks and line breaks between elements", "<r><a>\n\t<b> </b>\n</a></r>", true},
      {"attributes below the apex out of order", "<r><a><b y=\"1\" x=\"2\">t</b></a></r>", false},
      {"two blanks in a tag below the apex", "<r><a><b  x=\"1\">t</b></a></r>", false},
      {"a blank before a tag's end", "<r><a><b x=\"1\" >t</b></a></r>", false},
      {"a reference in an attribute below the apex", "<r><a><b x=\"&amp;\">t</b></a></r>", false},
      {"a namespace declared below the apex", "<r><a><b xmlns=\"urn:b\">t</b></a></r>", false},
      {"a reference to a character beyond ASCII", "<r><a>&#233;</a></r>", false},
  };
  std::string inicio;
  std::vector<std::string_view> partes;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TXmlLeve leve;
    ASSERT_TRUE(leve.Ler(row.xml));
    TXmlDocPtr doc = LerXmlSeguro(row.xml);
    ASSERT_TRUE(doc);
    // the root's child: the apex that is not the document element, as infNFe is
    xmlNodePtr apice = xmlFirstElementChild(xmlDocGetRootElement(doc.get()));
    std::string esperado;
    ASSERT_TRUE(C14N(doc.get(), apice, nullptr, esperado));
    ASSERT_EQ(leve.C14NNoLugar(1, inicio, partes), row.noLugar);
    if (!row.noLugar) continue;
    for (std::string_view p : partes) inicio.append(p);
    EXPECT_EQ(inicio, esperado);
  }
}

// Outside the subset, or not well-formed: refused, so that libxml2 reads it and gives the error.
TEST(XmlLeve, RefusesWhatItDoesNotTake) {
  std::string fundo;
  for (int k = 0; k < 300; ++k) fundo += "<a>";
  for (int k = 0; k < 300; ++k) fundo += "</a>";
  struct Row {
    const char* name;
    std::string xml;
  } rows[] = {
      {"other declaration", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>"},
      {"DOCTYPE", "<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>"},
      {"undeclared entity", "<a>&x;</a>"},
      {"comment", "<a><!-- c --></a>"},
      {"CDATA section", "<a><![CDATA[x]]></a>"},
      {"processing instruction", "<a><?p x?></a>"},
      {"self-closing tag", "<a><b/></a>"},
      {"prefixed name", "<a xmlns:p=\"urn:p\"><p:b>1</p:b></a>"},
      {"end tag of another element", "<a><b>1</a></b>"},
      {"root not closed", "<a><b>1</b>"},
      {"two roots", "<a></a><b></b>"},
      {"text after the root", "<a></a>x"},
      {"repeated attribute", "<a x=\"1\" x=\"2\"></a>"},
      {"two namespace declarations", "<a xmlns=\"urn:a\" xmlns=\"urn:b\"></a>"},
      {"reference in a namespace name", "<a xmlns=\"urn:&amp;\"></a>"},
      {"xml namespace as the default", "<a xmlns=\"http://www.w3.org/XML/1998/namespace\"></a>"},
      {"nested past libxml2's depth", fundo},
      {"single quotes", "<a x='1'></a>"},
      {"blank before the equals sign", "<a x =\"1\"></a>"},
      {"attributes not separated", "<a x=\"1\"y=\"2\"></a>"},
      {"less-than in an attribute", "<a x=\"<\"></a>"},
      {"line break in an attribute (normalised by the parser)", "<a x=\"1\n2\"></a>"},
      {"carriage return in text (normalised by the parser)", "<a>1\r\n2</a>"},
      {"control character", "<a>\x01</a>"},
      {"reference to a character XML forbids", "<a>&#0;</a>"},
      {"]]> in text", "<a>]]></a>"},
      {"invalid UTF-8", "<a>\xc3</a>"},
      {"overlong UTF-8", "<a>\xc0\xaf</a>"},
      {"overlong three-byte UTF-8 of a letter", "<a>\xe0\x81\x81</a>"},
      {"overlong four-byte UTF-8 of a letter", "<a>\xf0\x80\x81\x81</a>"},
      {"surrogate in UTF-8", "<a>\xed\xa0\x80</a>"},
      {"non-character U+FFFE", "<a>\xef\xbf\xbe</a>"},
      {"name starting with a digit", "<1a></1a>"},
      {"blank before the declaration", " " + kDecl + "<a></a>"},
      {"relative default namespace", "<a xmlns=\"urnnfe\"></a>"},
      {"default namespace without a scheme", "<a xmlns=\"http//www.portalfiscal.inf.br/nfe\"></a>"},
      {"default namespace that is no URI", "<a xmlns=\"a b\"></a>"},
      {"relative namespace below the root", "<a xmlns=\"urn:a\"><b xmlns=\"b\"></b></a>"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TXmlLeve leve;
    EXPECT_FALSE(leve.Ler(row.xml));
    EXPECT_EQ(leve.Raiz(), -1);
  }
}

// A wide reading also takes empty elements written as one tag, CDATA sections, the byte-order
// mark and the declaration's other plain forms, with libxml2's canonical form; the canonical form
// in place is refused wherever one of those lies below the apex. What neither subset holds stays
// refused.
TEST(XmlLeve, WideReadingTakesSelfClosingTagsAndPlainDeclarations) {
  struct Row {
    const char* name;
    std::string xml;
    bool ampla;  // the wide reading takes it
  } rows[] = {
      {"self-closing tags, with and without attributes and blanks",
       "<r><a><b/><c x=\"1\"/><d y=\"2\" /></a><e>1</e></r>", true},
      {"a self-closing root", "<r x=\"1\"/>", true},
      {"a self-closing root and blanks after it", "<r/>\n", true},
      {"declaration without an encoding", "<?xml version=\"1.0\"?><r><a/></r>", true},
      {"declaration with a blank before its end",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><r></r>", true},
      {"declaration with the encoding in small letters",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?><r></r>", true},
      {"declaration of another version", "<?xml version=\"1.1\"?><r></r>", false},
      {"declaration of another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>",
       false},
      {"declaration standalone", "<?xml version=\"1.0\" standalone=\"yes\"?><r/>", false},
      {"declaration in single quotes", "<?xml version='1.0'?><r/>", false},
      {"a blank between the slash and the end", "<r><a/ ></r>", false},
      {"two self-closing roots", "<r/><s/>", false},
      {"text after a self-closing root", "<r/>x", false},
      {"a slash in place of an attribute", "<r><a / x=\"1\"></a></r>", false},
      {"CDATA sections beside text",
       "<r><a>x<![CDATA[<b> & \xc3\xa7]]>y</a><c><![CDATA[]]></c></r>", true},
      {"a byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?><r/>", true},
      {"a byte-order mark, no declaration", "\xEF\xBB\xBF<r></r>", true},
      {"CDATA outside the root", "<![CDATA[x]]><r></r>", false},
      {"CDATA not closed", "<r><![CDATA[x</r>", false},
      {"CDATA with a carriage return", "<r><![CDATA[x\r\ny]]></r>", false},
      {"CDATA with invalid UTF-8", "<r><![CDATA[\xc3]]></r>", false},
  };
  std::string inicio;
  std::vector<std::string_view> partes;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TXmlLeve leve;
    ASSERT_EQ(leve.Ler(row.xml, true), row.ampla);
    if (!row.ampla) continue;
    TXmlLeve estrita;
    EXPECT_FALSE(estrita.Ler(row.xml));
    TXmlDocPtr doc = LerXmlSeguro(row.xml);
    ASSERT_TRUE(doc);
    xmlNodePtr raiz = xmlDocGetRootElement(doc.get());
    std::string esperado, obtido;
    ASSERT_TRUE(C14N(doc.get(), raiz, nullptr, esperado));
    leve.C14N(leve.Raiz(), obtido);
    EXPECT_EQ(obtido, esperado);
    const bool vazias =
        row.xml.find("/>") != std::string::npos || row.xml.find("CDATA") != std::string::npos;
    EXPECT_EQ(leve.C14NNoLugar(leve.Raiz(), inicio, partes), !vazias);
  }
  // beside the empty elements, a subtree without one still gives its canonical form in place
  TXmlLeve leve;
  ASSERT_TRUE(leve.Ler("<r><a><b/></a><e>1</e></r>", true));
  ASSERT_EQ(leve.Elementos()[3].nome, "e");
  ASSERT_TRUE(leve.C14NNoLugar(3, inicio, partes));
  for (std::string_view p : partes) inicio.append(p);
  EXPECT_EQ(inicio, "<e>1</e>");
}

// Random edits of a plain document: whatever the light reading still takes, libxml2 parses, to
// the same canonical form.
TEST(XmlLeve, EditedDocumentsItTakesAreOnesLibxml2Takes) {
  const std::string base = kDecl +
                           "<NFe xmlns=\"urn:nfe\"><infNFe versao=\"4.00\" Id=\"NFe1\"><a b=\"x "
                           "&amp; y\">t&#233;xto &lt; "
                           "&gt; \xc3\xa7</a><c xmlns=\"\"><d>1</d></c><e xmlns=\"urn:x\" z=\"1\" "
                           "a=\"2\">v</e>\n</infNFe></NFe>";
  const char* pecas[] = {"<",
                         ">",
                         "/",
                         "\"",
                         "'",
                         "&",
                         ";",
                         "=",
                         " ",
                         "\t",
                         "\n",
                         "\r",
                         "]]>",
                         "&#0;",
                         "&#x41;",
                         "&amp;",
                         "&foo;",
                         "<!-- -->",
                         "<![CDATA[x]]>",
                         "<?pi?>",
                         "xmlns=\"\"",
                         "a:b",
                         "\xc3",
                         "\xff",
                         "\xed\xa0\x80",
                         "\x01",
                         "<x>",
                         "</x>",
                         "</a>",
                         "<a>",
                         "b=\"1\"",
                         "1",
                         "-",
                         "."};
  std::mt19937 rng(7);
  int tomados = 0;
  for (int it = 0; it < 20000; ++it) {
    std::string s = base;
    for (int j = 0, k = 1 + static_cast<int>(rng() % 3); j < k; ++j) {
      size_t p = rng() % (s.size() + 1);
      std::string peca = pecas[rng() % (sizeof pecas / sizeof *pecas)];
      switch (rng() % 3) {
        case 0:
          s.insert(p, peca);
          break;
        case 1:
          if (p < s.size()) s.erase(p, 1 + rng() % 3);
          break;
        default:
          if (p < s.size()) s.replace(p, 1, peca);
          break;
      }
    }
    TXmlLeve leve;
    if (!leve.Ler(s)) continue;
    ++tomados;
    TXmlDocPtr doc = LerXmlSeguro(s);
    ASSERT_TRUE(doc) << s;
    std::string a, b;
    leve.C14N(leve.Raiz(), a);
    ASSERT_TRUE(C14N(doc.get(), xmlDocGetRootElement(doc.get()), nullptr, b));
    ASSERT_EQ(a, b) << s;
  }
  EXPECT_GT(tomados, 100);
}

// "/>" can stand only in a text or an attribute value of a text read, and the reading says so.
TEST(XmlLeve, TellsWhetherATextOrAValueHoldsSlashGreaterThan) {
  struct Row {
    const char* name;
    std::string xml;
    bool barraMaior;
  } rows[] = {
      {"none", "<a x=\"1/2\"><b>x/y &gt; z</b></a>", false},
      {"in a text", "<a><b>x/>y</b></a>", true},
      {"in an attribute value", "<a><b x=\"1/>2\">t</b></a>", true},
      {"a '>' in a value after something else", "<a x=\"/ >\">t</a>", false},
      {"a reference after the slash", "<a>/&gt;</a>", false},
      {"a slash at a text's end", "<a><b>x/</b></a>", false},
  };
  TXmlLeve leve;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(leve.Ler(row.xml));
    EXPECT_EQ(leve.TemBarraMaior(), row.barraMaior);
  }
  // a refused text is the reading of no text
  EXPECT_FALSE(leve.Ler("<a>x/></a"));
  EXPECT_FALSE(leve.TemBarraMaior());
}

// The reading of a text with an element inserted before an end tag, made from the reading of the
// text and that of the element, is the reading of the whole text: whether the whole text is
// another one or the text read grown in place (only what follows the insertion moves then).
TEST(XmlLeve, InsertedElementGivesTheReadingOfTheWholeText) {
  const std::string antes = kDecl +
                            "<q><r xmlns=\"urn:r\"><a x=\"1\">t &amp; u &gt; v></a><b>\n</b> "
                            "</r><z k=\"&quot;\" j=\"2\">w &gt; &lt;</z> <y>1</y></q>";
  const std::string parte = "<s xmlns=\"urn:s\" Id=\"S\"><t>2></t><u a=\"b\"></u></s>";
  const size_t pos = antes.find("</r>");
  std::string depois = antes;
  depois.insert(pos, parte);
  for (const bool noLugar : {false, true}) {
    SCOPED_TRACE(noLugar ? "grown in place" : "another text");
    std::string crescido;
    crescido.reserve(depois.size());
    crescido = antes;
    const std::string& textoAntes = noLugar ? crescido : antes;
    TXmlLeve leve, outra, direta;
    ASSERT_TRUE(leve.Ler(textoAntes));
    ASSERT_TRUE(outra.Ler(parte));
    if (noLugar) {
      const char* antigo = crescido.data();
      crescido.insert(pos, parte);
      ASSERT_EQ(crescido.data(), antigo);
    }
    const std::string& textoDepois = noLugar ? crescido : depois;
    ASSERT_TRUE(leve.Inserir(leve.Buscar("r"), pos, outra, textoDepois));
    ASSERT_TRUE(direta.Ler(textoDepois));
    std::string a, b;
    leve.C14N(leve.Raiz(), a);
    direta.C14N(direta.Raiz(), b);
    EXPECT_EQ(a, b);
    ASSERT_EQ(leve.Elementos().size(), direta.Elementos().size());
    for (const char* nome : {"q", "r", "a", "b", "s", "t", "u", "z", "y"}) {
      SCOPED_TRACE(nome);
      const auto& x = leve.Elementos()[leve.Buscar(nome)];
      const auto& y = direta.Elementos()[direta.Buscar(nome)];
      EXPECT_EQ(x.ns, y.ns);
      EXPECT_EQ(x.nFilhos, y.nFilhos);
      EXPECT_EQ(x.textoNaoBranco, y.textoNaoBranco);
      EXPECT_EQ(x.inicio, y.inicio);
      EXPECT_EQ(x.fimInicio, y.fimInicio);
      EXPECT_EQ(x.fim, y.fim);
      EXPECT_EQ(x.noLugar, y.noLugar);
      // the canonical form in place, emendas included, is the direct reading's
      std::string ia, ib;
      std::vector<std::string_view> pa, pb;
      ASSERT_EQ(leve.C14NNoLugar(leve.Buscar(nome), ia, pa),
                direta.C14NNoLugar(direta.Buscar(nome), ib, pb));
      for (std::string_view p : pa) ia.append(p);
      for (std::string_view p : pb) ib.append(p);
      EXPECT_EQ(ia, ib);
      ASSERT_EQ(x.pai < 0, y.pai < 0);
      if (x.pai >= 0) {
        EXPECT_EQ(leve.Elementos()[x.pai].nome, direta.Elementos()[y.pai].nome);
      }
      // names point into the new text
      EXPECT_TRUE(x.nome.data() >= textoDepois.data() &&
                  x.nome.data() < textoDepois.data() + textoDepois.size());
      EXPECT_EQ(x.nome.data() - textoDepois.data(), y.nome.data() - textoDepois.data());
      ASSERT_EQ(x.nAtributos, y.nAtributos);
      for (int k = 0; k < x.nAtributos; ++k) {
        EXPECT_EQ(leve.Atributos()[x.primeiroAtributo + k].nome,
                  direta.Atributos()[y.primeiroAtributo + k].nome);
        EXPECT_EQ(leve.Atributos()[x.primeiroAtributo + k].valor,
                  direta.Atributos()[y.primeiroAtributo + k].valor);
      }
    }
  }
  TXmlLeve leve, semNs;
  ASSERT_TRUE(semNs.Ler("<s><t>2</t></s>"));
  ASSERT_TRUE(leve.Ler(antes));
  EXPECT_FALSE(leve.Inserir(leve.Buscar("r"), pos, semNs, depois));
  EXPECT_EQ(leve.Raiz(), -1);
}

}  // namespace
