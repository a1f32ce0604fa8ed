/*
 * Converts one field value between its kinds, choosing the conversion by the kind the variant
 * holds. Most numeric requests meet in two places: AsInteger narrows the result of AsInt64, while
 * AsDouble and AsBoolean fall back on AsDecimal for numbers. The empty kind gives "", zero, a zero
 * date-time or false and does not fail. A conversion without an answer ends in Falha, which throws
 * with the value's text in the message.
 */
#include "dfe/xml/ValorCampo.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

[[noreturn]] void Falha(const std::string& valor, const char* tipo) {
  throw EValorCampoException("Valor \"" + valor + "\" não pode ser convertido para " + tipo);
}

// Accepts spaces or tabs around an optional sign and at least one digit. On any refusal it returns
// false and leaves `out` as it was.
bool LerInteiroEstrito(const std::string& s, int64_t& out) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  std::size_t f = s.size();
  while (f > i && (s[f - 1] == ' ' || s[f - 1] == '\t')) --f;
  std::string t = s.substr(i, f - i);
  if (t.empty()) return false;
  std::size_t p = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (p == t.size()) return false;
  for (std::size_t k = p; k < t.size(); ++k)
    if (t[k] < '0' || t[k] > '9') return false;
  // strtoll reports overflow through errno and never clears it on success, so it is reset first.
  // "9223372036854775808", one above the 64-bit maximum, is refused here.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(t.c_str(), &end, 10);
  if (errno == ERANGE) return false;
  out = v;
  return true;
}

}  // namespace

TDecimal DecimalDeReal(double v) {
  // Infinity and NaN have no decimal form and become zero, as does a text that Parse refuses.
  if (!std::isfinite(v)) return TDecimal();
  char b[64];
  std::snprintf(b, sizeof b, "%.17e", v);  // 18 significant digits
  auto d = TDecimal::Parse(b);
  return d ? *d : TDecimal();
}

std::string TValorCampo::AsString() const {
  // Kind() is the index of the variant's active alternative, so `Tipo` and the variant's type list
  // must stay in the same order; otherwise std::get throws.
  switch (Kind()) {
    case Tipo::vcVazio:
      return "";
    case Tipo::vcTexto:
      return std::get<std::string>(FValor);
    case Tipo::vcInteiro:
      return std::to_string(std::get<int64_t>(FValor));
    case Tipo::vcDecimal:
      return std::get<TDecimal>(FValor).ToString();
    case Tipo::vcReal:
      return DecimalDeReal(std::get<double>(FValor)).Normalized().ToString();
    case Tipo::vcDataHora: {
      const TDateTime& d = std::get<TDateTime>(FValor);
      int y, m, dd, h, n, s, ms;
      d.DecodeDate(y, m, dd);
      d.DecodeTime(h, n, s, ms);
      char b[40];
      // Midnight prints the date alone. Milliseconds are not looked at, so half a second past
      // midnight also prints only the date.
      if (h == 0 && n == 0 && s == 0)
        std::snprintf(b, sizeof b, "%02d/%02d/%04d", dd, m, y);
      else
        std::snprintf(b, sizeof b, "%02d/%02d/%04d %02d:%02d:%02d", dd, m, y, h, n, s);
      return b;
    }
    case Tipo::vcBooleano:
      return std::get<bool>(FValor) ? "True" : "False";
  }
  return "";
}

