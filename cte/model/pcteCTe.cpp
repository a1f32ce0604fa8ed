#include "cte/model/pcteCTe.h"

#include <charconv>
#include <cmath>

namespace cte {

std::string TInfCTe::VersaoStr() const {
  if (!(versao > 0) || !std::isfinite(versao)) return "versao=\"2.00\"";
  // to_chars ignores the locale: the attribute always takes a point. Room for any finite double.
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, versao, std::chars_format::fixed, 2);
  return std::string("versao=\"") + std::string(buf, r.ptr) + "\"";
}

}  // namespace cte
