#pragma once
// Where a secret stands in a request, a reply or an RPS: as a value of its own (the whole text
// of an element, the whole value of an attribute, of a JSON string, of a header, of a form or
// query field, or a whole line), in any of its forms (escaped, encoded, digested: the caller
// gives them). A secret of 6 characters or more is found also as a word of a longer text (a
// server's message that echoes it), never inside another word or number; a shorter one only
// where it stands as a value, so a short password never takes digits out of a document.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace nfse_segredos {

inline constexpr size_t kTamanhoLongo = 6;  // characters of a secret also sought as a word

struct TForma {
  std::string Texto;
  bool Longa = false;  // a form of a secret of kTamanhoLongo characters or more
};

// The forms made ready for the search, once for as long as they stand (a component's secrets
// come in a few hundred forms and change only when a secret does): which forms begin with each
// pair of bytes.
class TProcura {
 public:
  TProcura() = default;
  // the forms kept the longest first, as Trechos takes them
  explicit TProcura(std::vector<TForma> AFormas);
  const std::vector<TForma>& Formas() const { return formas_; }
  // (form of Formas(), start) of every start of every form in ATexto, overlapping ones too, by
  // form and then by start (an empty form starts nowhere)
  std::vector<std::pair<size_t, size_t>> Inicios(const std::string& ATexto) const;

 private:
  std::vector<TForma> formas_;
  std::vector<size_t> deUmByte_;
  std::vector<std::pair<unsigned, size_t>> pares_;  // (first two bytes, form), sorted
  std::vector<uint64_t> temPar_;                    // a bit for each pair of pares_
  // the pass steps over the text by the pairs that end the shortest form's length (how far a
  // start of a form can be from a pair seen, by a hash of the pair)
  size_t minimo_ = 0;
  std::vector<uint8_t> salto_;
};

// The spans [begin, end) of ATexto that hold a form, in text order and apart from each other;
// of forms that meet, the longest.
std::vector<std::pair<size_t, size_t>> Trechos(const std::string& ATexto, const TProcura& AProcura);

// ATexto with every span of Trechos replaced by AMascara.
std::string Mascarar(const std::string& ATexto, const TProcura& AProcura,
                     const std::string& AMascara);

// The XML text without the elements and attributes that hold a form (the element whose text
// holds it, the attribute whose value holds it); a form anywhere else (outside any element's
// text) is replaced by AMascara. Without a form the text comes back byte for byte.
std::string SemElementos(const std::string& AXml, const TProcura& AProcura,
                         const std::string& AMascara);

}  // namespace nfse_segredos
