#include "programs/lumeport/CNUtils.h"

std::string TCNUtils::RemoveCaracter(const std::string& str, const std::string& Letra) {
  std::string s = str;
  for (char c : Letra) std::erase(s, c);
  return s;
}

std::string TCNUtils::MascaraCNPJ(const std::string& CNPJ, bool Format) {
  const std::string d = RemoveCaracter(CNPJ, ".,-/");
  if (!Format) return d;
  // Copy of the text, 1-based: parts beyond the end come out empty
  auto copy = [&](size_t from1, size_t n) {
    return from1 - 1 < d.size() ? d.substr(from1 - 1, n) : "";
  };
  if (d.size() > 12)
    return copy(1, 2) + "." + copy(3, 3) + "." + copy(6, 3) + "/" + copy(9, 4) + "-" + copy(13, 2);
  return copy(1, 3) + "." + copy(4, 3) + "." + copy(7, 3) + "-" + copy(10, 2);
}
