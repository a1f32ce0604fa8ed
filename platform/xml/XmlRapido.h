#pragma once
// The fast paths of the XML the fiscal documents are written in, beside libxml2 (XmlSeguro.h),
// which stays the referee: whatever a fast path does not take, or doubts, goes to libxml2 and
// gets libxml2's verdict and message. Three pieces, each only ever answering what libxml2 would:
//
// - TXmlLeve, the light reader: one pass over the text, no libxml2 tree. It takes only a strict
//   subset of XML, and is sure of every text it takes: the declaration
//   <?xml version="1.0" encoding="UTF-8"?> (or none), elements and attributes with ASCII names and
//   no prefixes, default namespace declarations, double-quoted attribute values, text with the
//   predefined entities and character references, valid UTF-8, one root. A text outside that
//   subset (comments, processing instructions, DOCTYPE, prefixes, CDATA and self-closing tags
//   unless the reading is a wide one, whatever is not well-formed) is refused, and the caller
//   reads it with libxml2.
// - The canonical writer: inclusive C14N 1.0 as libxml2's canonicaliser writes it, over a light
//   reading (TXmlLeve::C14N) or over a libxml2 tree already at hand (C14NArvoreRapida), with one
//   set of escaping rules for both.
// - The quick schema test: an acceptance test against an XSD compiled once from the schema files
//   (content models, attributes, simple types with length, enumeration, white space and pattern
//   facets, xs:ID uniqueness, the simple unique constraints the fiscal schemas use). It only ever
//   says "certainly valid"; anything it does not handle, or any doubt, is "do not know".
//
// The NF-e reader (nfe/model/pcnNFeR.cpp) keeps an element index of its own and does not use the
// light reader: it must find what the layout's text searches find (names in any letter case, the
// first "<tag>" wherever it stands, self-closing tags, prefixes, single quotes) on texts the light
// reader refuses, while the light reader must refuse whatever libxml2 might read differently.
// Each takes texts the other must refuse, so one cannot stand in for the other.

