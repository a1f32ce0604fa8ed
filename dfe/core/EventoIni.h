#pragma once
// What the INI forms of events (NF-e and CT-e) share: the exception of the NF-e event batch, which
// the date reader raises, and the date reader.

#include <stdexcept>
#include <string>

#include "platform/DateTime.h"

class EventoException : public std::runtime_error {
 public:
  explicit EventoException(const std::string& msg) : std::runtime_error(msg) {}
};

// Dates of the INI form of events (NF-e and CT-e): day, month and year separated by "/", "-" or
// "." (or the ISO form year-month-day), optionally followed by the time; empty or "0" is no date.
// Raises EventoException for any other text.
TDateTime LerDataHoraIni(const std::string& Texto);
