#include "platform/DateTime.h"

#include <gtest/gtest.h>

#include <ctime>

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

// 2026-12-18T01:00:00Z, the machine's reading in the rows below
constexpr int64_t kMaquina = 1797555600000LL;

TEST(Relogio, TheTestsMomentIsReadInEveryFormItTakes) {
  const struct {
    const char* nome;
    const char* texto;
    std::optional<int64_t> momento;
  } casos[] = {
      {"utc", "2026-12-18T01:00:00Z", kMaquina},
      {"milliseconds kept", "2026-12-18T01:00:00.995Z", kMaquina + 995},
      {"a tenth is 100 ms", "2026-12-17T22:00:00.9-03:00", kMaquina + 900},
      {"beyond the millisecond dropped", "2026-12-18T01:00:00.12345Z", kMaquina + 123},
      {"eastern zone", "2026-12-18T10:00:00+09:00", kMaquina},
      {"a time later today", "23:59:59.900-03:00", kMaquina + (2 * 3600 - 1) * 1000LL + 900},
      {"a time gone by today is tomorrow's", "00:05:00Z", kMaquina + (23 * 3600 + 300) * 1000LL},
      {"now itself is now", "01:00:00Z", kMaquina},
      {"no zone", "2026-12-18T01:00:00", std::nullopt},
      {"no time", "2026-12-18", std::nullopt},
      {"a day that does not exist", "2026-02-30T01:00:00Z", std::nullopt},
      {"a blank inside", "2026-12-18T 1:00:00Z", std::nullopt},
      {"a dot with no digits", "2026-12-18T01:00:00.Z", std::nullopt},
      {"trailing text", "2026-12-18T01:00:00Zx", std::nullopt},
      {"zone without minutes", "2026-12-18T01:00:00-03", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(MomentoDoRelogio(c.texto, kMaquina), c.momento);
  }
}

TEST(Relogio, NowAndTheDocumentsClockFollowTheClockSet) {
  const int64_t real = RelogioUnixMs();
  DefinirRelogio(kMaquina);
  const int64_t ms = RelogioUnixMs();
  const TDateTime agora = TDateTime::Now();
  DefinirRelogio(real);
  EXPECT_GE(ms, kMaquina);
  EXPECT_LT(ms, kMaquina + 5000);
  // the machine's zone is the tests' (UTC in CI): its wall clock is that moment's
  struct tm lt;
  const std::time_t s = static_cast<std::time_t>(kMaquina / 1000);
  localtime_r(&s, &lt);
  EXPECT_EQ(agora.Year(), lt.tm_year + 1900);
  EXPECT_EQ(agora.Day(), lt.tm_mday);
  EXPECT_GE(RelogioUnixMs(), real);
}
