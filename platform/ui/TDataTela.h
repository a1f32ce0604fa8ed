#pragma once
// The date boxes of the screens take their day from the suite's clock (RelogioUnixMs), never
// from Qt's: a screen and the documents it lists then read the same day, whatever hour the
// tests set. Header-only.

#include <QDate>

#include "platform/DateTime.h"

// The date part; an invalid QDate for the zero date.
inline QDate DataQt(const TDateTime& d) {
  return d.IsZero() ? QDate() : QDate(d.Year(), d.Month(), d.Day());
}

// Today in the machine's zone (the register's own dates, file names).
inline QDate HojeDaMaquina() { return DataQt(TDateTime::Today()); }
