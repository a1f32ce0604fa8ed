/*
 * Checks the display text of column values through TextoExibicao alone, so the number and date
 * formatters are exercised by way of the type dispatch. One table drives a single loop, and a new
 * case needs only a new row.
 */
#include "platform/data/TFormatoExibicao.h"

#include <gtest/gtest.h>

namespace {

// Decimals are built from text, so the expected digits never pass through a binary float.
TDecimal D(const char* s) { return TDecimal::FromString(s); }

TEST(TFormatoExibicao, AmountsAndDatesAsTheOperatorReadsThem) {
  // The column type and scale are given apart from the value, because they choose the format:
  // 1234.56 held as text in a string column keeps its dot.
  struct {
    const char* name;
    TDBValue valor;
    TFieldType tipo;
    int escala;
    const char* espera;
  } const rows[] = {
      {"thousands grouped", TDBValue::Decimal(D("1234.56")), TFieldType::ftFMTBcd, 2, "1.234,56"},
      {"millions and a negative", TDBValue::Decimal(D("-1234567.5")), TFieldType::ftFMTBcd, 2,
       "-1.234.567,50"},
      {"a rate of five decimals keeps two", TDBValue::Decimal(D("13.45000")), TFieldType::ftFMTBcd,
       5, "13,45"},
      {"a rate with more shows them", TDBValue::Decimal(D("4.12500")), TFieldType::ftFMTBcd, 5,
       "4,125"},
      {"below a thousand", TDBValue::Decimal(D("999.9")), TFieldType::ftFMTBcd, 2, "999,90"},
      {"zero", TDBValue::Decimal(D("0")), TFieldType::ftFMTBcd, 4, "0,00"},
      {"a date", TDBValue::Date(TDateTime::EncodeDate(2026, 12, 3)), TFieldType::ftDate, 0,
       "03/12/2026"},
      {"a time-stamp", TDBValue::DateTime(TDateTime::EncodeDateTime(2026, 12, 3, 14, 5, 9, 0)),
       TFieldType::ftDateTime, 0, "03/12/2026 14:05:09"},
      {"a time-stamp at midnight is its date",
       TDBValue::DateTime(TDateTime::EncodeDateTime(2026, 12, 3, 0, 0, 0, 0)),
       TFieldType::ftDateTime, 0, "03/12/2026"},
      {"a text stays", TDBValue::Text("1234.56"), TFieldType::ftString, 0, "1234.56"},
      {"an id stays", TDBValue::Integer(123456), TFieldType::ftInteger, 0, "123456"},
      {"null is empty", TDBValue(), TFieldType::ftFMTBcd, 2, ""},
  };
  for (const auto& row : rows) {
    // Adds the row's name to a failure message, since all rows share one expectation line.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TextoExibicao(row.valor, row.tipo, row.escala), row.espera);
  }
}

}  // namespace
