#include "platform/DateTime.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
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

namespace {

int64_t MaquinaUnixMs() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// How far the clock stands from the machine's (TESSALY_RELOGIO, DefinirRelogio).
std::atomic<int64_t> gDesvioMs{0};
std::once_flag gDesvioLido;

void LeDesvio() {
  std::call_once(gDesvioLido, [] {
    const char* t = std::getenv("TESSALY_RELOGIO");
    if (!t || !*t) return;
    const int64_t maquina = MaquinaUnixMs();
    const auto ms = MomentoDoRelogio(t, maquina);
    if (!ms) throw std::invalid_argument(std::string("TESSALY_RELOGIO inválido: ") + t);
    gDesvioMs = *ms - maquina;
  });
}

}  // namespace

std::optional<int64_t> MomentoDoRelogio(const std::string& texto, int64_t maquinaUnixMs) {
  if (auto ms = InstanteIsoUnixMs(texto)) return ms;
  // a time alone: its next occurrence, so that the certificates made for the run are valid
  const auto ms = InstanteIsoUnixMs("1970-01-01T" + texto);
  if (!ms) return std::nullopt;
  const int64_t doDia = *ms - FloorDiv(*ms, kMsPerDay) * kMsPerDay;  // its UTC time of day
  int64_t proximo = FloorDiv(maquinaUnixMs, kMsPerDay) * kMsPerDay + doDia;
  if (proximo < maquinaUnixMs) proximo += kMsPerDay;
  return proximo;
}

int64_t RelogioUnixMs() {
  LeDesvio();
  return MaquinaUnixMs() + gDesvioMs.load();
}

int64_t RelogioUnixSegundos() { return FloorDiv(RelogioUnixMs(), 1000); }

void DefinirRelogio(int64_t unixMs) {
  LeDesvio();  // a later first look must not undo this
  gDesvioMs = unixMs - MaquinaUnixMs();
}

std::optional<int64_t> InstanteIsoUnixMs(const std::string& texto) {
  size_t i = 0;
  // `n` digits at i, then the separator `sep` (0: none)
  auto campo = [&](size_t n, char sep, int& v) {
    v = 0;
    for (size_t k = 0; k < n; ++k, ++i) {
      if (i >= texto.size() || texto[i] < '0' || texto[i] > '9') return false;
      v = v * 10 + (texto[i] - '0');
    }
    if (sep == 0) return true;
    if (i >= texto.size() || texto[i] != sep) return false;
    ++i;
    return true;
  };
  int y, mo, d, h, mi, s;
  if (!campo(4, '-', y) || !campo(2, '-', mo) || !campo(2, 'T', d) || !campo(2, ':', h) ||
      !campo(2, ':', mi) || !campo(2, 0, s))
    return std::nullopt;
  int ms = 0;
  if (i < texto.size() && texto[i] == '.') {
    int casas = 0;
    for (++i; i < texto.size() && texto[i] >= '0' && texto[i] <= '9'; ++i, ++casas)
      if (casas < 3) ms = ms * 10 + (texto[i] - '0');
    if (casas == 0) return std::nullopt;
    for (; casas < 3; ++casas) ms *= 10;
  }
  int fuso = 0;
  if (i < texto.size() && texto[i] == 'Z') {
    ++i;
  } else if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) {
    const int sinal = texto[i++] == '-' ? -1 : 1;
    int fh, fm;
    if (!campo(2, ':', fh) || !campo(2, 0, fm) || fh > 23 || fm > 59) return std::nullopt;
    fuso = sinal * (fh * 60 + fm);
  } else {
    return std::nullopt;
  }
  if (i != texto.size() || !TDateTime::IsValidDate(y, mo, d) || h > 23 || mi > 59 || s > 59)
    return std::nullopt;
  const int64_t parede = TDateTime::EncodeDateTime(y, mo, d, h, mi, s, ms).Milliseconds() -
                         kUnixEpochSerialDay * kMsPerDay;
  return parede - int64_t(fuso) * 60000;
}

TDateTime TDateTime::Now() {
  const int64_t agora = RelogioUnixMs();
  std::time_t secs = static_cast<std::time_t>(FloorDiv(agora, 1000));
  struct tm lt;
  localtime_r(&secs, &lt);
  return EncodeDateTime(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min,
                        lt.tm_sec > 59 ? 59 : lt.tm_sec, int(agora - int64_t(secs) * 1000));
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
