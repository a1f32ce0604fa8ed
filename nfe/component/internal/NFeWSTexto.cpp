#include "nfe/component/internal/NFeWSTexto.h"

#include <cstdio>

#include "dfe/core/ZEVaVArUtil.h"

namespace nfews {

std::string Versao00(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", v);
  return b;
}

std::string DataHoraTexto(const TDateTime& d) { return DataHoraDoLog(d); }

}  // namespace nfews
