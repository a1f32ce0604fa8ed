#pragma once
// TClassUtils: the framework's utility class; of it the suite uses the character removal of
// the CNPJ lookup page, which behaves as TacUtils.RemoveCarecter: every occurrence of each
// given character is removed, one character after the other.

#include <string>

class TClassUtils {
 public:
  static std::string RemoveCaracter(const std::string& texto, const std::string& caracteres);
};
