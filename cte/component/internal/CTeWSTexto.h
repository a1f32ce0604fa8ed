#pragma once
// Texts the CT-e service calls write alike: the line break of their messages, a version with two
// decimals and a date and time as the operator reads it, and the checks that keep outside texts
// (keys, event Ids) out of file names.
//
// Private to cte/component.

#include <string>
#include <string_view>

#include "platform/DateTime.h"

namespace ctews {

inline constexpr const char* kQuebra = "\r\n";
inline constexpr const char* kNameSpaceDSig = "http://www.w3.org/2000/09/xmldsig#";

// The value of a code as the readers take it: an unknown code gives the table's first value.
template <typename E>
E Codigo(E (*Conversao)(bool&, std::string_view), const std::string& texto) {
  bool ok = false;
  return Conversao(ok, texto);
}
// The text without its XML declaration.
std::string SemDeclaracao(std::string s);
// "3.00" for 3.
std::string Versao00(double v);
// The folder with a trailing "/" (an empty one stays empty).
std::string ComBarra(std::string pasta);
// "dd/mm/yyyy hh:nn:ss"; empty for a zero date.
std::string DataHoraTexto(const TDateTime& d);
// 44 digits whose check digit holds: the only key a file is named from.
bool ChaveConferida(const std::string& chave);
// The digits of an event Id ("ID", six-digit type, checked key, two- or three-digit sequence);
// empty for any other text.
std::string DigitosDoIdEvento(const std::string& Id);

}  // namespace ctews
