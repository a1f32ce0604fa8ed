/*
 * Changes text byte by byte; the cast to unsigned char matters because toupper is undefined for
 * the negative values of non-ASCII bytes.
 */
#include "platform/data/internal/TextoSql.h"

#include <cctype>

namespace internal {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string QuoteIdent(const std::string& name) {
  std::string r = "\"";
  for (char c : name) {
    if (c == '"') r += '"';
    r += c;
  }
  return r + '"';
}

}  // namespace internal
