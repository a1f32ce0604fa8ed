#pragma once
// The document validator: CPF, CNPJ, state registration (inscrição estadual) of each of the 27
// states, SUFRAMA registration, GTIN-8/12/13/14 and the GTIN prefix. Each check answers with an
// error text in the operator's words, empty when the document is valid; none raises. Punctuation
// (". - /" and blanks) is accepted around the digits; any other character makes the document
// invalid.

#include <string>
#include <string_view>

std::string ValidarCPF(std::string_view cpf);
std::string ValidarCNPJ(std::string_view cnpj);
// `uf` is the state acronym (upper or lower case). The word "ISENTO" (exempt, any case, blanks
// around it) is valid for every state. São Paulo's rural producers start with "P".
std::string ValidarIE(std::string_view ie, std::string_view uf);
// SUFRAMA registration: 9 digits (8 when the leading zero is left out), the last a modulo-11
// check digit over the first eight.
std::string ValidarSUFRAMA(std::string_view suframa);
// GTIN-8, 12, 13 or 14 with its check digit.
std::string ValidarGTIN(std::string_view gtin);
// The GS1 prefix of a GTIN must belong to a member organisation (or be an ISBN/ISSN); prefixes
// for restricted circulation (in-store codes, coupons, refunds) and unassigned ones fail.
std::string ValidarPrefixoGTIN(std::string_view gtin);
