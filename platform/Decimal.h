#pragma once
// TDecimal: the exact decimal type of every amount, rate and quantity. A value is an integer
// mantissa over a power of ten (0 to 10 places, the most the layouts use). Sums and products are
// exact while they fit 10 places; beyond that, and in divisions, results round half away from
// zero. A result that does not fit raises EDecimalOverflow; nothing wraps around silently.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

class EDecimalOverflow : public std::overflow_error {
 public:
  explicit EDecimalOverflow(const std::string& msg) : std::overflow_error(msg) {}
};

class TDecimal {
 public:
  static constexpr int kMaxScale = 10;

  constexpr TDecimal() = default;
  constexpr TDecimal(int v) : m_(v) {}        // NOLINT: integers convert implicitly
  constexpr TDecimal(long v) : m_(v) {}       // NOLINT
  constexpr TDecimal(long long v) : m_(v) {}  // NOLINT

  // mantissa / 10^scale; scale in 0..kMaxScale.
  static TDecimal FromUnscaled(__int128 mantissa, int scale);
  // Plain decimal text: optional sign, digits, optional "." and digits, optional exponent
  // ("1.5E-3"). Nothing else, no blanks; more than 10 places round half away from zero. An
  // exponent reaches no value whose plain text would be refused.
  static std::optional<TDecimal> Parse(std::string_view text);
  // As Parse, raising std::invalid_argument on bad text.
  static TDecimal FromString(std::string_view text);
  // A binary number read as its ten-place decimal, then rounded to `places`: 2.675 (stored as
  // 2.67499999...) gives 2.68, as the operator typed it. For values that reach us as doubles
  // from outside, never for arithmetic.
  static TDecimal FromDouble(double v, int places = kMaxScale);

  __int128 Mantissa() const { return m_; }
  int Scale() const { return scale_; }

  bool IsZero() const { return m_ == 0; }
  int Sign() const { return m_ < 0 ? -1 : (m_ > 0 ? 1 : 0); }

  // Rounded to `places` (half away from zero), and truncated toward zero.
  TDecimal Round(int places) const;
  TDecimal Trunc(int places) const;
  // The same value with trailing zeros of the fraction dropped.
  TDecimal Normalized() const;

  // Fixed-point text with exactly `places` decimals, half away from zero, and the given
  // separator; no thousands separator. Format(2) of 1.005 is "1.01".
  std::string Format(int places, char separator = '.') const;
  // The same text written into `out`, for writers that build their output without a string per
  // value: it ends at the end of `out` (room for a left fill stays before it) and the view
  // returned points into `out`. `places` is held to 0..kMaxScale here.
  static constexpr std::size_t kFormatBufferSize = 48;
  std::string_view FormatTo(char (&out)[kFormatBufferSize], int places, char separator = '.') const;
  // Shortest exact text ("1.5", "-0.25", "10").
  std::string ToString() const;

  double ToDouble() const;
  // Integer part, toward zero; raises EDecimalOverflow beyond 64 bits.
  int64_t ToInt64() const;

  TDecimal operator-() const;
  TDecimal operator+(const TDecimal& o) const;
  TDecimal operator-(const TDecimal& o) const;
  TDecimal operator*(const TDecimal& o) const;
  // Quotient rounded to kMaxScale places; division by zero raises std::domain_error.
  TDecimal operator/(const TDecimal& o) const;
  TDecimal Div(const TDecimal& o, int places) const;
  TDecimal& operator+=(const TDecimal& o) { return *this = *this + o; }
  TDecimal& operator-=(const TDecimal& o) { return *this = *this - o; }
  TDecimal& operator*=(const TDecimal& o) { return *this = *this * o; }
  TDecimal& operator/=(const TDecimal& o) { return *this = *this / o; }

  friend int Compare(const TDecimal& a, const TDecimal& b);
  friend bool operator==(const TDecimal& a, const TDecimal& b) { return Compare(a, b) == 0; }
  friend bool operator!=(const TDecimal& a, const TDecimal& b) { return Compare(a, b) != 0; }
  friend bool operator<(const TDecimal& a, const TDecimal& b) { return Compare(a, b) < 0; }
  friend bool operator<=(const TDecimal& a, const TDecimal& b) { return Compare(a, b) <= 0; }
  friend bool operator>(const TDecimal& a, const TDecimal& b) { return Compare(a, b) > 0; }
  friend bool operator>=(const TDecimal& a, const TDecimal& b) { return Compare(a, b) >= 0; }

 private:
  __int128 m_ = 0;
  int8_t scale_ = 0;
};

TDecimal Abs(const TDecimal& v);
std::ostream& operator<<(std::ostream& os, const TDecimal& v);  // for test messages
