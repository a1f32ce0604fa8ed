/*
 * Checks the data set from the outside: conversion on the way in, lookup by name, the cursor, the
 * open and closed states, and the exact error texts. Most tests start from NovoEmitente, which
 * hands over an open, empty set with mixed field types, then append, post and call First before
 * reading back.
 */
#include "platform/report/ReportDataSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace {

// The set cannot be copied or moved, so it is returned through a pointer. The order of the fields
// matters to the test that expects index 3 for "vprod", and the size 10 of XLgr is what the
// cutting cases rely on.
std::unique_ptr<TReportDataSet> NovoEmitente() {
  auto p = std::make_unique<TReportDataSet>("Emitente");
  TReportDataSet& ds = *p;
  ds.AddField("CNPJ", TReportFieldType::ftString, 18);
  ds.AddField("XLgr", TReportFieldType::ftString, 10);
  ds.AddField("nItem", TReportFieldType::ftInteger);
  ds.AddField("vProd", TReportFieldType::ftFloat);
  ds.AddField("dhEmi", TReportFieldType::ftDateTime);
  ds.AddField("Logo", TReportFieldType::ftBlob);
  // Opening comes last, because AddField refuses an open set.
  ds.CreateDataSet();
  return p;
}

TEST(TReportDataSet, TextsKeepWhatTheAnsiCodePageHoldsCutToTheFieldSize) {
  // In the third case "São Paulo " already fills the 10 characters, so the "?" that replaces the
  // tick is the eleventh and gets cut. The fourth case is short enough for the "?" to remain.
  struct Row {
    const char* name;
    const char* in;
    const char* out;
  } rows[] = {
      {"short text unchanged", "Rua A", "Rua A"},
      {"cut at size in characters, not bytes", "Açaí Ção Três", "Açaí Ção T"},
      {"character outside the code page becomes ?", "São Paulo ✓", "São Paulo "},
      {"outside character kept as ? when within size", "a✓b", "a?b"},
      {"euro sign exists in the code page", "€ 10", "€ 10"},
  };
  // a value, a text kept by the caller and a text handed over all go in alike
  const std::function<void(TReportDataSet&, const char*)> formas[] = {
      [](TReportDataSet& ds, const char* t) { ds.SetField("XLgr", t); },
      [](TReportDataSet& ds, const char* t) {
        // A named string is an lvalue, so this picks the overload that copies; the temporary in
        // the next form picks the one that moves.
        const std::string texto = t;
        ds.SetText("XLgr", texto);
      },
      [](TReportDataSet& ds, const char* t) { ds.SetText("XLgr", std::string(t)); },
  };
  for (const auto& row : rows) {
    for (size_t f = 0; f < std::size(formas); ++f) {
      SCOPED_TRACE(std::string(row.name) + ", way " + std::to_string(f));
      // A new set for each combination keeps rows and remembered lookups of one case from reaching
      // the next.
      auto owner = NovoEmitente();
      TReportDataSet& ds = *owner;
      ds.Append();
      formas[f](ds, row.in);
      ds.Post();
      ds.First();
      EXPECT_EQ(ds.FieldValue("XLgr").Text(), row.out);
    }
  }
}

TEST(TReportDataSet, ATextPutInAFieldOfAnotherTypeIsReadAsThatType) {
  auto owner = NovoEmitente();
  TReportDataSet& ds = *owner;
  ds.Append();
  ds.SetText("nItem", std::string("12"));
  // The comma has to be read as the decimal mark, while the caller's own string must come out
  // unchanged, which is checked after the reads.
  const std::string valor = "1234,5678";
  ds.SetText("vProd", valor);
  ds.Post();
  ds.First();
  EXPECT_EQ(ds.FieldValue("nItem").Integer(), 12);
  EXPECT_EQ(ds.FieldValue("vProd").Number(), TDecimal::FromString("1234.5678"));
  EXPECT_EQ(valor, "1234,5678");
  ds.Append();
  // The row is open, so the error can only come from the text that is no integer.
  EXPECT_THROW(ds.SetText("nItem", std::string("doze")), EReportError);
}

