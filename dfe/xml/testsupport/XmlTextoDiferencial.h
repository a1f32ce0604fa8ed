#pragma once
// One element tree made both ways, for the differential tests and the fuzz target of the text
// node: through the object model (written by libxml2, the referee) and through TZUZaXmlNoTexto,
// each written as a writer's document (no declaration, no self-closing tags). The object model's
// own writing of such a document is held to libxml2's the same way.

#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "dfe/xml/ZUZaXmlDocument.h"
#include "dfe/xml/ZUZaXmlTexto.h"

namespace xml_texto {

struct Elemento {
  using Pares = std::vector<std::pair<std::string, std::string>>;
  explicit Elemento(std::string n, Pares ns = {}, Pares at = {})
      : nome(std::move(n)), namespaces(std::move(ns)), atributos(std::move(at)) {}
  std::string nome;
  std::vector<std::pair<std::string, std::string>> namespaces;  // address, prefix
  std::vector<std::pair<std::string, std::string>> atributos;
  std::optional<std::string> conteudo;  // set before the children
  std::vector<Elemento> filhos;
  std::optional<std::string> conteudoDepois;  // set after them
};

inline std::unique_ptr<TZUZaXmlNode> NoDoModelo(TZUZaXmlDocument& d, const Elemento& e) {
  auto n = d.CreateElement(e.nome);
  for (const auto& [href, prefixo] : e.namespaces) n->SetNamespace(href, prefixo);
  for (const auto& [nome, valor] : e.atributos) n->SetAttribute(nome, valor);
  if (e.conteudo) n->SetContent(*e.conteudo);
  for (const Elemento& f : e.filhos) n->AppendChild(NoDoModelo(d, f));
  if (e.conteudoDepois) n->SetContent(*e.conteudoDepois);
  return n;
}

inline std::unique_ptr<TZUZaXmlNoTexto> NoDeTexto(const Elemento& e) {
  auto n = std::make_unique<TZUZaXmlNoTexto>(e.nome);
  for (const auto& [href, prefixo] : e.namespaces) n->SetNamespace(href, prefixo);
  for (const auto& [nome, valor] : e.atributos) n->SetAttribute(nome, valor);
  if (e.conteudo) n->SetContent(*e.conteudo);
  for (const Elemento& f : e.filhos) n->AppendChild(NoDeTexto(f));
  if (e.conteudoDepois) n->SetContent(*e.conteudoDepois);
  return n;
}

inline std::string PeloModelo(const Elemento& e) {
  TZUZaXmlDocument d;
  d.SaveOptions = XML_SAVE_NO_DECL | XML_SAVE_NO_EMPTY;
  d.SetRoot(NoDoModelo(d, e));
  return d.XmlPelaLibXml2();
}

// The object model's own writing of the tree, against libxml2's.
inline std::pair<std::string, std::string> PeloModeloDosDoisModos(const Elemento& e) {
  TZUZaXmlDocument d;
  d.SaveOptions = XML_SAVE_NO_DECL | XML_SAVE_NO_EMPTY;
  d.SetRoot(NoDoModelo(d, e));
  return {d.Xml(), d.XmlPelaLibXml2()};
}

inline std::string PeloTexto(const Elemento& e) { return NoDeTexto(e)->Xml() + "\n"; }

// Pieces of what writers put in a field: entities, references good and bad, markup, CDATA,
// accents, broken UTF-8.
inline const std::vector<std::string>& Pedacos() {
  static const std::vector<std::string> p = {"a",         "Servicos",
                                             " ",         "&amp;",
                                             "&lt;",      "&gt;",
                                             "&quot;",    "&apos;",
                                             "&#39;",     "&#13;",
                                             "&#x41;",    "&#X41;",
                                             "&#0;",      "&#1;",
                                             "&#xFFFE;",  "&nbsp;",
                                             "&",         ";",
                                             "#",         "<",
                                             ">",         "\"",
                                             "'",         "\r",
                                             "\n",        "\t",
                                             "ç",         "\xC3",
                                             "\xFF",      "]]>",
                                             "<![CDATA[", "]]",
                                             "&#x1F600;", "&#99999999999;",
                                             "1.01",      "-"};
  return p;
}

template <class G>
std::string TextoAleatorio(G& g, std::size_t maximo = 6) {
  std::string s;
  const std::size_t n = std::uniform_int_distribution<std::size_t>(0, maximo)(g);
  for (std::size_t i = 0; i < n; ++i)
    s += Pedacos()[std::uniform_int_distribution<std::size_t>(0, Pedacos().size() - 1)(g)];
  if (n > 0 && std::uniform_int_distribution<int>(0, 5)(g) == 0) s = "<![CDATA[" + s + "]]>";
  return s;
}

template <class G>
Elemento Aleatorio(G& g, int profundidade) {
  static const char* const kNomes[] = {"DPS", "infDPS", "p:x", "vServ", "a"};
  auto ate = [&g](int n) { return std::uniform_int_distribution<int>(0, n)(g); };
  Elemento e(kNomes[ate(4)]);
  if (ate(4) == 0) e.namespaces.push_back({ate(1) ? "urn:a" : "urn:\"b", ate(1) ? "" : "p"});
  for (int i = ate(2); i > 0; --i)
    e.atributos.push_back({ate(1) ? "Id" : "versao", TextoAleatorio(g)});
  if (ate(2) == 0) e.conteudo = TextoAleatorio(g);
  if (profundidade > 0)
    for (int i = ate(3); i > 0; --i) e.filhos.push_back(Aleatorio(g, profundidade - 1));
  if (ate(6) == 0) e.conteudoDepois = TextoAleatorio(g);
  return e;
}

}  // namespace xml_texto