int64_t TValorCampo::AsInt64() const {
  switch (Kind()) {
    case Tipo::vcVazio:
      return 0;
    case Tipo::vcTexto: {
      int64_t v = 0;
      if (!LerInteiroEstrito(std::get<std::string>(FValor), v))
        Falha(std::get<std::string>(FValor), "inteiro");
      return v;
    }
    case Tipo::vcInteiro:
      return std::get<int64_t>(FValor);
    case Tipo::vcDecimal: {
      const TDecimal& d = std::get<TDecimal>(FValor);
      // Only a whole value equals its own truncation: 7.00 passes, 1.5 fails.
      if (d.Trunc(0) != d) Falha(AsString(), "inteiro");
      return d.ToInt64();
    }
    case Tipo::vcReal: {
      double r = std::get<double>(FValor);
      // The limit lies a little below 2^63 (about 9.223e18), which keeps the cast to int64_t
      // within its defined range. Infinity equals its own truncation, hence the separate finite
      // test.
      if (!std::isfinite(r) || r != std::trunc(r) || std::fabs(r) > 9.2e18)
        Falha(AsString(), "inteiro");
      return static_cast<int64_t>(r);
    }
    case Tipo::vcDataHora:
      Falha(AsString(), "inteiro");
    case Tipo::vcBooleano:
      return std::get<bool>(FValor) ? 1 : 0;
  }
  return 0;
}

int TValorCampo::AsInteger() const {
  int64_t v = AsInt64();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    Falha(AsString(), "inteiro de 32 bits");
  return static_cast<int>(v);
}

TDecimal TValorCampo::AsDecimal() const {
  switch (Kind()) {
    case Tipo::vcVazio:
      return TDecimal();
    case Tipo::vcTexto: {
      auto d = TDecimal::Parse(std::get<std::string>(FValor));
      // Falha never returns, so the dereference below is reached only with a parsed value.
      if (!d) Falha(std::get<std::string>(FValor), "número");
      return *d;
    }
    case Tipo::vcInteiro:
      return TDecimal(static_cast<long long>(std::get<int64_t>(FValor)));
    case Tipo::vcDecimal:
      return std::get<TDecimal>(FValor);
    case Tipo::vcReal:
      return DecimalDeReal(std::get<double>(FValor));
    case Tipo::vcDataHora:
      Falha(AsString(), "número");
    case Tipo::vcBooleano:
      return TDecimal(std::get<bool>(FValor) ? 1 : 0);
  }
  return TDecimal();
}

double TValorCampo::AsDouble() const {
  if (Kind() == Tipo::vcReal) return std::get<double>(FValor);
  // A date-time gives its serial day count here, although AsDecimal refuses it; it must be handled
  // before that call.
  if (Kind() == Tipo::vcDataHora) return std::get<TDateTime>(FValor).ToDays();
  return AsDecimal().ToDouble();
}

TDateTime TValorCampo::AsDateTime() const {
  switch (Kind()) {
    case Tipo::vcVazio:
      return TDateTime();
    case Tipo::vcDataHora:
      return std::get<TDateTime>(FValor);
    case Tipo::vcInteiro:
    case Tipo::vcDecimal:
    case Tipo::vcReal:
      return TDateTime::FromDays(AsDouble());
    // Text and Booleans end here, even a text that looks like a date.
    default:
      Falha(AsString(), "data/hora");
  }
}

bool TValorCampo::AsBoolean() const {
  switch (Kind()) {
    case Tipo::vcVazio:
      return false;
    case Tipo::vcBooleano:
      return std::get<bool>(FValor);
    case Tipo::vcTexto: {
      std::string t;
      // All spaces are dropped and letters A to Z lowered. What is neither "true" nor "false" must
      // be an integer: "0" is false, "-3" is true, while "2.5" and an empty text fail.
      for (char c : std::get<std::string>(FValor))
        if (c != ' ') t += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      if (t == "true") return true;
      if (t == "false") return false;
      int64_t v = 0;
      if (LerInteiroEstrito(t, v)) return v != 0;
      Falha(std::get<std::string>(FValor), "lógico");
    }
    case Tipo::vcDataHora:
      Falha(AsString(), "lógico");
    default:
      return !AsDecimal().IsZero();
  }
}

std::ostream& operator<<(std::ostream& os, const TValorCampo& v) {
  return os << "TValorCampo(" << static_cast<int>(v.Kind()) << ": \"" << v.AsString() << "\")";
}
