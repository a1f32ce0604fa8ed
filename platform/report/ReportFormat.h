#pragma once
// Display formats of the report engine, in the Brazilian form whatever the machine's locale:
// "," as decimal separator, "." for thousands, "/" and ":" in dates.
//
// FormatarNumeroMascara follows the float masks the templates and the report settings use:
// "0" a digit always shown, "#" a digit shown when significant, "." the place of the decimal
// separator, "," anywhere before it asks for thousands grouping, text in quotes and any other
// character is copied; up to three sections "positive;negative;zero". Rounding is half away from
// zero. An empty mask gives the shortest text. ",0.00" of 1234.5 is "1.234,50"; "0" of 5 is "5".
//
// FormatarDataHoraMascara: d dd m mm yy yyyy h hh n nn s ss zzz (m after h is minutes), text in
// quotes copied, everything else copied. A zero date prints as 30/12/1899.

#include <string>
#include <string_view>

#include "platform/DateTime.h"
#include "platform/Decimal.h"

std::string FormatarNumeroMascara(const TDecimal& valor, std::string_view mascara);
std::string FormatarDataHoraMascara(const TDateTime& valor, std::string_view mascara);
// Shortest exact text with "," as separator ("1234,5", "-0,25", "10").
std::string NumeroParaTextoBR(const TDecimal& valor);