#include <libxml/tree.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TXmlLeve {
 public:
  TXmlLeve() = default;
  // Its names and values may point into its own storage: a copy would read freed memory once
  // the reading it was copied from goes.
  TXmlLeve(const TXmlLeve&) = delete;
  TXmlLeve& operator=(const TXmlLeve&) = delete;

  struct TAtributo {
    std::string_view nome, valor;  // the value with its references replaced
  };
  // A piece of the content of an element: a child element (elemento >= 0) or a text.
  struct TItem {
    int elemento = -1;
    std::string_view texto;
    int proximo = -1;
  };
  struct TElemento {
    std::string_view nome;
    std::string_view ns;     // the default namespace in scope ("" when none)
    bool declaraNs = false;  // carries xmlns="..."
    int primeiroAtributo = 0, nAtributos = 0;
    int pai = -1;
    int primeiroItem = -1, ultimoItem = -1;
    int nFilhos = 0;  // child elements
    bool textoNaoBranco = false;
    // Its content and end tag are, with the reading's replacements (Emenda), its canonical
    // form as they stand in the text: no attributes out of order, no blanks in a tag, no
    // namespace declared below it.
    bool noLugar = true;
    size_t inicio = 0;     // offset of its start tag in the text
    size_t fimInicio = 0;  // offset just past its start tag
    size_t fim = 0;        // offset just past its end tag
  };
  // A piece of the text that the canonical form writes otherwise (a reference to a quote, a
  // '>' in text): `tamanho` bytes at `posicao` become `troca`.
  struct TEmenda {
    size_t posicao = 0;
    size_t tamanho = 0;
    std::string_view troca;
  };

  // Reads the text, which must outlive the reading (names and values point into it); false when
  // it is outside the subset (nothing is kept then). A reading may be reused for the next text.
  // A wide reading (`ampla`) takes more of what libxml2 reads alike: self-closing tags (an empty
  // element), CDATA sections in content (texts of their own, as libxml2 keeps them), a UTF-8
  // byte-order mark and the declaration without an encoding or with blanks before "?>". Where
  // those stand the canonical form is never the text in place (C14NNoLugar refuses the elements
  // around them), and a CDATA section is content the schema test does not decide in
  // element-only content. The readers of values and the schema test read wide; the signer,
  // which writes into the text it read and needs every element's end tag, reads strictly.
  bool Ler(std::string_view texto, bool ampla = false);

  const std::vector<TElemento>& Elementos() const { return elementos_; }
  const std::vector<TAtributo>& Atributos() const { return atributos_; }
  const std::vector<TItem>& Itens() const { return itens_; }
  int Raiz() const { return elementos_.empty() ? -1 : 0; }
  // Whether "/>" stands in a text or an attribute value, the only places a text read can hold it.
  bool TemBarraMaior() const { return barraMaior_; }
  // First element of that name, depth first, -1 when none.
  int Buscar(std::string_view nome) const;
  // Inclusive C14N 1.0 of the subtree at the element, as libxml2's canonicaliser writes it.
  void C14N(int elemento, std::string& saida) const;
  // The same octets without writing them out: the apex's start tag in `inicio`, then `partes`,
  // views into the text read (and into constant replacements), in order. false when the text
  // of the subtree is not its canonical form in place; C14N writes it then.
  bool C14NNoLugar(int elemento, std::string& inicio, std::vector<std::string_view>& partes) const;

  // Makes this the reading of `novo`, which is the text read with `parte`'s text inserted at
  // `posicao`, just before the end tag of element `pai`: names and values are moved onto `novo`
  // (which must outlive the reading) and `parte`'s root becomes the last child of `pai`. When
  // `novo` is the text read grown in place (the same storage), only what stands past `posicao`
  // moves, which is what makes it cheap for a long text. false,
  // with this reading left empty, when `parte` is not a lone element declaring its namespace or
  // holds replaced references.
  bool Inserir(int pai, size_t posicao, const TXmlLeve& parte, std::string_view novo);

 private:
  void Esvaziar();  // the reading of no text
  // Inserir's steps: the views and offsets past `posicao` moved `n` bytes on in the same text
  // (grown in place), or all of them onto another text; then the part grafted in.
  void MoverDepoisDe(int pai, size_t posicao, size_t n);
  void MoverPara(size_t posicao, size_t n, std::string_view novo);
  void Enxertar(int pai, size_t posicao, const TXmlLeve& parte);
  void Canonico(int elemento, bool apice, std::string& saida) const;
  void InicioCanonico(const TElemento& e, bool apice, std::string& saida) const;

  std::string_view texto_;  // the text read
  std::vector<TElemento> elementos_;
  std::vector<TAtributo> atributos_;
  std::vector<TItem> itens_;
  std::vector<TEmenda> emendas_;           // in the order of the text
  std::deque<std::string> decodificados_;  // texts whose references were replaced
  bool barraMaior_ = false;
  bool emOrdem_ = false;  // elements, attributes, texts and emendas in the text's order
};

// Inclusive C14N 1.0 without comments of the subtree at the element `apice` of a libxml2 tree,
// with the subtree at `excluir` left out (none when null), written directly: the same octets as
// libxml2's canonicaliser, without its per-element namespace lists. false for what it does not
// handle (entity references, a namespace name libxml2's canonicaliser refuses anywhere in the
// document), and the caller asks libxml2.
bool C14NArvoreRapida(xmlNodePtr apice, xmlNodePtr excluir, std::string& saida);

// The quick schema test.
class TSchemaCompilado;

// Compiles the schema file with its includes and imports; null when it uses a construct the
// compiler does not handle (then every document goes to libxml2).
std::shared_ptr<const TSchemaCompilado> CompilarSchema(const std::string& arquivo,
                                                       std::string* motivo = nullptr);

// true when the document is certainly valid against the schema; false means "do not know". With
// `onde`, a false names the element (path from the root) at which the test gave up.
bool DocumentoCertamenteValido(const TSchemaCompilado& schema, xmlDocPtr doc,
                               std::string* onde = nullptr);
// The same over the light reading of a text.
bool DocumentoCertamenteValido(const TSchemaCompilado& schema, const TXmlLeve& doc,
                               std::string* onde = nullptr);

// The schema's target namespace ("" when it has none).
const std::string& NamespaceDoSchemaCompilado(const TSchemaCompilado& schema);

// The pattern facet on its own (tests): 1 matches, 0 does not, -1 pattern not handled or no
// verdict for this value.
int CasarPadraoXsd(const std::string& padrao, const std::string& valor);
