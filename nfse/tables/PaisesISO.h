#pragma once
// BACEN country codes (the NF-e's numbering, by which the NFS-e document records countries; 1058
// is Brazil) to the ISO 3166-1 alpha-2 codes of the national NFS-e standard's XML and back, over
// the 248 countries built into the program from data/bacen (checked at build time). No state.

#include <cstdint>
#include <string>
#include <string_view>

// The two capital letters of the country; the empty text for a code that is no country's. There
// is no fallback code: a writer that finds none leaves the element out and raises an alert, so no
// document says "ZZ" for a country it does not know.
std::string CodigoPaisToSiglaISO(std::int32_t CodigoPais);

// The BACEN code of the country whose ISO code equals the text exactly (case included, nothing
// trimmed: "br" and " BR" are no code); -1 for any other text, the empty one included.
std::int32_t SiglaISOToCodigoPais(std::string_view SiglaISO);