TEST(TReportDataSet, FieldsAreFoundWithoutRegardToCase) {
  auto owner = NovoEmitente();
  TReportDataSet& ds = *owner;
  ds.Append();
  ds.SetField("xlgr", "Rua B");
  // The int goes through the double overload and comes back as an integer because the field is
  // one.
  ds.SetField("NITEM", 7);
  ds.Post();
  ds.First();
  EXPECT_EQ(ds.FieldValue("XLGR").Text(), "Rua B");
  EXPECT_EQ(ds.FieldValue("nitem").Integer(), 7);
  EXPECT_EQ(ds.FieldIndex("vprod"), 3);
  EXPECT_EQ(ds.FieldIndex("nada"), -1);
}

TEST(TReportDataSet, FloatsHoldExactDecimalsAndUnsetFieldsStayNull) {
  auto owner = NovoEmitente();
  TReportDataSet& ds = *owner;
  ds.Append();
  ds.SetField("vProd", TDecimal::FromString("1234.5678"));
  ds.Post();
  ds.Append();
  // The double nearest to 0.1 is not exactly 0.1; the field must hold the rounded decimal, not the
  // binary remainder.
  ds.SetField("vProd", 0.1);
  ds.SetField("nItem", "12");
  ds.Post();
  ds.First();
  EXPECT_EQ(ds.FieldValue("vProd").Number(), TDecimal::FromString("1234.5678"));
  EXPECT_TRUE(ds.FieldValue("CNPJ").IsNull());
  EXPECT_TRUE(ds.FieldValue("dhEmi").IsNull());
  ds.Next();
  EXPECT_EQ(ds.FieldValue("vProd").Number(), TDecimal::FromString("0.1"));
  EXPECT_EQ(ds.FieldValue("nItem").Integer(), 12);
  // The second Next steps past the last of the two rows, where reading gives null instead of an
  // error.
  ds.Next();
  EXPECT_TRUE(ds.Eof());
  EXPECT_TRUE(ds.FieldValue("vProd").IsNull());
}

TEST(TReportDataSet, RecreatingEmptiesAndClosingDropsRows) {
  auto owner = NovoEmitente();
  TReportDataSet& ds = *owner;
  ds.Append();
  ds.SetField("CNPJ", "1");
  ds.Post();
  ds.CreateDataSet();
  EXPECT_EQ(ds.RecordCount(), 0);
  // Posting with no field set still adds a row, so Close has something to drop.
  ds.Append();
  ds.Post();
  ds.Close();
  EXPECT_FALSE(ds.Active());
  EXPECT_EQ(ds.RecordCount(), 0);
  // This is allowed only because the set was closed just before.
  ds.ClearFields();
  EXPECT_EQ(ds.FieldCount(), 0);
}

TEST(TReportDataSet, DefiningFieldsClosesTheSetAndReplacesItsFields) {
  auto owner = NovoEmitente();
  TReportDataSet& ds = *owner;
  // The set is open and holds a row here, so DefineFields has to close it by itself; no call to
  // Close is needed first.
  ds.Append();
  ds.Post();
  ds.DefineFields({{"Chave", TReportFieldType::ftString, 44}, {"vNF", TReportFieldType::ftFloat}});
  EXPECT_FALSE(ds.Active());
  EXPECT_EQ(ds.RecordCount(), 0);
  ASSERT_EQ(ds.FieldCount(), 2);
  EXPECT_EQ(ds.FieldDef(0).Name, "Chave");
  EXPECT_EQ(ds.FieldDef(0).DataType, TReportFieldType::ftString);
  EXPECT_EQ(ds.FieldDef(0).Size, 44);
  EXPECT_EQ(ds.FieldDef(1).Name, "vNF");
  EXPECT_EQ(ds.FieldDef(1).DataType, TReportFieldType::ftFloat);
  EXPECT_EQ(ds.FieldDef(1).Size, 0);
  // Lookup must follow the new fields and still ignore case.
  EXPECT_EQ(ds.FieldIndex("chave"), 0);
}

