/*
 * Checks the expression language through its public interface, with tables of named rows for
 * results, parse errors and evaluation errors, plus one test for text templates. TContext stands
 * in for the report engine by answering from two maps. Error rows compare the complete message, so
 * a change of wording or of the reported position breaks them.
 */
#include "platform/report/ReportExpression.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Fields are keyed as "DataSet.Field". Lookups use at(), so a name absent from the maps throws
// std::out_of_range and fails the test instead of passing as null. Parametros.Imagem is
// deliberately null, for the rule that null equals an empty text.
class TContext : public IReportExprContext {
 public:
  TReportValue Field(const std::string& ds, const std::string& f) override {
    return fields.at(ds + "." + f);
  }
  TReportValue Variable(const std::string& name) override { return vars.at(name); }
  std::map<std::string, TReportValue> fields = {
      {"Emitente.XNome", TReportValue("São João")},
      {"CalculoImposto.VTotTrib", TReportValue(TDecimal::FromString("12.5"))},
      {"Parametros.Imagem", TReportValue()},
      {"Identificacao.dhEmi", TReportValue(TDateTime::EncodeDateTime(2023, 10, 5, 14, 7, 9))},
      {"Nota.nNF", TReportValue(123)},
  };
  std::map<std::string, TReportValue> vars = {{"Page", TReportValue(2)},
                                              {"PossuiNFe", TReportValue("S")}};
};

