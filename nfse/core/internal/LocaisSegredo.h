#pragma once
// Where a secret stands in a request, a reply or an RPS: as a value of its own (the whole text
// of an element, the whole value of an attribute, of a JSON string, of a header, of a form or
// query field, or a whole line), in any of its forms (escaped, encoded, digested: the caller
// gives them). A secret of 6 characters or more is found also as a word of a longer text (a
// server's message that echoes it), never inside another word or number; a shorter one only
// where it stands as a value, so a short password never takes digits out of a document.

#include <string>
#include <utility>
#include <vector>

namespace nfse_segredos {

inline constexpr size_t kTamanhoLongo = 6;  // characters of a secret also sought as a word

struct TForma {
  std::string Texto;
  bool Longa = false;  // a form of a secret of kTamanhoLongo characters or more
};

// Where each form starts in ATexto: every start, overlapping ones too, in text order (an empty
// form starts nowhere).
std::vector<std::vector<size_t>> Inicios(const std::string& ATexto,
                                         const std::vector<const TForma*>& AFormas);

// The spans [begin, end) of ATexto that hold a form, in text order and apart from each other;
// of forms that meet, the longest.
std::vector<std::pair<size_t, size_t>> Trechos(const std::string& ATexto,
                                               const std::vector<TForma>& AFormas);

// ATexto with every span of Trechos replaced by AMascara.
std::string Mascarar(const std::string& ATexto, const std::vector<TForma>& AFormas,
                     const std::string& AMascara);

// The XML text without the elements and attributes that hold a form (the element whose text
// holds it, the attribute whose value holds it); a form anywhere else (outside any element's
// text) is replaced by AMascara. Without a form the text comes back byte for byte.
std::string SemElementos(const std::string& AXml, const std::vector<TForma>& AFormas,
                         const std::string& AMascara);

}  // namespace nfse_segredos
