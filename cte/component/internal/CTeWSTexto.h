#pragma once
// Texts the CT-e service units write alike: the line break of their messages and logs and a
// date and time as the operator reads it.
//
// Private to cte/component.

#include <string>

#include "dfe/core/ZEVaVArUtil.h"
#include "platform/DateTime.h"

namespace ctews {

inline constexpr const char* kQuebra = "\r\n";

// "dd/mm/yyyy hh:nn:ss"; empty for a zero date.
inline std::string DataHoraTexto(const TDateTime& d) { return DataHoraDoLog(d); }

}  // namespace ctews
