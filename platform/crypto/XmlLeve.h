#pragma once
// A light reading of the plain XML the fiscal documents are written in, for the signing and
// validation path: one pass over the text, no libxml2 tree. It takes only a strict subset of
// XML, and is sure of every text it takes: the declaration
// <?xml version="1.0" encoding="UTF-8"?> (or none), elements and attributes with ASCII names and
// no prefixes, default namespace declarations, double-quoted attribute values, text with the
// predefined entities and character references, valid UTF-8, one root. A text outside that
// subset (comments, CDATA, processing instructions, DOCTYPE, prefixes, self-closing tags,
// whatever is not well-formed) is refused, and the caller reads it with libxml2 as before, which
// gives the errors.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

class TXmlLeve {
 public:
  TXmlLeve() = default;
  // Its names and values may point into its own storage: a copy would read freed memory once
  // the original goes.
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
    size_t inicio = 0;  // offset of its start tag in the text
  };

  // Reads the text, which must outlive the reading (names and values point into it); false when
  // it is outside the subset (nothing is kept then). A reading may be reused for the next text.
  bool Ler(std::string_view texto);

  const std::vector<TElemento>& Elementos() const { return elementos_; }
  const std::vector<TAtributo>& Atributos() const { return atributos_; }
  const std::vector<TItem>& Itens() const { return itens_; }
  int Raiz() const { return elementos_.empty() ? -1 : 0; }
  // First element of that name, depth first, -1 when none.
  int Buscar(std::string_view nome) const;
  // Inclusive C14N 1.0 of the subtree at the element, as libxml2's canonicaliser writes it.
  void C14N(int elemento, std::string& saida) const;

  // Makes this the reading of `novo`, which is the text read with `parte`'s text inserted at
  // `posicao`, just before the end tag of element `pai`: names and values are moved onto `novo`
  // (which must outlive the reading) and `parte`'s root becomes the last child of `pai`. false,
  // with this reading left empty, when `parte` is not a lone element declaring its namespace or
  // holds replaced references.
  bool Inserir(int pai, size_t posicao, const TXmlLeve& parte, std::string_view novo);

 private:
  void Esvaziar();  // the reading of no text
  void Canonico(int elemento, bool apice, std::string& saida) const;

  std::string_view texto_;  // the text read
  std::vector<TElemento> elementos_;
  std::vector<TAtributo> atributos_;
  std::vector<TItem> itens_;
  std::deque<std::string> decodificados_;  // texts whose references were replaced
};
