#pragma once
// Texts the CT-e service units write alike: the line break of their messages and logs, a date
// and time as the operator reads it, a folder with its trailing separator.
//
// Private to cte/component.

#include <cstdio>
#include <string>

#include "dfe/core/ZEVaVArUtil.h"
#include "platform/DateTime.h"

namespace ctews {

inline constexpr const char* kQuebra = "\r\n";

// "dd/mm/yyyy hh:nn:ss"; empty for a zero date.
inline std::string DataHoraTexto(const TDateTime& d) {
  if (d.IsZero()) return "";
  int a, m, dia, h, mi, s, ms;
  d.DecodeDate(a, m, dia);
  d.DecodeTime(h, mi, s, ms);
  char b[32];
  std::snprintf(b, sizeof b, "%02d/%02d/%04d %02d:%02d:%02d", dia, m, a, h, mi, s);
  return b;
}

inline std::string ComBarra(std::string p) {
  if (!p.empty() && p.back() != '/') p += '/';
  return p;
}

}  // namespace ctews
