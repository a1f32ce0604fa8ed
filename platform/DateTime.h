#pragma once
// TDateTime: a wall-clock date and time, counted in milliseconds from 30 December 1899 00:00 so
// that its day count matches the layouts' historic serial dates. The zero value means "no date
// given". The UTC offset is not part of the value: the time-zone settings decide the offset
// written after a date-time, and a value read with an offset keeps it in `OffsetMinutes`.

#include <cstdint>
#include <optional>
#include <string>

class TDateTime {
 public:
  constexpr TDateTime() = default;

  // Raises std::invalid_argument for a day or time that does not exist.
  static TDateTime EncodeDate(int year, int month, int day);
  static TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                                  int msec = 0);
  static bool IsValidDate(int year, int month, int day);
  static TDateTime FromMilliseconds(int64_t ms) {
    TDateTime t;
    t.ms_ = ms;
    return t;
  }
  // From/to the serial day count with the time as fraction (rounded to the millisecond).
  static TDateTime FromDays(double days);
  double ToDays() const;

  static TDateTime Now();    // local wall clock (of RelogioUnixMs)
  static TDateTime Today();  // local date, time 00:00

  int64_t Milliseconds() const { return ms_; }
  bool IsZero() const { return ms_ == 0; }

  void DecodeDate(int& year, int& month, int& day) const;
  void DecodeTime(int& hour, int& minute, int& second, int& msec) const;
  int Year() const;
  int Month() const;
  int Day() const;
  // 1 = Sunday .. 7 = Saturday.
  int DayOfWeek() const;

  TDateTime DateOnly() const;
  TDateTime TimeOnly() const;
  // The same zone's date-time that much later (the offset kept).
  TDateTime AddDays(int64_t days) const { return Somar(days * 86400000LL); }
  TDateTime AddSeconds(int64_t s) const { return Somar(s * 1000LL); }
  TDateTime AddMinutes(int64_t m) const { return Somar(m * 60000LL); }

  // "yyyy-mm-ddThh:nn:ss" and "yyyy-mm-dd"; plain texts for logs and tests.
  std::string IsoDateTime() const;
  std::string IsoDate() const;

  std::optional<int> OffsetMinutes;  // offset the value was read with, when it carried one

  friend bool operator==(const TDateTime& a, const TDateTime& b) { return a.ms_ == b.ms_; }
  friend bool operator!=(const TDateTime& a, const TDateTime& b) { return a.ms_ != b.ms_; }
  friend bool operator<(const TDateTime& a, const TDateTime& b) { return a.ms_ < b.ms_; }
  friend bool operator<=(const TDateTime& a, const TDateTime& b) { return a.ms_ <= b.ms_; }
  friend bool operator>(const TDateTime& a, const TDateTime& b) { return a.ms_ > b.ms_; }
  friend bool operator>=(const TDateTime& a, const TDateTime& b) { return a.ms_ >= b.ms_; }

 private:
  TDateTime Somar(int64_t ms) const {
    TDateTime t = FromMilliseconds(ms_ + ms);
    t.OffsetMinutes = OffsetMinutes;
    return t;
  }
  int64_t ms_ = 0;
};

// Days between 1 January 1970 and 30 December 1899.
inline constexpr int64_t kUnixEpochSerialDay = 25569;

// The one clock the programs read: milliseconds since 1970-01-01 UTC. It is the machine's,
// moved by a fixed amount when the environment's TESSALY_RELOGIO names the moment the process
// is to read on its first look: a date and time with its zone ("2026-12-18T02:59:59.900Z"), or
// a time with its zone alone ("23:59:59.9-03:00", "00:05:00Z") for its next occurrence. The
// tests run at the hour they name, and the clock goes on from there. A text of another form is
// refused at that first look (std::invalid_argument naming it). Thread-safe.
int64_t RelogioUnixMs();
// The same, in whole seconds (what time(nullptr) would give).
int64_t RelogioUnixSegundos();
// Moves the clock so that it reads `unixMs` now (tests); thread-safe.
void DefinirRelogio(int64_t unixMs);
// What TESSALY_RELOGIO's text names when the machine reads `maquinaUnixMs`; nullopt for a text
// of another form.
std::optional<int64_t> MomentoDoRelogio(const std::string& texto, int64_t maquinaUnixMs);
// "yyyy-mm-ddThh:nn:ss[.fff](Z|+hh:mm|-hh:mm)" as milliseconds since 1970 UTC; nullopt for any
// other text.
std::optional<int64_t> InstanteIsoUnixMs(const std::string& texto);
