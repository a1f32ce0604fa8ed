#include "platform/Decimal.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>

namespace {

using u128 = unsigned __int128;
using i128 = __int128;

constexpr u128 kMaxMag = ~u128(0) >> 1;  // largest magnitude of an i128

constexpr int kMaxPow = 38;  // 10^38 is the largest power of ten an u128 holds

struct Pow10Table {
  u128 v[kMaxPow + 1];
  constexpr Pow10Table() : v() {
    v[0] = 1;
    for (int i = 1; i <= kMaxPow; ++i) v[i] = v[i - 1] * 10;
  }
};
constexpr Pow10Table kPow10;

u128 Pow10(int n) {
  if (n <= kMaxPow) return kPow10.v[n];
  u128 r = 1;
  for (int i = 0; i < n; ++i) r *= 10;
  return r;
}

u128 Mag(i128 v) { return v < 0 ? u128(0) - u128(v) : u128(v); }

[[noreturn]] void Overflow() { throw EDecimalOverflow("Estouro de capacidade numérica"); }

i128 Signed(u128 mag, bool neg) {
  if (mag > kMaxMag) Overflow();
  return neg ? -i128(mag) : i128(mag);
}

// A 256-bit unsigned number in four 64-bit limbs, little end first: enough for the product of
// two mantissas before it is scaled back.
struct U256 {
  uint64_t w[4] = {0, 0, 0, 0};

  static U256 Mul(u128 a, u128 b) {
    uint64_t a0 = uint64_t(a), a1 = uint64_t(a >> 64), b0 = uint64_t(b), b1 = uint64_t(b >> 64);
    U256 r;
    u128 p00 = u128(a0) * b0, p01 = u128(a0) * b1, p10 = u128(a1) * b0, p11 = u128(a1) * b1;
    r.w[0] = uint64_t(p00);
    u128 mid = (p00 >> 64) + uint64_t(p01) + uint64_t(p10);
    r.w[1] = uint64_t(mid);
    u128 hi = (mid >> 64) + (p01 >> 64) + (p10 >> 64) + uint64_t(p11);
    r.w[2] = uint64_t(hi);
    r.w[3] = uint64_t((hi >> 64) + (p11 >> 64));
    return r;
  }
  // Divides in place by a small divisor, returns the remainder.
  uint64_t DivSmall(uint64_t d) {
    u128 rem = 0;
    for (int i = 3; i >= 0; --i) {
      u128 cur = (rem << 64) | w[i];
      w[i] = uint64_t(cur / d);
      rem = cur % d;
    }
    return uint64_t(rem);
  }
  bool FitsU128() const { return w[2] == 0 && w[3] == 0; }
  u128 Low() const { return (u128(w[1]) << 64) | w[0]; }
};

// mag / 10^n, half away from zero.
u128 ShiftDownRounded(U256 v, int n) {
  if (n == 0) {
    if (!v.FitsU128()) Overflow();
    return v.Low();
  }
  for (int i = 0; i < n - 1; ++i) v.DivSmall(10);
  uint64_t last = v.DivSmall(10);
  if (!v.FitsU128()) Overflow();
  u128 r = v.Low();
  if (last >= 5) {
    if (r == ~u128(0)) Overflow();
    ++r;
  }
  return r;
}

u128 ShiftUp(u128 mag, int n) {
  if (n <= 0 || mag == 0) return mag;
  // one multiplication where the product cannot leave 128 bits
  if (n <= 19 && mag <= UINT64_MAX) {
    u128 r = u128(uint64_t(mag)) * uint64_t(kPow10.v[n]);
    if (r > kMaxMag) Overflow();
    return r;
  }
  for (int i = 0; i < n; ++i) {
    if (mag > kMaxMag / 10) Overflow();
    mag *= 10;
  }
  return mag;
}

}  // namespace

TDecimal TDecimal::FromUnscaled(__int128 mantissa, int scale) {
  if (scale < 0) {
    bool neg = mantissa < 0;
    return FromUnscaled(Signed(ShiftUp(Mag(mantissa), -scale), neg), 0);
  }
  TDecimal d;
  if (scale > kMaxScale) {
    bool neg = mantissa < 0;
    U256 v;
    u128 m = Mag(mantissa);
    v.w[0] = uint64_t(m);
    v.w[1] = uint64_t(m >> 64);
    d.m_ = Signed(ShiftDownRounded(v, scale - kMaxScale), neg);
    d.scale_ = kMaxScale;
    return d;
  }
  d.m_ = mantissa;
  d.scale_ = static_cast<int8_t>(scale);
  return d;
}

