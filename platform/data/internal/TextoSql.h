#pragma once
// Small texts of SQL that the data layer's units share.

#include <string>

namespace internal {

// Upper case of the ASCII letters, as the engine folds unquoted names; other bytes are kept.
std::string Upper(std::string s);
// A name as a quoted SQL identifier: "a""b" for a"b.
std::string QuoteIdent(const std::string& name);

}  // namespace internal
