#pragma once
// Texts the component's units write alike (the web services above all): the line break of their
// messages, a service or schema version with two decimals ("4.00") and a date and time as the
// operator reads it.
//
// Private to nfe/component.

#include <string>

#include "dfe/core/ZEVaVArUtil.h"
#include "platform/DateTime.h"

namespace nfews {

inline constexpr const char* kQuebra = "\r\n";

using ::Versao00;
// "dd/mm/yyyy hh:nn:ss"; empty for a zero date.
std::string DataHoraTexto(const TDateTime& d);

}  // namespace nfews