std::optional<TDecimal> TDecimal::Parse(std::string_view s) {
  std::size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  u128 mag = 0;
  int scale = 0, digits = 0;
  bool dot = false;
  int dropped = 0;  // digits beyond what the mantissa can hold, kept only for rounding
  int firstDropped = -1;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c == '.') {
      if (dot) return std::nullopt;
      dot = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    ++digits;
    if (mag > kMaxMag / 100) {
      // too many significant digits: integer digits overflow, fraction digits round
      if (!dot) return std::nullopt;
      if (firstDropped < 0) firstDropped = c - '0';
      ++dropped;
      continue;
    }
    mag = mag * 10 + u128(c - '0');
    if (dot) ++scale;
  }
  if (digits == 0) return std::nullopt;
  int exp = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool eneg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) eneg = s[i++] == '-';
    if (i >= s.size()) return std::nullopt;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
      exp = exp * 10 + (s[i] - '0');
      if (exp > 60) return std::nullopt;
    }
    if (eneg) exp = -exp;
  }
  if (i != s.size()) return std::nullopt;
  if (firstDropped >= 5) ++mag;  // the dropped tail rounds the last digit kept
  scale -= exp;
  std::optional<TDecimal> r;
  try {
    if (scale < 0)
      r = FromUnscaled(Signed(ShiftUp(mag, -scale), neg), 0);
    else if (scale > 38)
      r = TDecimal();  // far below the smallest place
    else
      r = FromUnscaled(Signed(mag, neg), scale);
  } catch (const EDecimalOverflow&) {
    return std::nullopt;
  }
  // An exponent reaches no further than plain text does: a value whose own text Parse refuses
  // could never be read back.
  if (exp > 0 && !Parse(r->ToString())) return std::nullopt;
  return r;
}

TDecimal TDecimal::FromString(std::string_view text) {
  auto d = Parse(text);
  if (!d) throw std::invalid_argument("'" + std::string(text) + "' não é um valor numérico válido");
  return *d;
}

TDecimal TDecimal::FromDouble(double v, int places) {
  if (!std::isfinite(v)) throw std::invalid_argument("valor numérico inválido");
  if (places < 0) places = 0;
  if (places > kMaxScale) places = kMaxScale;
  // %.17g round-trips the binary value; the decimal text is then rounded exactly.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  auto d = Parse(buf);
  if (!d) Overflow();
  return d->Round(places);
}

TDecimal TDecimal::Round(int places) const {
  if (places < 0) places = 0;
  if (places >= scale_) return *this;
  // at most ten places dropped: one division, the remainder against half the divisor
  u128 m = Mag(m_);
  uint64_t p = uint64_t(kPow10.v[scale_ - places]);
  u128 q, rem;
  if (m <= UINT64_MAX) {
    q = uint64_t(m) / p;
    rem = uint64_t(m) % p;
  } else {
    q = m / p;
    rem = m % p;
  }
  if (rem >= p / 2) ++q;
  TDecimal d;
  d.m_ = m_ < 0 ? -i128(q) : i128(q);
  d.scale_ = static_cast<int8_t>(places);
  return d;
}

TDecimal TDecimal::Trunc(int places) const {
  if (places < 0) places = 0;
  if (places >= scale_) return *this;
  int64_t p = int64_t(kPow10.v[scale_ - places]);
  if (m_ >= INT64_MIN && m_ <= INT64_MAX) return FromUnscaled(int64_t(m_) / p, places);
  return FromUnscaled(m_ / p, places);
}

TDecimal TDecimal::Normalized() const {
  TDecimal d = *this;
  while (d.scale_ > 0 && d.m_ % 10 == 0) {
    d.m_ /= 10;
    --d.scale_;
  }
  if (d.m_ == 0) d.scale_ = 0;
  return d;
}

