/*
 * Checks the decimal type from outside, through text, rounding, arithmetic and comparison, with
 * expected results written out as literals. Values mostly enter as text through D, so no binary
 * fraction blurs an input before the operation under test. The larger cases are tables whose loops
 * put the row name in the failure trace. Many inputs sit just below or above 2^64 or near the
 * 128-bit limit, where a mantissa stops fitting a machine word.
 */
#include "platform/Decimal.h"

#include <gtest/gtest.h>

namespace {

// Bad text raises std::invalid_argument, so a mistyped literal fails the test instead of being
// compared as some other number.
TDecimal D(const char* s) { return TDecimal::FromString(s); }

// 18446744073709551615 is 2^64 - 1, so the boundary rows hold mantissas on both sides of 64 bits.
// The "ten places" row has eleven decimals and is already rounded by D, before Format sees it.
// Twelve places are more than a value can hold, and Format fills the rest with zeros.
TEST(TDecimal, FormatRoundsTiesAwayFromZero) {
  struct Row {
    const char* name;
    const char* value;
    int places;
    char sep;
    const char* expected;
  } rows[] = {
      {"tie up", "1.005", 2, '.', "1.01"},
      {"negative tie away from zero", "-1.005", 2, '.', "-1.01"},
      {"binary-inexact value stays exact", "0.285", 2, '.', "0.29"},
      {"below tie", "2.3449", 2, '.', "2.34"},
      {"pads places", "7", 4, ',', "7,0000"},
      {"leading zero kept", "0.05", 2, ',', "0,05"},
      {"zero places rounds", "2.5", 0, '.', "3"},
      {"negative that rounds to zero has no sign", "-0.004", 2, '.', "0.00"},
      {"ten places", "1.23456789015", 10, '.', "1.2345678902"},
      {"largest 64-bit mantissa", "1844674407.3709551615", 10, '.', "1844674407.3709551615"},
      {"first mantissa past 64 bits", "1844674407.3709551616", 10, '.', "1844674407.3709551616"},
      {"past 64 bits rounds", "-18446744073709551616.5", 0, '.', "-18446744073709551617"},
      {"64-bit boundary carries on rounding", "184467440737095516.155", 2, '.',
       "184467440737095516.16"},
      {"scale 0 padded to ten places", "-42", 10, ',', "-42,0000000000"},
      {"ten places to zero rounds tie up", "0.5000000000", 0, '.', "1"},
      {"ten places just below tie", "-0.4999999999", 0, '.', "0"},
      {"zero with many places", "0", 12, '.', "0.000000000000"},
      {"tiny fraction keeps its zeros", "-0.0000000001", 10, '.', "-0.0000000001"},
      {"wide 128-bit mantissa", "1234567890123456789012345678.1234567890", 10, '.',
       "1234567890123456789012345678.1234567890"},
      {"more than eight places missing", "-3.5", 10, '.', "-3.5000000000"},
      {"odd places missing", "12.3456789", 10, ',', "12,3456789000"},
      {"whole 64-bit mantissa padded", "18446744073709551615", 10, '.',
       "18446744073709551615.0000000000"},
      {"places beyond ten", "2.5", 12, '.', "2.500000000000"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(D(r.value).Format(r.places, r.sep), r.expected);
  }
}

// FormatTo gives Format's text at the end of its buffer, with room left before it.
TEST(TDecimal, FormatToEndsTheBufferWithTheText) {
  for (const char* v : {"0", "-0.004", "1.005", "-18446744073709551616.5", "7", "99.99"}) {
    // The places stay within 0..10 because FormatTo holds them to that range, while Format pads
    // further; at 12 the two texts would differ.
    for (int places : {0, 2, 4, 10}) {
      SCOPED_TRACE(std::string(v) + " " + std::to_string(places));
      char b[TDecimal::kFormatBufferSize];
      const std::string_view t = D(v).FormatTo(b, places, ',');
      EXPECT_EQ(t, D(v).Format(places, ','));
      // The text runs up to the last byte of the buffer, which leaves no room for a terminating
      // zero: the view must be used with its length.
      EXPECT_EQ(t.data() + t.size(), b + sizeof b);
    }
  }
}

TEST(TDecimal, ParseRejectsWhatIsNotANumber) {
  // "1,5" is refused although Format can write a comma, so text formatted with that separator does
  // not read back through Parse.
  for (const char* bad : {"", "-", ".", "1.2.3", "1,5", " 1", "1 ", "abc", "1e", "1e+"})
    EXPECT_FALSE(TDecimal::Parse(bad).has_value()) << bad;
  EXPECT_EQ(D("1.5E-3").ToString(), "0.0015");
  EXPECT_EQ(D("+12.50").ToString(), "12.5");
  EXPECT_EQ(D(".5").ToString(), "0.5");
}

// An exponent reaches no further than plain text does: whatever Parse takes, it reads back.
TEST(TDecimal, ExponentKeepsThePlainTextLimit) {
  // 1e38 and 1.7e38 would fit a signed 128-bit mantissa (up to about 1.70e38), yet both are
  // refused, so the limit is tighter than the storage. The value decides, not the size of the
  // exponent: 0.0001e41 is 1e37 and passes. 1e-60 is accepted and rounds to zero.
  const struct {
    const char* name;
    const char* text;
    bool aceito;
  } rows[] = {
      {"1e37", "1e37", true},    {"1e38", "1e38", false},       {"1.7e38", "1.7e38", false},
      {"-1e38", "-1e38", false}, {"17e36", "17e36", true},      {"0.0001e41", "0.0001e41", true},
      {"1e-60", "1e-60", true},  {"9.99e37", "9.99e37", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto d = TDecimal::Parse(row.text);
    EXPECT_EQ(d.has_value(), row.aceito);
    if (d) {
      // Both sides are optionals, so a text refused on the second reading fails here as well as
      // one that reads as another value.
      EXPECT_EQ(TDecimal::Parse(d->ToString()), d);
    }
  }
  // the plain text of the largest value taken by an exponent is taken too
  EXPECT_TRUE(TDecimal::Parse(std::string(38, '9')).has_value() ==
              TDecimal::Parse("9.9999999999999999999999999999999999999e37").has_value());
}

TEST(TDecimal, ArithmeticIsExact) {
  EXPECT_EQ(D("0.1") + D("0.2"), D("0.3"));
  EXPECT_EQ((D("19.99") * 3).ToString(), "59.97");
  EXPECT_EQ((D("10") - D("0.0001")).ToString(), "9.9999");
  // quantity with 4 places by unit value with 10: exact product needs more than 64 bits
  EXPECT_EQ((D("12345678901.1234") * D("12345678901.1234567891")).Round(2).Format(2),
            "152415787529644182453.78");
  // The quotient is rounded at the places asked for: 0.125 / 1 at two places is a tie and gives
  // 0.13, and a dividend with ten places can be cut to none.
  EXPECT_EQ(D("10").Div(D("3"), 2).ToString(), "3.33");
  EXPECT_EQ(D("2").Div(D("3"), 2).ToString(), "0.67");
  EXPECT_EQ(D("-2").Div(D("3"), 2).ToString(), "-0.67");
  EXPECT_EQ(D("0.125").Div(D("1"), 2).ToString(), "0.13");
  EXPECT_EQ(D("1.2345678901").Div(D("1"), 0).ToString(), "1");
  EXPECT_THROW(D("1") / D("0"), std::domain_error);
}

TEST(TDecimal, ProductBeyondTenPlacesRounds) {
  // The exact product is 0.00000000005, a tie at the eleventh place, so it rounds up to
  // 0.0000000001 rather than vanishing.
  EXPECT_EQ((D("0.00001") * D("0.000005")).ToString(), "0.0000000001");
  EXPECT_EQ(D("1.23456789015").Scale(), 10);
}

TEST(TDecimal, OverflowRaisesInsteadOfWrapping) {
  // 2^126 fits, but doubling it gives 2^127, one more than the largest signed 128-bit integer. The
  // cast comes before the shift because an int cannot be shifted by 126 bits.
  TDecimal big = TDecimal::FromUnscaled(static_cast<__int128>(1) << 126, 0);
  EXPECT_THROW(big * big, EDecimalOverflow);
  EXPECT_THROW(big + big, EDecimalOverflow);
  EXPECT_THROW(big.ToInt64(), EDecimalOverflow);
}

TEST(TDecimal, RoundKeepsScaleAndTies) {
  struct Row {
    const char* name;
    const char* value;
    int places;
    const char* expected;
    int scale;
  } rows[] = {
      {"tie away from zero", "2.345", 2, "2.35", 2},
      {"negative tie away from zero", "-2.345", 2, "-2.35", 2},
      {"ten places dropped at once", "9.9999999999", 0, "10", 0},
      {"mantissa past 64 bits", "-184467440737095516.165", 2, "-184467440737095516.17", 2},
      {"more places than it has stays as is", "1.5", 4, "1.5", 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    TDecimal v = D(r.value).Round(r.places);
    EXPECT_EQ(v.ToString(), r.expected);
    // ToString drops trailing zeros and would show 1.5 and 1.5000 alike, so the scale is checked
    // separately: Round to more places must not widen the value.
    EXPECT_EQ(v.Scale(), r.scale);
  }
}

TEST(TDecimal, CompareAcrossScales) {
  EXPECT_LT(D("-1.25"), D("-1.24"));                         // same scale, negative
  EXPECT_LT(D("-1844674407.3709551615"), D("-1844674407"));  // 64-bit mantissa, scales 10 and 0
  // Both values have the mantissa 18446744073709551615 and differ in scale alone, so comparing
  // mantissas without aligning them would call them equal.
  EXPECT_GT(D("18446744073709551615"), D("1844674407.3709551615"));
  EXPECT_EQ(D("0.000"), D("0"));
  EXPECT_GT(D("18446744073709551616"), D("18446744073709551615"));
  TDecimal big = TDecimal::FromUnscaled(static_cast<__int128>(1) << 126, 0);
  EXPECT_LT(big, big + 1);
  EXPECT_GT(big, D("0.5"));  // too large to rescale to the other side
  EXPECT_EQ(D("1.50"), D("1.5"));
  EXPECT_LT(D("-2"), D("-1.999"));
  EXPECT_GT(D("0.0000000001"), D("0"));
  // Trunc drops digits without looking at them: 3.999 gives 3.99, where rounding to two places
  // would give 4.
  EXPECT_EQ(D("3.999").Trunc(2).ToString(), "3.99");
  EXPECT_EQ(D("-3.999").Trunc(0).ToString(), "-3");
  EXPECT_EQ(D("-184467440737095516.169").Trunc(2).ToString(), "-184467440737095516.16");
}

TEST(TDecimal, FromDoubleTakesTheNearestDecimal) {
  EXPECT_EQ(TDecimal::FromDouble(0.1, 4).ToString(), "0.1");
  // At ten places the stored number reads 2.6750000000, and that tie then rounds up; rounding the
  // binary value directly would give 2.67.
  EXPECT_EQ(TDecimal::FromDouble(2.675, 2).ToString(), "2.68");  // binary 2.67499999...
}

}  // namespace
