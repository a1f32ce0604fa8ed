#pragma once
// TCNUtils: the invoice sender's text helpers used by its e-mail bodies. Class methods only.

#include <string>

class TCNUtils {
 public:
  // The text with every occurrence of each character of `Letra` removed, in list order.
  static std::string RemoveCaracter(const std::string& str, const std::string& Letra);
  // Strips ".", ",", "-" and "/"; with `Format`, more than 12 characters come out as a CNPJ
  // (99.999.999/9999-99), fewer as a CPF (999.999.999-99); short input gives a partial mask.
  static std::string MascaraCNPJ(const std::string& CNPJ, bool Format);
};
