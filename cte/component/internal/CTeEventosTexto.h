#pragma once
// What the CT-e distribution, event and query units share: the XML-DSig namespace, the reading
// of a code as the readers take it, a version with two decimals, the text without its XML
// declaration, and the checks that keep outside texts (keys, event Ids) out of file names.
//
// Private to cte/component.

#include <string>
#include <string_view>

#include "dfe/core/ZEVaVArUtil.h"

namespace ctews {

inline constexpr const char* kNameSpaceDSig = "http://www.w3.org/2000/09/xmldsig#";

// The value of a code as the readers take it: an unknown code gives the table's first value.
template <typename E>
E Codigo(E (*Conversao)(bool&, std::string_view), const std::string& texto) {
  bool ok = false;
  return Conversao(ok, texto);
}
// The text without its XML declaration.
std::string SemDeclaracao(std::string s);
using ::Versao00;
// 44 digits whose check digit holds: the only key a file is named from.
bool ChaveConferida(const std::string& chave);
// The digits of an event Id ("ID", six-digit type, checked key, two- or three-digit sequence);
// empty for any other text.
std::string DigitosDoIdEvento(const std::string& Id);

}  // namespace ctews
