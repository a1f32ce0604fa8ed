#include "platform/DateTime.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace {

constexpr int64_t kMsPerDay = 86400000LL;

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

bool TDateTime::IsValidDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  int max = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  return day <= max;
}

TDateTime TDateTime::EncodeDate(int year, int month, int day) {
  if (!IsValidDate(year, month, day)) throw std::invalid_argument("Data inválida");
  int64_t days = DaysFromCivil(year, unsigned(month), unsigned(day)) + kUnixEpochSerialDay;
  return FromMilliseconds(days * kMsPerDay);
}

TDateTime TDateTime::EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                                    int msec) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 ||
      msec > 999)
    throw std::invalid_argument("Hora inválida");
  TDateTime t = EncodeDate(year, month, day);
  t.ms_ += ((hour * 60LL + minute) * 60 + second) * 1000 + msec;
  return t;
}

TDateTime TDateTime::FromDays(double days) {
  return FromMilliseconds(static_cast<int64_t>(std::llround(days * double(kMsPerDay))));
}

double TDateTime::ToDays() const { return double(ms_) / double(kMsPerDay); }

TDateTime TDateTime::Now() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  std::time_t secs = ts.tv_sec;
  struct tm lt;
  localtime_r(&secs, &lt);
  return EncodeDateTime(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min,
                        lt.tm_sec > 59 ? 59 : lt.tm_sec, int(ts.tv_nsec / 1000000));
}

TDateTime TDateTime::Today() { return Now().DateOnly(); }

void TDateTime::DecodeDate(int& year, int& month, int& day) const {
  CivilFromDays(FloorDiv(ms_, kMsPerDay) - kUnixEpochSerialDay, year, month, day);
}

void TDateTime::DecodeTime(int& hour, int& minute, int& second, int& msec) const {
  int64_t r = ms_ - FloorDiv(ms_, kMsPerDay) * kMsPerDay;
  msec = int(r % 1000);
  r /= 1000;
  second = int(r % 60);
  r /= 60;
  minute = int(r % 60);
  hour = int(r / 60);
}

int TDateTime::Year() const {
  int y, m, d;
  DecodeDate(y, m, d);
  return y;
}
int TDateTime::Month() const {
  int y, m, d;
  DecodeDate(y, m, d);
  return m;
}
int TDateTime::Day() const {
  int y, m, d;
  DecodeDate(y, m, d);
  return d;
}

int TDateTime::DayOfWeek() const {
  // 30 Dec 1899 was a Saturday.
  int64_t days = FloorDiv(ms_, kMsPerDay);
  int64_t w = (days + 6) % 7;
  if (w < 0) w += 7;
  return int(w) + 1;
}

TDateTime TDateTime::DateOnly() const {
  return FromMilliseconds(FloorDiv(ms_, kMsPerDay) * kMsPerDay);
}

TDateTime TDateTime::TimeOnly() const { return FromMilliseconds(ms_ - DateOnly().ms_); }

std::string TDateTime::IsoDate() const {
  int y, m, d;
  DecodeDate(y, m, d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return buf;
}

std::string TDateTime::IsoDateTime() const {
  int h, n, s, z;
  DecodeTime(h, n, s, z);
  char buf[16];
  std::snprintf(buf, sizeof buf, "T%02d:%02d:%02d", h, n, s);
  return IsoDate() + buf;
}
