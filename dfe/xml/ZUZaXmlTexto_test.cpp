/*
 * Compares TZUZaXmlNoTexto with the libxml2 object model, byte for byte. Each case is described
 * once as an Elemento, built by both routes and checked in Conferir, so no expected XML is written
 * here. The cases go from single contents, through attributes, namespaces and names, to random
 * trees. A new case needs only its input, as the object model supplies the answer.
 */
#include "dfe/xml/ZUZaXmlTexto.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "dfe/xml/ZUZaXmlDocument.h"
#include "dfe/xml/testsupport/XmlTextoDiferencial.h"

namespace {

using xml_texto::Elemento;
using xml_texto::PeloModelo;
using xml_texto::PeloTexto;

// libxml2, through the object model, is the referee: the text node writes what it writes.
void Conferir(const Elemento& e) {
  std::string modelo, texto;
  try {
    modelo = PeloModelo(e);
  } catch (const EZUZaXmlException& x) {
    // An error becomes text too, so both sides must fail on the same inputs and with the same
    // message; if only one raises, the strings differ.
    modelo = std::string("erro: ") + x.what();
  }
  try {
    texto = PeloTexto(e);
  } catch (const EZUZaXmlException& x) {
    texto = std::string("erro: ") + x.what();
  }
  EXPECT_EQ(texto, modelo);
}

TEST(TZUZaXmlNoTexto, ContentIsWrittenAsTheObjectModelWritesIt) {
  // The contents cover both ways through TextoXmlComoGravado: "&amp;" or "&#39;" is decoded
  // locally, while "&nbsp;", "&#X41;" or a bare "&" makes it fall back on libxml2.
  const std::pair<const char*, std::string> casos[] = {
      {"plain", "Servicos de informatica"},
      {"empty", ""},
      {"the five entities", "&amp;&lt;&gt;&quot;&apos;"},
      {"apostrophe as a reference", "D&#39;Avila"},
      {"carriage return", "a&#13;b\rc"},
      {"line feed and tab", "a&#10;b&#9;c\n"},
      {"hexadecimal reference", "&#x41;&#xe7;&#xE7;&#x1F600;"},
      {"upper-case X", "&#X41;"},
      {"reference to NUL", "a&#0;b"},
      {"reference outside XML", "a&#1;b&#xFFFE;c&#xD800;"},
      {"reference beyond Unicode", "&#x110000;&#99999999999;"},
      {"unterminated reference", "a&#65"},
      {"another entity", "a&nbsp;b&copy;"},
      {"bare ampersand", "Pecas & Servicos"},
      {"ampersand at the end", "a&"},
      {"empty entity", "a&;b"},
      {"unterminated entity", "a&amp"},
      {"markup characters", "<b>negrito</b> > <"},
      {"accents", "Serviços de instalação"},
      {"broken UTF-8",
       "a\xC3"
       "b\xFF"},
      {"a CDATA section", "<![CDATA[a<b&c]]>"},
      {"CDATA holding its end", "<![CDATA[a]]>b]]]>c]]>"},
      {"empty CDATA", "<![CDATA[]]>"},
      {"CDATA end in text", "a]]>b"},
      {"NUL ends the text", std::string("a&amp;\0b", 8)},
      {"NUL in a CDATA section", std::string("<![CDATA[a\0b]]>", 16)},
  };
  for (const auto& [nome, conteudo] : casos) {
    // Names the case in a failure, since Conferir reports the same line for all of them.
    SCOPED_TRACE(nome);
    Elemento e("x");
    e.conteudo = conteudo;
    Conferir(e);
    // the same content beside attributes and a namespace, inside a parent
    Elemento pai("pai");
    pai.namespaces = {{"http://www.sped.fazenda.gov.br/nfse", ""}};
    pai.atributos = {{"versao", "1.01"}};
    // The same string now serves as an attribute value, which is plain text and not decoded:
    // "&amp;" stays "&amp;" as content but is written "&amp;amp;" here.
    e.atributos = {{"Id", conteudo}};
    // The empty sibling checks that an element without content gets a start and an end tag. The
    // list takes a copy of e, so its attribute has to be set before this.
    pai.filhos = {e, Elemento("vazio")};
    Conferir(pai);
  }
}

TEST(TZUZaXmlNoTexto, AttributesNamespacesAndNamesAsTheObjectModelWritesThem) {
  // Each Elemento gives its name, then its namespaces as address and prefix, then its attributes
  // in the order they are set. The cases that must raise, such as a blank name or a prefix
  // declared twice, are compared by message.
  const std::pair<const char*, Elemento> casos[] = {
      {"attribute escapes", Elemento{"x", {}, {{"a", "<&>\"'\t\n\r"}}}},
      {"attribute with accents", Elemento{"x", {}, {{"a", "instalação"}}}},
      {"attribute with broken UTF-8", Elemento{"x", {}, {{"a", "a\xC3(b\xFF"}}}},
      {"attribute replaced in its place", Elemento{"x", {}, {{"a", "1"}, {"b", "2"}, {"a", "3"}}}},
      {"prefixed names", Elemento{"p:DPS", {{"urn:x", "p"}}, {{"p:versao", "1.00"}}}},
      {"default and prefixed namespaces", Elemento{"x", {{"urn:a", ""}, {"urn:b", "b"}}}},
      {"address with a quote", Elemento{"x", {{"urn:\"a", ""}}}},
      {"address with both quotes", Elemento{"x", {{"urn:\"a'b", ""}}}},
      {"blank prefix is the default", Elemento{"x", {{"urn:a", "  "}}}},
      {"prefix declared twice", Elemento{"x", {{"urn:a", "p"}, {"urn:b", "p"}}}},
      {"default declared twice", Elemento{"x", {{"urn:a", ""}, {"urn:b", ""}}}},
      {"the xml prefix", Elemento{"x", {{"http://www.w3.org/XML/1998/namespace", "xml"}}}},
      {"empty namespace", Elemento{"x", {{"  ", ""}}}},
      {"empty attribute name", Elemento{"x", {}, {{" ", "v"}}}},
      {"empty element name", Elemento{" "}},
      {"NUL in names and values", Elemento{std::string("x\0y", 3),
                                           {{std::string("urn:a\0b", 7), std::string("p\0q", 3)}},
                                           {{std::string("a\0b", 3), std::string("1\0"
                                                                                 "2",
                                                                                 3)},
                                            {"a", "3"}}}},
  };
  for (const auto& [nome, e] : casos) {
    SCOPED_TRACE(nome);
    Conferir(e);
  }
  // content set after a child replaces it, in both
  Elemento e("x");
  e.filhos = {Elemento("filho")};
  // Set once the child is in place, so the text must be all that remains in the element.
  e.conteudoDepois = "texto";
  Conferir(e);
}

// Trees made at random from the pieces above: every byte as the object model writes it.
TEST(TZUZaXmlNoTexto, RandomTreesAsTheObjectModelWritesThem) {
  // The fixed seed makes the generator give the same numbers at each run. The trees share one
  // generator, so tree k depends on the ones before it, and reproducing it means running the loop
  // from 0.
  std::mt19937 aleatorio(20261219);
  for (int k = 0; k < 300; ++k) {
    SCOPED_TRACE(k);
    Conferir(xml_texto::Aleatorio(aleatorio, 3));
  }
}

}  // namespace
