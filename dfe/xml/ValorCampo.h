#pragma once
// TValorCampo: the value of one field as the generators take it and the readers give it back —
// empty, text, integer, exact decimal, binary number, date-time or Boolean. It converts between
// these kinds the way the layouts need (text "12" to 12, 1.5 to "1.5"); a conversion that has no
// sensible answer raises EValorCampoException with the value in the message.

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/DateTime.h"
#include "platform/Decimal.h"

class EValorCampoException : public std::runtime_error {
 public:
  explicit EValorCampoException(const std::string& msg) : std::runtime_error(msg) {}
};

class TValorCampo {
 public:
  enum class Tipo { vcVazio, vcTexto, vcInteiro, vcDecimal, vcReal, vcDataHora, vcBooleano };

  TValorCampo() = default;
  TValorCampo(const std::string& v) : FValor(v) {}        // NOLINT: values convert implicitly
  TValorCampo(std::string&& v) : FValor(std::move(v)) {}  // NOLINT
  TValorCampo(const char* v) : FValor(std::string(v ? v : "")) {}  // NOLINT
  TValorCampo(bool v) : FValor(v) {}                               // NOLINT
  template <typename I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool> &&
                                             !std::is_same_v<I, char>,
                                         int> = 0>
  TValorCampo(I v) : FValor(static_cast<int64_t>(v)) {}  // NOLINT
  TValorCampo(double v) : FValor(v) {}                   // NOLINT
  TValorCampo(const TDecimal& v) : FValor(v) {}          // NOLINT
  TValorCampo(const TDateTime& v) : FValor(v) {}         // NOLINT

  Tipo Kind() const { return static_cast<Tipo>(FValor.index()); }
  bool IsEmpty() const { return Kind() == Tipo::vcVazio; }
  // The value itself when it is of that kind, else nullptr: lets a writer read it in place.
  const std::string* Texto() const { return std::get_if<std::string>(&FValor); }
  const TDecimal* Decimal() const { return std::get_if<TDecimal>(&FValor); }

  // Text form: integers and decimals in plain digits with "." ("1234.5"), dates as
  // dd/mm/yyyy[ hh:nn:ss], Booleans "True"/"False", empty as "".
  std::string AsString() const;
  // Text is read strictly (an optional sign and digits); decimals must be whole.
  int AsInteger() const;
  int64_t AsInt64() const;
  // Text is read with "." as separator; a binary number by its 18 significant digits.
  TDecimal AsDecimal() const;
  double AsDouble() const;
  // A number is taken as a serial day count; text is not read.
  TDateTime AsDateTime() const;
  // Text "true"/"false" in any case, numbers by being non-zero.
  bool AsBoolean() const;

  friend bool operator==(const TValorCampo& a, const TValorCampo& b) {
    return a.FValor == b.FValor;
  }

 private:
  std::variant<std::monostate, std::string, int64_t, TDecimal, double, TDateTime, bool> FValor;
};

// For test messages: the kind's number and the text form.
std::ostream& operator<<(std::ostream& os, const TValorCampo& v);

// The exact decimal of a binary number, judged on its 18 significant digits.
TDecimal DecimalDeReal(double v);
