/*
 * Checks amounts in words through a table of decimal strings and expected sentences, then the
 * default currency words and the upper limit. The rows concentrate on singular and plural, on the
 * joining "e", comma or blank between groups, and on the "de" after round millions.
 */
#include "platform/ZUZaExtenso.h"

#include <gtest/gtest.h>

namespace {

TEST(ZUZaExtenso, AmountsInWords) {
  // Capitalised currency words show that they are copied as given while the number words stay in
  // lower case.
  const TPalavrasMoeda maiusculas{"Real", "Reais", "Centavo", "Centavos"};
  struct Row {
    const char* valor;
    const char* esperado;
  } rows[] = {
      {"0", "Zero Reais"},
      {"1", "Um Real"},
      {"2", "Dois Reais"},
      {"0.01", "Um Centavo"},
      {"0.5", "Cinquenta Centavos"},
      {"1.01", "Um Real e um Centavo"},
      {"100", "Cem Reais"},
      {"101", "Cento e um Reais"},
      {"115.10", "Cento e quinze Reais e dez Centavos"},
      {"1000", "Mil Reais"},
      {"1020", "Mil e vinte Reais"},
      {"1100", "Mil e cem Reais"},
      {"1234.56", "Mil duzentos e trinta e quatro Reais e cinquenta e seis Centavos"},
      {"3333", "Três mil trezentos e trinta e três Reais"},
      {"21000", "Vinte e um mil Reais"},
      {"1000000", "Um milhão de Reais"},
      {"2000000", "Dois milhões de Reais"},
      {"1000001", "Um milhão e um Reais"},
      {"1200000", "Um milhão e duzentos mil Reais"},
      {"1234567", "Um milhão, duzentos e trinta e quatro mil quinhentos e sessenta e sete Reais"},
      {"1000000000", "Um bilhão de Reais"},
      {"0.005", "Um Centavo"},  // rounded half away from zero
      {"-12.5", "Menos doze Reais e cinquenta Centavos"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.valor);
    EXPECT_EQ(ValorPorExtenso(TDecimal::FromString(r.valor), maiusculas), r.esperado);
  }
  // No currency argument, so the lower-case defaults of TPalavrasMoeda are used.
  EXPECT_EQ(ValorPorExtenso(TDecimal(3)), "Três reais");
  // Ten to the eighteenth is the smallest amount refused.
  EXPECT_THROW(ValorPorExtenso(TDecimal::FromString("1000000000000000000")), std::out_of_range);
}

}  // namespace
