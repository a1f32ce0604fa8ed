/*
 * Turns decimals, dates and whole column values into Brazilian display text. TextoExibicao picks
 * the formatter by the column's type, not the value's kind, and falls back to the plain text when
 * a conversion raises.
 */
#include "platform/data/TFormatoExibicao.h"

#include <algorithm>
#include <cstdio>

std::string FormataValorBR(const TDecimal& v, int casasMin, int casasMax) {
  casasMax = std::max(casasMin, casasMax);
  std::string t = v.Format(casasMax, ',');
  const size_t virgula = t.find(',');
  // With casasMin 2, "4,12500" is cut to "4,125" and "13,45000" to "13,45". With casasMin 0,
  // "5,00" shrinks to "5," and then loses the comma too.
  if (virgula != std::string::npos) {
    size_t fim = t.size();
    while (fim > virgula + 1 + static_cast<size_t>(casasMin) && t[fim - 1] == '0') --fim;
    t.resize(fim);
    if (t.back() == ',') t.pop_back();
  }
  const bool neg = !t.empty() && t[0] == '-';
  const size_t ini = neg ? 1 : 0;
  const size_t fimInteiro = t.find(',') == std::string::npos ? t.size() : t.find(',');
  std::string r = t.substr(0, ini);
  for (size_t i = ini; i < fimInteiro; ++i) {
    // A dot goes in where the digits left are a multiple of 3: "1234567" gets it before 2 and 5.
    // The i > ini test keeps "123456" from starting with one.
    if (i > ini && (fimInteiro - i) % 3 == 0) r += '.';
    r += t[i];
  }
  return r + t.substr(fimInteiro);
}

std::string FormataDataBR(const TDateTime& d, bool comHora) {
  int a, m, dia, h, mi, s, ms;
  d.DecodeDate(a, m, dia);
  char b[32];
  if (!comHora) {
    std::snprintf(b, sizeof b, "%02d/%02d/%04d", dia, m, a);
  } else {
    d.DecodeTime(h, mi, s, ms);
    std::snprintf(b, sizeof b, "%02d/%02d/%04d %02d:%02d:%02d", dia, m, a, h, mi, s);
  }
  return b;
}

std::string TextoExibicao(const TDBValue& v, TFieldType tipo, int escala) {
  if (v.IsNull()) return {};
  try {
    switch (tipo) {
      case TFieldType::ftFMTBcd:
        return FormataValorBR(v.AsDecimal(), 2, std::max(2, escala));
      case TFieldType::ftDate:
        return FormataDataBR(v.AsDateTime());
      case TFieldType::ftDateTime: {
        const TDateTime d = v.AsDateTime();
        return FormataDataBR(d, d.TimeOnly().Milliseconds() != 0);
      }
      default:
        break;
    }
  } catch (const std::exception&) {
    // a value the column's kind cannot read is shown as it stands
  }
  return v.AsString();
}