namespace {

// The fixed-point text of a value already rounded to at most `places`, written into `out`, which
// holds at least 41 + places characters (39 digits, sign, separator); returns its length.
constexpr char kPares[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The text of a mantissa of 64 bits with `casas` decimals followed by `zeros` more zero places
// (at most 10), written backwards so that it ends at `fim`, two digits per division and no
// count of digits first; returns where it starts. At least 16 bytes lie before `fim`.
char* EscreverParaTras(char* fim, uint64_t v, std::size_t casas, std::size_t zeros, bool neg,
                       char separator) {
  char* p = fim;
  if (zeros > 0) {
    // the places the value does not have: fixed-size stores, the extra ones overwritten below
    std::memcpy(p - 8, "00000000", 8);
    if (zeros > 8) std::memcpy(p - 16, "00000000", 8);
    p -= zeros;
  }
  for (std::size_t n = casas; n >= 2; n -= 2) {
    const char* d = kPares + 2 * (v % 100);
    v /= 100;
    *--p = d[1];
    *--p = d[0];
  }
  if (casas % 2 != 0) {
    *--p = char('0' + int(v % 10));
    v /= 10;
  }
  if (casas + zeros > 0) *--p = separator;
  while (v >= 100) {
    const char* d = kPares + 2 * (v % 100);
    v /= 100;
    *--p = d[1];
    *--p = d[0];
  }
  if (v >= 10) {
    *--p = kPares[2 * v + 1];
    *--p = kPares[2 * v];
  } else {
    *--p = char('0' + int(v));
  }
  if (neg) *--p = '-';
  return p;
}

std::size_t EscreverFormatado(const TDecimal& r, char* out, int places, char separator) {
  u128 m = ShiftUp(Mag(r.Mantissa()), places - r.Scale());
  const bool neg = r.Mantissa() < 0;
  // digits backwards into a small buffer, 64-bit division while the value fits
  char buf[40];
  char* end = buf + sizeof buf;
  char* p = end;
  while (m > UINT64_MAX) {
    *--p = char('0' + int(m % 10));
    m /= 10;
  }
  // two digits per division
  uint64_t m64 = uint64_t(m);
  while (m64 >= 100) {
    const char* d = kPares + 2 * (m64 % 100);
    m64 /= 100;
    *--p = d[1];
    *--p = d[0];
  }
  if (m64 >= 10) {
    *--p = kPares[2 * m64 + 1];
    *--p = kPares[2 * m64];
  } else {
    *--p = char('0' + int(m64));
  }
  std::size_t nd = std::size_t(end - p);
  const std::size_t pl = std::size_t(places);
  const std::size_t intDigits = nd > pl ? nd - pl : 1;
  char* o = out;
  if (neg) *o++ = '-';
  if (nd > pl) {
    std::memcpy(o, p, intDigits);
    p += intDigits;
    nd -= intDigits;
  } else {
    *o = '0';
  }
  o += intDigits;
  if (pl > 0) {
    *o++ = separator;
    std::memset(o, '0', pl - nd);  // fraction digits right-aligned after its zeros
    std::memcpy(o + (pl - nd), p, nd);
    o += pl;
  }
  return std::size_t(o - out);
}

}  // namespace

std::string TDecimal::Format(int places, char separator) const {
  if (places < 0) places = 0;
  if (places <= kMaxScale) {
    char b[kFormatBufferSize];
    return std::string(FormatTo(b, places, separator));
  }
  TDecimal r = places < scale_ ? Round(places) : *this;
  std::string out(41 + std::size_t(places), '0');
  out.resize(EscreverFormatado(r, out.data(), places, separator));
  return out;
}

std::string_view TDecimal::FormatTo(char (&out)[kFormatBufferSize], int places,
                                    char separator) const {
  if (places < 0) places = 0;
  if (places > kMaxScale) places = kMaxScale;
  TDecimal r = places < scale_ ? Round(places) : *this;
  char* fim = out + kFormatBufferSize;
  const u128 mag = Mag(r.m_);
  if (mag <= UINT64_MAX) {
    // the usual amounts: the mantissa of 64 bits written in place, the places it lacks as zeros
    char* p = EscreverParaTras(fim, uint64_t(mag), std::size_t(r.scale_),
                               std::size_t(places - r.scale_), r.m_ < 0, separator);
    return std::string_view(p, std::size_t(fim - p));
  }
  char b[kFormatBufferSize];
  const std::size_t n = EscreverFormatado(r, b, places, separator);
  std::memcpy(fim - n, b, n);
  return std::string_view(fim - n, n);
}

std::string TDecimal::ToString() const {
  TDecimal n = Normalized();
  return n.Format(n.scale_);
}

double TDecimal::ToDouble() const {
  // Through text, so that 0.1 becomes the double nearest to 0.1.
  return std::strtod(ToString().c_str(), nullptr);
}

int64_t TDecimal::ToInt64() const {
  i128 v = m_ / i128(Pow10(scale_));
  if (v > INT64_MAX || v < INT64_MIN) Overflow();
  return int64_t(v);
}

TDecimal TDecimal::operator-() const { return FromUnscaled(Signed(Mag(m_), m_ > 0), scale_); }

namespace {
// Both mantissas over the larger of the two scales.
void Align(const TDecimal& a, const TDecimal& b, i128& ma, i128& mb, int& scale) {
  if (a.Scale() == b.Scale()) {
    scale = a.Scale();
    ma = a.Mantissa();
    mb = b.Mantissa();
    return;
  }
  scale = a.Scale() > b.Scale() ? a.Scale() : b.Scale();
  ma = Signed(ShiftUp(Mag(a.Mantissa()), scale - a.Scale()), a.Mantissa() < 0);
  mb = Signed(ShiftUp(Mag(b.Mantissa()), scale - b.Scale()), b.Mantissa() < 0);
}
}  // namespace

TDecimal TDecimal::operator+(const TDecimal& o) const {
  i128 a, b, r;
  int s;
  Align(*this, o, a, b, s);
  if (__builtin_add_overflow(a, b, &r)) Overflow();
  return FromUnscaled(r, s);
}

TDecimal TDecimal::operator-(const TDecimal& o) const {
  i128 a, b, r;
  int s;
  Align(*this, o, a, b, s);
  if (__builtin_sub_overflow(a, b, &r)) Overflow();
  return FromUnscaled(r, s);
}

TDecimal TDecimal::operator*(const TDecimal& o) const {
  bool neg = (m_ < 0) != (o.m_ < 0);
  U256 p = U256::Mul(Mag(m_), Mag(o.m_));
  int scale = scale_ + o.scale_;
  int drop = scale > kMaxScale ? scale - kMaxScale : 0;
  return FromUnscaled(Signed(ShiftDownRounded(p, drop), neg), scale - drop);
}

TDecimal TDecimal::Div(const TDecimal& o, int places) const {
  if (o.m_ == 0) throw std::domain_error("Divisão por zero");
  if (places < 0) places = 0;
  if (places > kMaxScale) places = kMaxScale;
  bool neg = (m_ < 0) != (o.m_ < 0);
  // Truncated quotient with at least one digit beyond `places`; the first dropped digit then
  // decides the rounding (truncation never raises it).
  int digitsOut = places + 1;
  int shift = digitsOut + o.scale_ - scale_;
  if (shift < 0) {
    digitsOut -= shift;
    shift = 0;
  }
  u128 a = Mag(m_), b = Mag(o.m_);
  U256 num = U256::Mul(a, Pow10(shift));
  // long division of the 256-bit numerator by the 128-bit divisor, bit by bit
  U256 q;
  u128 rem = 0;
  for (int bit = 255; bit >= 0; --bit) {
    bool carry = (rem >> 127) != 0;
    rem = (rem << 1) | ((num.w[bit / 64] >> (bit % 64)) & 1);
    if (carry || rem >= b) {
      rem -= b;
      q.w[bit / 64] |= uint64_t(1) << (bit % 64);
    }
  }
  return FromUnscaled(Signed(ShiftDownRounded(q, digitsOut - places), neg), places);
}

TDecimal TDecimal::operator/(const TDecimal& o) const { return Div(o, kMaxScale); }

int Compare(const TDecimal& a, const TDecimal& b) {
  const int sa = a.Sign(), sb = b.Sign();
  if (sa != sb) return sa < sb ? -1 : 1;
  if (sa == 0) return 0;
  if (a.Scale() == b.Scale()) {
    i128 x = a.Mantissa(), y = b.Mantissa();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  {
    // same sign, magnitudes of 64 bits: the rescaled one fits 128 bits unsigned
    u128 ma = Mag(a.Mantissa()), mb = Mag(b.Mantissa());
    if (ma <= UINT64_MAX && mb <= UINT64_MAX) {
      int d = a.Scale() - b.Scale();  // at most ten either way
      if (d > 0)
        mb *= uint64_t(kPow10.v[d]);
      else
        ma *= uint64_t(kPow10.v[-d]);
      int c = ma < mb ? -1 : (ma > mb ? 1 : 0);
      return sa < 0 ? -c : c;
    }
  }
  i128 x, y;
  int s;
  try {
    Align(a, b, x, y, s);
  } catch (const EDecimalOverflow&) {
    // one side is too large to rescale: it is the larger in magnitude
    bool aBig = a.Scale() < b.Scale();
    int sign = a.Sign();
    return aBig ? sign : -sign;
  }
  return x < y ? -1 : (x > y ? 1 : 0);
}

TDecimal Abs(const TDecimal& v) { return v.Sign() < 0 ? -v : v; }

std::ostream& operator<<(std::ostream& os, const TDecimal& v) { return os << v.ToString(); }