// Messages are compared whole, so a change to the wording, the field name or the type name in an
// error has to be repeated here.
TEST(TReportDataSet, MisuseIsRefusedNamingDataSetAndField) {
  struct Row {
    const char* name;
    std::function<void(TReportDataSet&)> act;
    const char* message;
  } rows[] = {
      {"unknown field",
       [](TReportDataSet& ds) {
         // Without Append, the check for a row in progress would fail first and hide the unknown
         // field.
         ds.Append();
         ds.SetField("XNome", "a");
       },
       "Campo \"XNome\" não encontrado no conjunto de dados \"Emitente\"."},
      {"set without append", [](TReportDataSet& ds) { ds.SetField("CNPJ", "a"); },
       "Conjunto de dados \"Emitente\" não está em inclusão."},
      {"post without append", [](TReportDataSet& ds) { ds.Post(); },
       "Conjunto de dados \"Emitente\" não está em inclusão."},
      {"field added to an open set",
       [](TReportDataSet& ds) { ds.AddField("X", TReportFieldType::ftString, 1); },
       "Conjunto de dados \"Emitente\" aberto: feche-o antes de alterar os campos."},
      {"text in an integer field",
       [](TReportDataSet& ds) {
         ds.Append();
         ds.SetField("nItem", "doze");
       },
       "Valor \"doze\" inválido para o campo inteiro \"nItem\" do conjunto de dados \"Emitente\"."},
      {"fraction in an integer field",
       [](TReportDataSet& ds) {
         // The message must show the refused 1.5 in the Brazilian form, "1,5".
         ds.Append();
         ds.SetField("nItem", TDecimal::FromString("1.5"));
       },
       "Valor \"1,5\" inválido para o campo inteiro \"nItem\" do conjunto de dados \"Emitente\"."},
      {"append to a closed set",
       [](TReportDataSet& ds) {
         // The fixture comes open, so it is closed here to reach the refusal in Append.
         ds.Close();
         ds.Append();
       },
       "Conjunto de dados \"Emitente\" fechado."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto owner = NovoEmitente();
    TReportDataSet& ds = *owner;
    try {
      row.act(ds);
      // Reached only when the act did not throw, so a misuse that is silently accepted fails the
      // test.
      ADD_FAILURE() << "no error";
    } catch (const EReportError& e) {
      EXPECT_EQ(std::string(e.what()), row.message);
    }
  }
}

TEST(TReportDataSet, DefaultTextsOfValues) {
  // The trailing zero goes and the comma becomes the decimal mark: 1234.50 prints as "1234,5".
  EXPECT_EQ(TReportValue(TDecimal::FromString("1234.50")).AsString(), "1234,5");
  EXPECT_EQ(TReportValue(TDateTime::EncodeDate(2026, 3, 4)).AsString(), "04/03/2026");
  EXPECT_EQ(TReportValue(TDateTime::EncodeDateTime(2026, 3, 4, 5, 6, 7)).AsString(),
            "04/03/2026 05:06:07");
  EXPECT_EQ(TReportValue(true).AsString(), "True");
  EXPECT_EQ(TReportValue().AsString(), "");
}

}  // namespace

TEST(AcharDataSet, TheSameSpellingFirstThenWithoutRegardToCase) {
  // The sets are never opened, since the search looks at names alone.
  TReportDataSet maiusculas("ITENS"), itens("Itens"), fatura("Fatura");
  const std::vector<TReportDataSet*> conjuntos = {&maiusculas, &itens, &fatura};
  EXPECT_EQ(AcharDataSet(conjuntos, "Itens"), &itens);
  // No set is spelt "itens", so the second pass takes the first match in list order, which is
  // "ITENS".
  EXPECT_EQ(AcharDataSet(conjuntos, "itens"), &maiusculas);
  EXPECT_EQ(AcharDataSet(conjuntos, "FATURA"), &fatura);
  EXPECT_EQ(AcharDataSet(conjuntos, "Duplicatas"), nullptr);
  EXPECT_EQ(AcharDataSet({}, "Itens"), nullptr);
}
