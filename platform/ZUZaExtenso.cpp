/*
 * Writes numbers and money amounts in Portuguese words. A number is cut into groups of three
 * digits, each group is worded on its own and followed by its scale word, and the joins between
 * groups depend on which non-zero group comes last. The money version rounds to cents, words the
 * whole part and the cents separately with that same routine, then adds the currency words, the
 * sign and the capital letter.
 */
#include "platform/ZUZaExtenso.h"

#include <stdexcept>
#include <vector>

#include "platform/ZUZaUtil.h"

namespace {

const char* const kUnidades[] = {"zero",   "um",        "dois",      "três",    "quatro",
                                 "cinco",  "seis",      "sete",      "oito",    "nove",
                                 "dez",    "onze",      "doze",      "treze",   "quatorze",
                                 "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
// The first two entries are blank because numbers below 20 take their word from kUnidades.
const char* const kDezenas[] = {"",          "",         "vinte",   "trinta",  "quarenta",
                                "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const char* const kCentenas[] = {
    "",           "cento",      "duzentos",   "trezentos",  "quatrocentos",
    "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};

// 1 to 999.
std::string Grupo(int n) {
  // Exactly one hundred has its own word; 101 to 199 use "cento", as in "cento e um".
  if (n == 100) return "cem";
  std::vector<std::string> partes;
  if (n >= 100) partes.push_back(kCentenas[n / 100]);
  int resto = n % 100;
  if (resto >= 20) {
    partes.push_back(kDezenas[resto / 10]);
    if (resto % 10) partes.push_back(kUnidades[resto % 10]);
  } else if (resto > 0) {
    partes.push_back(kUnidades[resto]);
  }
  std::string s;
  // 234 gives the parts "duzentos", "trinta" and "quatro", joined as "duzentos e trinta e quatro".
  for (const auto& p : partes) s += (s.empty() ? "" : " e ") + p;
  return s;
}

struct TEscala {
  const char* singular;
  const char* plural;
};
// Index 0 is the units group.
const TEscala kEscalas[] = {{"", ""},
                            {"mil", "mil"},
                            {"milhão", "milhões"},
                            {"bilhão", "bilhões"},
                            {"trilhão", "trilhões"},
                            {"quatrilhão", "quatrilhões"}};

// Takes the whole first UTF-8 character, its continuation bytes (10xxxxxx) included, so that an
// accented first letter is not split.
std::string Capitaliza(const std::string& s) {
  if (s.empty()) return s;
  std::size_t n = 1;
  while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
  return Maiusculas(s.substr(0, n)) + s.substr(n);
}

}  // namespace

std::string NumeroPorExtenso(int64_t numero) {
  if (numero == 0) return "zero";
  if (numero < 0) return "menos " + NumeroPorExtenso(-numero);
  std::vector<int> grupos;  // from the units up
  // 1234567 becomes 567, 234, 1.
  for (int64_t n = numero; n > 0; n /= 1000) grupos.push_back(static_cast<int>(n % 1000));
  // Six scales cover up to 18 digits; a seventh group has no word.
  if (grupos.size() > std::size(kEscalas))
    throw std::out_of_range("Valor muito grande para escrever por extenso.");
  std::string s;
  // the last group gets "e" when it is below a hundred or a round hundred ("mil e cem",
  // "mil e vinte"), a blank otherwise ("mil duzentos e trinta"); higher groups a comma
  int ultimo = -1;
  // Finds the lowest non-zero group, the last one spoken. For 1200000 the groups are 0, 200, 1, so
  // it is index 1 and the result is "um milhão e duzentos mil".
  for (std::size_t i = 0; i < grupos.size(); ++i)
    if (grupos[i]) {
      ultimo = static_cast<int>(i);
      break;
    }
  for (std::size_t i = grupos.size(); i-- > 0;) {
    const int g = grupos[i];
    if (!g) continue;
    std::string palavra;
    if (i == 0)
      palavra = Grupo(g);
    else if (i == 1)
      palavra = g == 1 ? "mil" : Grupo(g) + " mil";
    else
      palavra = Grupo(g) + " " + (g == 1 ? kEscalas[i].singular : kEscalas[i].plural);
    if (!s.empty()) {
      if (static_cast<int>(i) == ultimo)
        s += (g < 100 || g % 100 == 0) ? " e " : " ";
      else
        s += ", ";
    }
    s += palavra;
  }
  return s;
}

std::string ValorPorExtenso(const TDecimal& valor, const TPalavrasMoeda& moeda) {
  const TDecimal v = Abs(valor.Round(2));
  // This check must come before ToInt64: it keeps the whole part within 18 digits, which fits both
  // int64_t and the six scales.
  if (v >= TDecimal::FromString("1000000000000000000"))
    throw std::out_of_range("Valor muito grande para escrever por extenso.");
  const int64_t inteiro = v.ToInt64();
  // For 1234.56 the remainder 0.56 times 100 gives 56; it is a whole number because v is already
  // rounded to cents.
  const int64_t centavos = ((v - TDecimal(inteiro)) * TDecimal(100)).ToInt64();
  std::string s;
  // The whole part is left out for amounts such as 0.01, but zero itself is still written, as
  // "zero reais".
  if (inteiro > 0 || centavos == 0) {
    s = NumeroPorExtenso(inteiro);
    // "um milhão de reais": a number that ends in a million or more takes "de"
    if (inteiro >= 1000000 && inteiro % 1000000 == 0) s += " de";
    s += " " + (inteiro == 1 ? moeda.Singular : moeda.Plural);
  }
  if (centavos > 0) {
    if (!s.empty()) s += " e ";
    s += NumeroPorExtenso(centavos) + " " +
         (centavos == 1 ? moeda.CentavoSingular : moeda.CentavoPlural);
  }
  // The sign comes from the rounded amount, so -0.004 is not written as negative. The prefix goes
  // in before Capitaliza, which then capitalises "Menos".
  if (valor.Round(2).Sign() < 0) s = "menos " + s;
  return Capitaliza(s);
}
