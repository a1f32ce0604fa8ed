/*
 * Checks the text form of each kind and then the conversions between kinds, first those that
 * succeed and then those that must throw. Failures are compared by their full message, which names
 * both the value and the target type.
 */
#include "dfe/xml/ValorCampo.h"

#include <gtest/gtest.h>

namespace {

std::string Erro(const std::function<void()>& f) {
  try {
    f();
  } catch (const EValorCampoException& e) {
    return e.what();
  }
  // This text equals none of the expected messages, so a conversion that fails to throw fails the
  // comparison.
  return "(nada lançado)";
}

TEST(TValorCampo, TextForms) {
  struct Caso {
    const char* name;
    TValorCampo valor;
    std::string texto;
  };
  const Caso casos[] = {
      {"empty", TValorCampo(), ""},
      {"text", "abc", "abc"},
      {"integer", int64_t{-5000000000}, "-5000000000"},
      {"decimal keeps its digits", TDecimal::FromString("1234.50"), "1234.5"},
      {"binary number by 18 digits", 0.1, "0.1"},
      {"date", TDateTime::EncodeDate(2024, 3, 5), "05/03/2024"},
      {"date-time", TDateTime::EncodeDateTime(2024, 3, 5, 8, 9, 10), "05/03/2024 08:09:10"},
      {"Boolean", true, "True"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.valor.AsString(), c.texto);
  }
}

TEST(TValorCampo, Conversions) {
  EXPECT_EQ(TValorCampo(" -42 ").AsInteger(), -42);
  EXPECT_EQ(TValorCampo(TDecimal(7)).AsInt64(), 7);
  EXPECT_EQ(TValorCampo("2.5").AsDecimal(), TDecimal::FromString("2.5"));
  EXPECT_EQ(TValorCampo(2.675).AsDecimal(), TDecimal::FromString("2.675"));
  // Serial day 0 is 30 December 1899, so day 1 is the 31st.
  EXPECT_EQ(TValorCampo(1.0).AsDateTime(), TDateTime::EncodeDate(1899, 12, 31));
  EXPECT_TRUE(TValorCampo("TRUE").AsBoolean());
  // The literal 0 could also become a null `const char*`, but the integer template matches exactly
  // and wins, so the value is an integer.
  EXPECT_FALSE(TValorCampo(0).AsBoolean());
  EXPECT_EQ(TValorCampo(), TValorCampo());
  EXPECT_FALSE(TValorCampo(1) == TValorCampo("1"));  // kinds differ

  EXPECT_EQ(Erro([] { TValorCampo("12a3").AsInteger(); }),
            "Valor \"12a3\" não pode ser convertido para inteiro");
  EXPECT_EQ(Erro([] { TValorCampo(TDecimal::FromString("1.5")).AsInt64(); }),
            "Valor \"1.5\" não pode ser convertido para inteiro");
  // 5000000000 fits in 64 bits, so AsInt64 accepts it and only the 32-bit range check refuses it.
  EXPECT_EQ(Erro([] { TValorCampo(int64_t{5000000000}).AsInteger(); }),
            "Valor \"5000000000\" não pode ser convertido para inteiro de 32 bits");
  EXPECT_EQ(Erro([] { TValorCampo("x").AsDecimal(); }),
            "Valor \"x\" não pode ser convertido para número");
  EXPECT_EQ(Erro([] { TValorCampo("2024-01-01").AsDateTime(); }),
            "Valor \"2024-01-01\" não pode ser convertido para data/hora");
  EXPECT_EQ(Erro([] { TValorCampo("talvez").AsBoolean(); }),
            "Valor \"talvez\" não pode ser convertido para lógico");
}

}  // namespace
