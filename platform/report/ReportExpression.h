#pragma once
// The expression language of the templates. It is data, not a script: field references
// (DataSet."Field", DataSet.Field, <DataSet."Field">), variables (Page, TotalPages, Line, Date,
// Time and the report's own), text and number literals, the operators + - * / div mod,
// = <> < > <= >=, and or not, parentheses, and a fixed set of functions (IIF, FormatFloat,
// FormatDateTime, Trim, UpperCase, LowerCase, Copy, Length, Pos, IntToStr, FloatToStr,
// DateToStr). Anything else is refused when the template loads.
//
// Errors come as EReportExpressionError with a detail text (lower case, no object name); the
// engine prefixes the object that holds the expression.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/ReportDataSet.h"

class EReportExpressionError : public EReportError {
 public:
  explicit EReportExpressionError(const std::string& msg) : EReportError(msg) {}
};

class IReportExprContext {
 public:
  virtual ~IReportExprContext() = default;
  virtual TReportValue Field(const std::string& dataSet, const std::string& field) = 0;
  virtual TReportValue Variable(const std::string& name) = 0;
};

struct TReportFieldRef {
  std::string DataSet;
  std::string Field;
};

struct TExprNode;

class TReportExpression {
 public:
  TReportExpression();
  ~TReportExpression();
  TReportExpression(TReportExpression&&) noexcept;
  TReportExpression& operator=(TReportExpression&&) noexcept;
  TReportExpression(const TReportExpression&);
  TReportExpression& operator=(const TReportExpression&);

  // The whole text is one expression.
  static TReportExpression Parse(std::string_view text);
  // Parses from `pos` up to the `terminator` at top level (not inside quotes or parentheses);
  // `pos` ends just past it. A missing terminator is an error.
  static TReportExpression ParseUntil(std::string_view text, size_t& pos, char terminator);

  bool Empty() const { return !root_; }
  // The expression is a field and nothing else ("[Itens."Nome"]"): its data set and field.
  bool SoCampo(const std::string*& ADataSet, const std::string*& AField) const;
  // The expression is a variable and nothing else ("[Page]"): its name.
  bool SoVariavel(const std::string*& AName) const;
  TReportValue Evaluate(IReportExprContext& ctx) const;
  // Evaluates as a condition: Boolean (null counts as false); anything else is an error.
  bool EvaluateCondition(IReportExprContext& ctx) const;

  const std::vector<TReportFieldRef>& Fields() const { return fields_; }
  const std::vector<std::string>& Variables() const { return variables_; }
  const std::string& Source() const { return source_; }

 private:
  std::shared_ptr<const TExprNode> root_;
  std::vector<TReportFieldRef> fields_;
  std::vector<std::string> variables_;
  std::string source_;
  friend class TExprParser;
};

// A text with embedded [expression]s.
class TReportTextTemplate {
 public:
  struct TSegment {
    std::string Literal;
    TReportExpression Expression;  // empty for a literal segment
  };
  static TReportTextTemplate Parse(std::string_view text);

  const std::vector<TSegment>& Segments() const { return segments_; }
  bool HasExpressions() const;
  void CollectRefs(std::vector<TReportFieldRef>& fields, std::vector<std::string>& vars) const;

 private:
  std::vector<TSegment> segments_;
};

// Truthiness of a value for conditions (see EvaluateCondition).
bool ValorLogico(const TReportValue& v);
