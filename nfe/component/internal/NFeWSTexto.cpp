#include "nfe/component/internal/NFeWSTexto.h"

#include <cstdio>

namespace nfews {

std::string Versao00(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", v);
  return b;
}

std::string DataHoraTexto(const TDateTime& d) {
  if (d.IsZero()) return "";
  int a, m, dia, h, mi, s, ms;
  d.DecodeDate(a, m, dia);
  d.DecodeTime(h, mi, s, ms);
  char b[32];
  std::snprintf(b, sizeof b, "%02d/%02d/%04d %02d:%02d:%02d", dia, m, a, h, mi, s);
  return b;
}

}  // namespace nfews
