#pragma once
// Number in words of the utility pack: an amount written out in Brazilian Portuguese with its
// currency and cent words ("Mil duzentos e trinta e quatro Reais e cinquenta e seis Centavos"
// with the words "Real", "Reais", "Centavo", "Centavos"). The amount is rounded to cents (half
// away from zero); a negative one begins with "Menos". The first letter of the answer is a
// capital, the currency words are written as given, every other word in lower case. Raises
// std::out_of_range for amounts of a quintillion or more.

#include <string>

#include "platform/Decimal.h"

struct TPalavrasMoeda {
  std::string Singular = "real";
  std::string Plural = "reais";
  std::string CentavoSingular = "centavo";
  std::string CentavoPlural = "centavos";
};

std::string ValorPorExtenso(const TDecimal& valor, const TPalavrasMoeda& moeda = {});
// A whole number in words, masculine ("duzentos e um"), without currency; 0 is "zero".
std::string NumeroPorExtenso(int64_t numero);
