/*
 * Checks the number and date masks through tables of input, mask and expected text, plus two cases
 * outside the tables: a very long padded number and the default date.
 */
#include "platform/report/ReportFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportFormat, NumberMasks) {
  struct Row {
    const char* name;
    const char* value;
    const char* mask;
    const char* out;
  } rows[] = {
      {"grouping and two places", "1234.5", ",0.00", "1.234,50"},
      {"millions", "1234567.891", ",0.00", "1.234.567,89"},
      {"half away from zero", "0.125", ",0.00", "0,13"},
      {"negative", "-1234.5", ",0.00", "-1.234,50"},
      {"negative rounding to zero has no sign", "-0.001", "0.00", "0,00"},
      {"whole mask rounds", "1234.5", "0", "1235"},
      {"no grouping", "1234.5", "0.00", "1234,50"},
      {"optional places", "1.5", "0.####", "1,5"},
      {"four places", "3", ",0.0000", "3,0000"},
      {"ten places", "0.1111111111", "0.0000000000", "0,1111111111"},
      {"literal text around", "10", "'R$ ',0.00", "R$ 10,00"},
      {"zero section", "0", ",0.00;-,0.00;'zero'", "zero"},
      {"negative section", "-2", ",0.00;(,0.00)", "(2,00)"},
      {"empty mask is the shortest text", "1234.50", "", "1234,5"},
      {"leading zeros", "7", "000", "007"},
      {"hash before the point drops a lone zero", "0.5", "#.00", ",50"},
      {"padded, then grouped", "7", "0,000", "0.007"},
      {"an empty zero section falls back to the first", "0", ",0.00;;", "0,00"},
      {"a negative with an empty section keeps its sign", "-1234.5", ",0.00;", "-1.234,50"},
  };
  // Values enter as text through FromString, so 0.125 is an exact tie and not a binary
  // approximation. SCOPED_TRACE names the failing row, since the loop shares one EXPECT line.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FormatarNumeroMascara(TDecimal::FromString(row.value), row.mask), row.out);
  }
  // a number longer than any amount: a mask of two hundred zeros, grouped
  std::string longo = "00";
  // 200 digits group as 2 + 66 × 3: the leading "00", 65 groups of ".000" and the final ".007"
  // added in the expectation.
  for (int i = 0; i < 65; ++i) longo += ".000";
  EXPECT_EQ(FormatarNumeroMascara(TDecimal(7), "," + std::string(200, '0')), longo + ".007");
}

TEST(ReportFormat, DateMasks) {
  // Month 10 and minute 7 differ, so a mix-up of the two meanings of "m" shows. The one-digit day,
  // minute and second show the padding, and 42 ms must come out as "042".
  TDateTime t = TDateTime::EncodeDateTime(2023, 10, 5, 14, 7, 9, 42);
  struct Row {
    const char* mask;
    const char* out;
  } rows[] = {
      {"dd/mm/yyyy", "05/10/2023"},
      {"dd/mm/yyyy hh:nn:ss", "05/10/2023 14:07:09"},
      {"hh:mm", "14:07"},
      {"d/m/yy", "5/10/23"},
      {"yyyy-mm-dd'T'hh:nn:ss.zzz", "2023-10-05T14:07:09.042"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.mask);
    EXPECT_EQ(FormatarDataHoraMascara(t, row.mask), row.out);
  }
  EXPECT_EQ(FormatarDataHoraMascara(TDateTime(), "dd/mm/yyyy"), "30/12/1899");
}

}  // namespace
