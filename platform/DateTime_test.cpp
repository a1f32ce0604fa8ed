#include "platform/DateTime.h"

#include <gtest/gtest.h>

TEST(TDateTime, SerialDaysMatchTheHistoricCount) {
  EXPECT_EQ(TDateTime::EncodeDate(1899, 12, 30).Milliseconds(), 0);
  EXPECT_DOUBLE_EQ(TDateTime::EncodeDate(2000, 1, 1).ToDays(), 36526.0);
  EXPECT_DOUBLE_EQ(TDateTime::EncodeDateTime(2024, 2, 29, 18, 0, 0).ToDays(), 45351.75);
  TDateTime before = TDateTime::EncodeDateTime(1899, 12, 29, 6, 0, 0);
  int y, m, d, h, n, s, z;
  before.DecodeDate(y, m, d);
  before.DecodeTime(h, n, s, z);
  EXPECT_EQ(std::make_tuple(y, m, d, h, n, s), std::make_tuple(1899, 12, 29, 6, 0, 0));
}

TEST(TDateTime, RejectsDaysThatDoNotExist) {
  EXPECT_THROW(TDateTime::EncodeDate(2023, 2, 29), std::invalid_argument);
  EXPECT_THROW(TDateTime::EncodeDate(1900, 2, 29), std::invalid_argument);
  EXPECT_NO_THROW(TDateTime::EncodeDate(2000, 2, 29));
  EXPECT_THROW(TDateTime::EncodeDateTime(2024, 1, 1, 24, 0, 0), std::invalid_argument);
}

TEST(TDateTime, DayOfWeekAndTexts) {
  EXPECT_EQ(TDateTime::EncodeDate(2026, 12, 15).DayOfWeek(), 3);  // a Tuesday
  EXPECT_EQ(TDateTime::EncodeDateTime(2026, 1, 2, 3, 4, 5).IsoDateTime(), "2026-01-02T03:04:05");
}