TEST(ReportExpression, Evaluation) {
  // out is the AsString form of the result, with a decimal comma: 12.5 * 2 + 0.25 is expected as
  // "25,25", and a Boolean as "True".
  struct Row {
    const char* name;
    const char* expr;
    std::string out;
  } rows[] = {
      {"quoted field", "Emitente.\"XNome\"", "São João"},
      {"field in angles", "<Emitente.\"XNome\">", "São João"},
      {"bare field", "Emitente.XNome", "São João"},
      {"variable", "Page", "2"},
      {"concatenation", "'Folha ' + Page", "Folha 2"},
      {"arithmetic keeps decimals", "CalculoImposto.VTotTrib * 2 + 0.25", "25,25"},
      {"integer division and remainder", "7 div 2 + 7 mod 2", "4"},
      {"precedence", "1 + 2 * 3", "7"},
      {"unary minus", "-(2 - 5)", "3"},
      {"comparison with null as empty", "Parametros.Imagem = ''", "True"},
      {"not and or", "not (Page > 3) and (PossuiNFe = 'S' or Page = 0)", "True"},
      {"IIF", "IIF(CalculoImposto.VTotTrib > 0, 'com tributos', 'sem')", "com tributos"},
      {"FormatFloat", "FormatFloat(',0.00', 1234.5)", "1.234,50"},
      {"FormatDateTime", "FormatDateTime('dd/mm/yyyy hh:nn', Identificacao.dhEmi)",
       "05/10/2023 14:07"},
      {"DateToStr", "DateToStr(Identificacao.dhEmi)", "05/10/2023"},
      {"Copy counts characters", "Copy(Emitente.XNome, 2, 3)", "ão "},
      {"Copy past the end", "Copy(Emitente.XNome, 6, 9223372036854775807)", "oão"},
      {"Length counts characters", "Length(Emitente.XNome)", "8"},
      {"Pos", "Pos('João', Emitente.XNome)", "5"},
      {"case functions", "UpperCase(Emitente.XNome) + LowerCase('ÇA')", "SÃO JOÃOça"},
      {"Trim", "Trim('  a  ')", "a"},
      {"IntToStr of an integer field", "IntToStr(Nota.nNF)", "123"},
      {"quote doubled in text", "'d''água'", "d'água"},
      {"case-insensitive keywords", "TRUE AND NOT False", "True"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TContext ctx;
    EXPECT_EQ(TReportExpression::Parse(row.expr).Evaluate(ctx).AsString(), row.out);
  }
}

TEST(ReportExpression, RefusedWhenParsed) {
  // Must outlive rows, which keeps only its c_str(). The limit is hit after 100 parentheses have
  // been read, hence position 101 in the message, long before the end of the text.
  const std::string nested = std::string(100000, '(') + "1";
  struct Row {
    const char* name;
    const char* expr;
    // Positions are 1-based and tell where the parser stood: "Shell" is refused right after its
    // five letters, at 6, but a wrong argument count only after the closing parenthesis, at 10 for
    // the nine characters of "IIF(1, 2)".
    const char* message;
  } rows[] = {
      {"empty", "  ", "expressão vazia"},
      {"unknown function", "Shell('x')", "função desconhecida \"Shell\" na posição 6"},
      {"wrong argument count", "IIF(1, 2)", "a função IIF espera 3 argumento(s) na posição 10"},
      {"unclosed text", "'abc", "texto sem aspas de fechamento na posição 5"},
      {"trailing text", "1 2", "texto a mais na posição 3"},
      {"stray character", "1 + ;", "caractere inesperado \";\" na posição 5"},
      {"unclosed angles", "<Emitente.\"XNome\"", "\">\" esperado na posição 18"},
      {"unclosed parenthesis", "(1 + 2", "\")\" esperado na posição 7"},
      {"nesting that would exhaust the stack", nested.c_str(),
       "expressão aninhada demais na posição 101"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      TReportExpression::Parse(row.expr);
      // Reached only if nothing was thrown; without it, an expression wrongly accepted would pass
      // unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const EReportExpressionError& e) {
      EXPECT_EQ(std::string(e.what()), row.message);
    }
  }
}

TEST(ReportExpression, RefusedWhenEvaluated) {
  struct Row {
    const char* name;
    const char* expr;
    // No positions here, because evaluation works on the tree, which does not keep them. Page is 2
    // in TContext, which makes "Page - 2" a zero divisor.
    const char* message;
  } rows[] = {
      {"division by zero", "1 / (Page - 2)", "divisão por zero"},
      {"condition that is no Boolean", "IIF(Page, 1, 2)",
       "a condição não é um valor lógico (\"2\")"},
      {"text compared with number", "Emitente.XNome > 3",
       "tipos incompatíveis na comparação de \"São João\" com \"3\""},
      {"arithmetic on text", "Emitente.XNome * 2", "operação \"*\" com \"São João\" e \"2\""},
      {"FormatFloat of text", "FormatFloat('0', 'a')",
       "a função FormatFloat espera um número, não \"a\""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TContext ctx;
    // Parsed outside the try, so a row refused already at this stage fails the test and cannot be
    // mistaken for an evaluation error.
    auto e = TReportExpression::Parse(row.expr);
    try {
      e.Evaluate(ctx);
      ADD_FAILURE() << "accepted";
    } catch (const EReportExpressionError& err) {
      EXPECT_EQ(std::string(err.what()), row.message);
    }
  }
}

TEST(ReportExpression, TextTemplatesSplitLiteralsAndExpressions) {
  auto t = TReportTextTemplate::Parse("Folha [Page] de [TotalPages]");
  // ASSERT and not EXPECT, because the lines below index into the segments. The four are "Folha ",
  // Page, " de " and TotalPages.
  ASSERT_EQ(t.Segments().size(), 4u);
  EXPECT_EQ(t.Segments()[0].Literal, "Folha ");
  EXPECT_EQ(t.Segments()[1].Expression.Source(), "Page");
  EXPECT_EQ(t.Segments()[3].Expression.Variables(), std::vector<std::string>{"TotalPages"});
  // Two closing brackets stand inside quotes, one in a field name and one in a text literal;
  // ending the expression at either would break the single segment expected here.
  auto f = TReportTextTemplate::Parse("[IIF(a.\"b]\" = ']', 'x', 'y')]");
  ASSERT_EQ(f.Segments().size(), 1u);
  ASSERT_EQ(f.Segments()[0].Expression.Fields().size(), 1u);
  EXPECT_EQ(f.Segments()[0].Expression.Fields()[0].Field, "b]");
  EXPECT_FALSE(TReportTextTemplate::Parse("sem expressões").HasExpressions());
}

}  // namespace
