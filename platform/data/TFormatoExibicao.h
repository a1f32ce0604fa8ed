#pragma once
// How the screens show values to the operator: amounts as 1.234,56 and dates as dd/mm/aaaa,
// whatever the column holds them as. Grids show every decimal and date column this way.

#include <string>

#include "platform/DateTime.h"
#include "platform/Decimal.h"
#include "platform/data/TDBValue.h"

// "1.234,56": thousands grouped with ".", "," before the decimals; at least `casasMin` decimals,
// and up to `casasMax` when the value has them (trailing zeros past `casasMin` dropped).
std::string FormataValorBR(const TDecimal& v, int casasMin = 2, int casasMax = 2);
// "31/12/2026", or "31/12/2026 14:05:09" with the time.
std::string FormataDataBR(const TDateTime& d, bool comHora = false);
// A column's value as a grid shows it: decimals and dates as above (a time-stamp at midnight as
// its date), anything else as its text; null is "".
std::string TextoExibicao(const TDBValue& v, TFieldType tipo, int escala);
