#pragma once
// IBGE municipality codes (seven digits, by which the system records municipalities) to the TOM
// codes of the federal revenue's municipality table (also called SIAFI codes, four digits, which
// some providers' web services use) and back, over the 5,570 pairs built into the program from
// data/siafi (checked at build time). No loading, no state: any thread may call them.

#include <cstdint>
#include <string>
#include <string_view>

// The TOM code of the municipality, four digits with its leading zeros ("0033"). A code without a
// municipality gives its own decimal text when it lies in 1..9999 ("33", not "0033"), otherwise
// the empty text. Raises nothing.
std::string CodIBGEToCodSIAFI(std::int32_t code);

// The IBGE code, seven digits, of the municipality with the TOM code `code`, read as a decimal
// integer: leading blanks, one sign and leading zeros are allowed ("0033", " 33", "+33"), nothing
// may follow the digits. Every integer outside 0..9997, or without a municipality, gives "-1".
// A text that is no decimal integer (the empty text, "33 ", "$21", letters) raises
// ENFSeConversaoException "'<text>' não é um valor inteiro válido.".
std::string CodSIAFIToCodIBGE(std::string_view code);
