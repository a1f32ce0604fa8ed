#pragma once
// Small texts the framework's units share.

#include <openssl/evp.h>

#include <string>

#include "platform/DateTime.h"
#include "platform/Decimal.h"

namespace kv_interno {

// "1.234,50": thousands and decimals in the Brazilian way, `casas` places.
std::string NumeroComMilhares(const TDecimal& v, int casas);
// "dd/mm/yyyy", the short date of the screens.
std::string DataCurta(const TDateTime& d);
// The digest of the bytes (EVP_sha1(), EVP_md5(), ...).
std::string Resumo(const std::string& dados, const EVP_MD* md);
// Upper case of the letters a to z only (as the framework compares names).
std::string MaiusculasASCII(std::string s);

}  // namespace kv_interno
