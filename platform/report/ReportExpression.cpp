/*
 * Parses template expressions into an immutable tree and evaluates that tree against a context
 * supplying field and variable values. TExprParser descends from the loosest operator to the
 * tightest, and on the way records the fields and variables it meets in the TReportExpression
 * being built. Eval then walks the tree and passes function nodes to Call, which evaluates
 * arguments on demand. TReportTextTemplate cuts a text at its brackets and uses ParseUntil for the
 * expression parts. Syntax, function names and argument counts are checked while parsing; value
 * types only during evaluation.
 */
#include "platform/report/ReportExpression.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "platform/ZUZaUtil.h"
#include "platform/report/ReportFormat.h"

enum class TExprKind { Literal, Field, Variable, Unary, Binary, Call };

// The meaning of A depends on Kind: data set for Field (B holds the field), name for Variable,
// operator for Unary and Binary, function for Call. Kind starts as Literal, so the parser can
// build a literal by setting Value alone.
struct TExprNode {
  TExprKind Kind = TExprKind::Literal;
  TReportValue Value;
  std::string A, B;  // data set and field, variable name, operator or function name
  std::vector<std::shared_ptr<const TExprNode>> Args;
};

using NodePtr = std::shared_ptr<const TExprNode>;

namespace {

// Name is also the spelling stored in the tree. Call compares it exactly, so a new function needs
// an entry here and a branch there under the same spelling.
struct TFuncInfo {
  const char* Name;
  int MinArgs, MaxArgs;
};
const TFuncInfo kFuncs[] = {
    {"IIF", 3, 3},       {"FormatFloat", 2, 2}, {"FormatDateTime", 2, 2}, {"Trim", 1, 1},
    {"UpperCase", 1, 1}, {"LowerCase", 1, 1},   {"Copy", 3, 3},           {"Length", 1, 1},
    {"Pos", 2, 2},       {"IntToStr", 1, 1},    {"FloatToStr", 1, 1},     {"DateToStr", 1, 1},
};

// Ignores case, so "iif" finds IIF; the result points into the static table, or is null for an
// unknown name.
const TFuncInfo* AcharFuncao(std::string_view name) {
  for (const auto& f : kFuncs)
    if (TextoIgualSemCaixa(f.Name, name)) return &f;
  return nullptr;
}

// The cast matters: isalpha and isalnum are undefined for negative char values, which UTF-8 bytes
// give where char is signed.
bool IdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

// Recursive descent with one method per precedence level: Or, And, Not, Cmp, Add, Mul, Unary,
// Primary. p_ only moves forward, and a failed Keyword or Op consumes nothing but white space, so
// the levels can try alternatives in turn.
class TExprParser {
 public:
  TExprParser(std::string_view s, size_t pos, TReportExpression& out) : s_(s), p_(pos), out_(out) {}

  // depth_ is shared with Not and Unary, which recurse without passing through here, so mixed
  // nesting of parentheses, "not" and "-" counts against the same limit of 100.
  NodePtr ParseExpr() {
    // Templates come from outside: bound the nesting so that no text can exhaust the stack.
    if (++depth_ > 100) Fail("expressão aninhada demais");
    auto n = Or();
    --depth_;
    return n;
  }
  size_t Pos() const { return p_; }
  void SkipWs() {
    while (p_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[p_]))) ++p_;
  }
  bool AtEnd() {
    SkipWs();
    return p_ >= s_.size();
  }
  char Peek() {
    SkipWs();
    return p_ < s_.size() ? s_[p_] : '\0';
  }
  // The position is a 1-based byte offset into the whole text given to the parser; within a
  // template it therefore counts from the start of the template, not of the bracket.
  [[noreturn]] void Fail(const std::string& what) {
    throw EReportExpressionError(what + " na posição " + std::to_string(p_ + 1));
  }

 private:
  bool Keyword(const char* kw) {
    SkipWs();
    size_t n = std::char_traits<char>::length(kw);
    if (p_ + n > s_.size()) return false;
    if (!TextoIgualSemCaixa(s_.substr(p_, n), kw)) return false;
    // Demands a word boundary, so the "or" in "order" is not taken as the operator.
    if (p_ + n < s_.size() && IdentChar(s_[p_ + n])) return false;
    p_ += n;
    return true;
  }
  bool Op(const char* op) {
    SkipWs();
    size_t n = std::char_traits<char>::length(op);
    if (s_.substr(p_, n) != op) return false;
    p_ += n;
    return true;
  }
  static NodePtr Bin(std::string op, NodePtr a, NodePtr b) {
    auto n = std::make_shared<TExprNode>();
    n->Kind = TExprKind::Binary;
    n->A = std::move(op);
    n->Args = {std::move(a), std::move(b)};
    return n;
  }
  NodePtr Or() {
    auto l = And();
    while (Keyword("or")) l = Bin("or", l, And());
    return l;
  }
  NodePtr And() {
    auto l = Not();
    while (Keyword("and")) l = Bin("and", l, Not());
    return l;
  }
  // Sits above Cmp, so "not Page > 3" means "not (Page > 3)".
  NodePtr Not() {
    if (Keyword("not")) {
      if (++depth_ > 100) Fail("expressão aninhada demais");
      auto n = std::make_shared<TExprNode>();
      n->Kind = TExprKind::Unary;
      n->A = "not";
      n->Args = {Not()};
      --depth_;
      return n;
    }
    return Cmp();
  }
  NodePtr Cmp() {
    auto l = Add();
    // Two-character operators come first; with "<" ahead of "<=", the "=" would be left behind and
    // break the right operand. Comparisons do not chain: in "a = b = c" the second "=" is left
    // unread, and Parse refuses it as extra text.
    for (const char* op : {"<>", "<=", ">=", "=", "<", ">"}) {
      if (Op(op)) return Bin(op, l, Add());
    }
    return l;
  }
  // Looping instead of recursing makes the operators left-associative: 10 - 3 - 2 is (10 - 3) - 2
  // = 5.
  NodePtr Add() {
    auto l = Mul();
    for (;;) {
      if (Op("+"))
        l = Bin("+", l, Mul());
      else if (Op("-"))
        l = Bin("-", l, Mul());
      else
        return l;
    }
  }
  NodePtr Mul() {
    auto l = Unary();
    for (;;) {
      if (Op("*"))
        l = Bin("*", l, Unary());
      else if (Op("/"))
        l = Bin("/", l, Unary());
      else if (Keyword("div"))
        l = Bin("div", l, Unary());
      else if (Keyword("mod"))
        l = Bin("mod", l, Unary());
      else
        return l;
    }
  }
  // Binds tighter than "*", so "-2 * 3" is (-2) * 3. Number literals carry no sign of their own;
  // the minus always comes through here.
  NodePtr Unary() {
    if (Op("-")) {
      if (++depth_ > 100) Fail("expressão aninhada demais");
      auto n = std::make_shared<TExprNode>();
      n->Kind = TExprKind::Unary;
      n->A = "-";
      n->Args = {Unary()};
      --depth_;
      return n;
    }
    return Primary();
  }
  std::string Ident() {
    SkipWs();
    if (p_ >= s_.size() || !IdentStart(s_[p_])) Fail("nome esperado");
    size_t b = p_;
    while (p_ < s_.size() && IdentChar(s_[p_])) ++p_;
    if (p_ < s_.size() && s_[p_] == '#') ++p_;  // Page#, Line#, TotalPages#
    return std::string(s_.substr(b, p_ - b));
  }
  std::string Quoted(char q) {
    // at the opening quote; a doubled quote stands for itself
    ++p_;
    std::string out;
    for (;;) {
      if (p_ >= s_.size()) Fail("texto sem aspas de fechamento");
      char c = s_[p_++];
      if (c == q) {
        if (p_ < s_.size() && s_[p_] == q) {
          out += q;
          ++p_;
          continue;
        }
        return out;
      }
      out += c;
    }
  }
  // After "Name": a field (Name."Field" / Name.Field), a call, or a variable.
  NodePtr Reference(const std::string& name, bool inAngles) {
    SkipWs();
    auto n = std::make_shared<TExprNode>();
    if (p_ < s_.size() && s_[p_] == '.') {
      ++p_;
      SkipWs();
      std::string field;
      if (p_ < s_.size() && s_[p_] == '"')
        field = Quoted('"');
      else
        field = Ident();
      if (field.empty()) Fail("nome de campo vazio");
      n->Kind = TExprKind::Field;
      n->A = name;
      n->B = field;
      // One entry per occurrence, so a field used twice is listed twice.
      out_.fields_.push_back({name, field});
      return n;
    }
    // Calls are not recognised inside angle brackets, so "<Trim(x)>" fails at the parenthesis,
    // where ">" is expected.
    if (!inAngles && p_ < s_.size() && s_[p_] == '(') {
      const TFuncInfo* f = AcharFuncao(name);
      if (!f) Fail("função desconhecida \"" + name + "\"");
      ++p_;
      n->Kind = TExprKind::Call;
      n->A = f->Name;
      if (Peek() != ')') {
        for (;;) {
          n->Args.push_back(ParseExpr());
          // A comma must be followed by another argument, so "Trim(a,)" is refused at the closing
          // parenthesis.
          if (Op(",")) continue;
          break;
        }
      }
      if (!Op(")")) Fail("\")\" esperado");
      int argc = static_cast<int>(n->Args.size());
      if (argc < f->MinArgs || argc > f->MaxArgs)
        Fail(std::string("a função ") + f->Name + " espera " + std::to_string(f->MinArgs) +
             " argumento(s)");
      return n;
    }
    if (TextoIgualSemCaixa(name, "true") || TextoIgualSemCaixa(name, "false")) {
      n->Kind = TExprKind::Literal;
      n->Value = TReportValue(TextoIgualSemCaixa(name, "true"));
      return n;
    }
    n->Kind = TExprKind::Variable;
    n->A = name;
    out_.variables_.push_back(name);
    return n;
  }
  NodePtr Primary() {
    SkipWs();
    if (p_ >= s_.size()) Fail("expressão incompleta");
    char c = s_[p_];
    if (c == '(') {
      ++p_;
      auto e = ParseExpr();
      if (!Op(")")) Fail("\")\" esperado");
      return e;
    }
    if (c == '\'') {
      auto n = std::make_shared<TExprNode>();
      n->Value = TReportValue(Quoted('\''));
      return n;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
      size_t b = p_;
      while (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) ++p_;
      bool frac = false;
      // The dot belongs to the number only when a digit follows; "1." reads as 1 and leaves the
      // dot for the caller to refuse.
      if (p_ + 1 < s_.size() && s_[p_] == '.' &&
          std::isdigit(static_cast<unsigned char>(s_[p_ + 1]))) {
        frac = true;
        ++p_;
        while (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) ++p_;
      }
      auto d = TDecimal::Parse(s_.substr(b, p_ - b));
      if (!d) Fail("número inválido");
      auto n = std::make_shared<TExprNode>();
      // Whole literals up to INT32_MAX become integers; larger ones, and those with a fraction
      // part, stay TDecimal.
      if (!frac && *d <= TDecimal(INT32_MAX))
        n->Value = TReportValue(static_cast<int64_t>(d->ToInt64()));
      else
        n->Value = TReportValue(*d);
      return n;
    }
    if (c == '<') {
      ++p_;
      // Calls Reference and not ParseExpr, because a full expression would take the closing ">" as
      // a comparison.
      auto e = Reference(Ident(), true);
      if (!Op(">")) Fail("\">\" esperado");
      return e;
    }
    if (IdentStart(c)) return Reference(Ident(), false);
    Fail(std::string("caractere inesperado \"") + c + "\"");
  }

  std::string_view s_;
  size_t p_;
  TReportExpression& out_;
  int depth_ = 0;
};

// Copies share one tree through shared_ptr<const TExprNode>, which is sound because nodes are not
// changed after parsing.
TReportExpression::TReportExpression() = default;
TReportExpression::~TReportExpression() = default;
TReportExpression::TReportExpression(TReportExpression&&) noexcept = default;
TReportExpression& TReportExpression::operator=(TReportExpression&&) noexcept = default;
TReportExpression::TReportExpression(const TReportExpression&) = default;
TReportExpression& TReportExpression::operator=(const TReportExpression&) = default;

TReportExpression TReportExpression::Parse(std::string_view text) {
  TReportExpression e;
  e.source_ = std::string(text);
  TExprParser p(text, 0, e);
  if (p.AtEnd()) throw EReportExpressionError("expressão vazia");
  e.root_ = p.ParseExpr();
  // ParseExpr stops at the first thing it cannot use, so without this check "1 2" would pass as 1.
  if (!p.AtEnd()) p.Fail("texto a mais");
  return e;
}

// In "Folha [Page]" pos enters as 7, the parser stops on the "]" at 11, the source is "Page" and
// pos leaves as 12. A terminator inside quotes is consumed as part of the quoted text. If parsing
// throws, pos keeps its old value.
TReportExpression TReportExpression::ParseUntil(std::string_view text, size_t& pos,
                                                char terminator) {
  TReportExpression e;
  TExprParser p(text, pos, e);
  if (p.Peek() == terminator) p.Fail("expressão vazia");
  e.root_ = p.ParseExpr();
  if (p.Peek() != terminator) {
    if (p.AtEnd()) p.Fail(std::string("\"") + terminator + "\" esperado");
    p.Fail(std::string("\"") + terminator + "\" esperado");
  }
  e.source_ = std::string(text.substr(pos, p.Pos() - pos));
  pos = p.Pos() + 1;
  return e;
}

bool ValorLogico(const TReportValue& v) {
  if (v.IsNull()) return false;
  if (v.IsBoolean()) return v.Boolean();
  throw EReportExpressionError("a condição não é um valor lógico (\"" + v.AsString() + "\")");
}

namespace {

// Null passes as a number, and Num turns it into a default TDecimal, so empty fields can take part
// in arithmetic.
bool Numerico(const TReportValue& v) { return v.IsNumber() || v.IsNull(); }
TDecimal Num(const TReportValue& v) { return v.IsNull() ? TDecimal() : v.Number(); }

// Gives back an integer only for a whole value of scale 0; a whole value that still carries
// decimal places stays decimal.
TReportValue NumOuInteiro(const TDecimal& d) {
  if (d == d.Trunc(0) && d.Scale() == 0) return TReportValue(static_cast<int64_t>(d.ToInt64()));
  return TReportValue(d);
}

// Null adapts to the other side: a number, an empty text or false. Dates have no such rule, so a
// date compared with null throws, as do mixed types. Text is compared byte by byte, so upper case
// sorts before lower case and accented letters after plain ones.
int Comparar(const TReportValue& a, const TReportValue& b) {
  if (a.IsNull() && b.IsNull()) return 0;
  if (Numerico(a) && Numerico(b)) return Compare(Num(a), Num(b));
  if ((a.IsText() || a.IsNull()) && (b.IsText() || b.IsNull())) {
    int c = a.AsString().compare(b.AsString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  if (a.IsDateTime() && b.IsDateTime())
    return a.DateTime() < b.DateTime() ? -1 : (a.DateTime() == b.DateTime() ? 0 : 1);
  if ((a.IsBoolean() || a.IsNull()) && (b.IsBoolean() || b.IsNull())) {
    bool x = !a.IsNull() && a.Boolean(), y = !b.IsNull() && b.Boolean();
    return x == y ? 0 : (x ? 1 : -1);
  }
  throw EReportExpressionError("tipos incompatíveis na comparação de \"" + a.AsString() +
                               "\" com \"" + b.AsString() + "\"");
}

// Characters, not bytes, for Copy/Length/Pos.
std::vector<std::string> Caracteres(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length of the UTF-8 sequence: "ã" starts with 0xC3, and 0xC3 >> 5 is
    // 6, so two bytes. A stray byte counts as one character, and a sequence cut off at the end is
    // shortened to what remains.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + n > s.size()) n = s.size() - i;
    out.emplace_back(s.substr(i, n));
    i += n;
  }
  return out;
}

TReportValue Eval(const TExprNode& n, IReportExprContext& ctx);

TReportValue Call(const TExprNode& n, IReportExprContext& ctx) {
  const std::string& f = n.A;
  auto arg = [&](int i) { return Eval(*n.Args[i], ctx); };
  // Evaluates only the chosen branch, so IIF(x = 0, 0, 1 / x) does not divide by zero.
  if (f == "IIF") return ValorLogico(arg(0)) ? arg(1) : arg(2);
  auto num = [&](int i) {
    TReportValue v = arg(i);
    if (!Numerico(v))
      throw EReportExpressionError("a função " + f + " espera um número, não \"" + v.AsString() +
                                   "\"");
    return Num(v);
  };
  if (f == "FormatFloat") {
    std::string mask = arg(0).AsString();
    return FormatarNumeroMascara(num(1), mask);
  }
  if (f == "FormatDateTime" || f == "DateToStr") {
    // DateToStr is FormatDateTime with a fixed mask, which moves its date from argument 1 to
    // argument 0. A null date gives an empty text, not an error.
    std::string mask = f == "DateToStr" ? "dd/mm/yyyy" : arg(0).AsString();
    TReportValue v = arg(f == "DateToStr" ? 0 : 1);
    if (v.IsNull()) return TReportValue(std::string());
    if (!v.IsDateTime())
      throw EReportExpressionError("a função " + f + " espera uma data, não \"" + v.AsString() +
                                   "\"");
    return FormatarDataHoraMascara(v.DateTime(), mask);
  }
  if (f == "Trim") return Trim(arg(0).AsString());
  if (f == "UpperCase") return Maiusculas(arg(0).AsString());
  if (f == "LowerCase") return Minusculas(arg(0).AsString());
  if (f == "Length")
    return TReportValue(static_cast<int64_t>(Caracteres(arg(0).AsString()).size()));
  if (f == "Copy") {
    auto chars = Caracteres(arg(0).AsString());
    int64_t size = static_cast<int64_t>(chars.size());
    // Clamping keeps huge arguments from overflowing start + count. For the 8 characters of "São
    // João", start 2 and count 3 give indexes 1 to 3, "ão "; a start past the end becomes 8 and
    // yields nothing.
    int64_t start = std::clamp<int64_t>(num(1).ToInt64(), 1, size + 1) - 1;
    int64_t count = std::clamp<int64_t>(num(2).ToInt64(), 0, size);
    std::string out;
    for (int64_t i = start; i < size && i < start + count; ++i) out += chars[i];
    return out;
  }
  if (f == "Pos") {
    std::string sub = arg(0).AsString(), s = arg(1).AsString();
    auto p = sub.empty() ? std::string::npos : s.find(sub);
    if (p == std::string::npos) return TReportValue(0);
    // find returns a byte offset, so the characters before it are counted: "João" in "São João" is
    // at byte 5, after 4 characters, giving 5. Zero means not found, also for an empty search
    // text.
    return TReportValue(static_cast<int64_t>(Caracteres(s.substr(0, p)).size() + 1));
  }
  if (f == "IntToStr") return num(0).Trunc(0).ToString();
  if (f == "FloatToStr") return NumeroParaTextoBR(num(0));
  throw EReportExpressionError("função desconhecida \"" + f + "\"");
}

TReportValue Eval(const TExprNode& n, IReportExprContext& ctx) {
  switch (n.Kind) {
    case TExprKind::Literal:
      return n.Value;
    case TExprKind::Field:
      return ctx.Field(n.A, n.B);
    case TExprKind::Variable:
      return ctx.Variable(n.A);
    case TExprKind::Call:
      return Call(n, ctx);
    case TExprKind::Unary: {
      TReportValue v = Eval(*n.Args[0], ctx);
      if (n.A == "not") return TReportValue(!ValorLogico(v));
      if (!Numerico(v)) throw EReportExpressionError("\"-\" aplicado a \"" + v.AsString() + "\"");
      return NumOuInteiro(-Num(v));
    }
    case TExprKind::Binary: {
      const std::string& op = n.A;
      // "and" and "or" stop at the deciding left operand; the right one is then neither evaluated
      // nor checked for being Boolean.
      if (op == "and")
        return TReportValue(ValorLogico(Eval(*n.Args[0], ctx)) &&
                            ValorLogico(Eval(*n.Args[1], ctx)));
      if (op == "or")
        return TReportValue(ValorLogico(Eval(*n.Args[0], ctx)) ||
                            ValorLogico(Eval(*n.Args[1], ctx)));
      TReportValue a = Eval(*n.Args[0], ctx), b = Eval(*n.Args[1], ctx);
      if (op == "=") return TReportValue(Comparar(a, b) == 0);
      if (op == "<>") return TReportValue(Comparar(a, b) != 0);
      if (op == "<") return TReportValue(Comparar(a, b) < 0);
      if (op == ">") return TReportValue(Comparar(a, b) > 0);
      if (op == "<=") return TReportValue(Comparar(a, b) <= 0);
      if (op == ">=") return TReportValue(Comparar(a, b) >= 0);
      // One text operand is enough to concatenate. As evaluation goes left to right, 1 + 2 + 'a'
      // gives "3a" but 'a' + 1 + 2 gives "a12".
      if (op == "+" && (a.IsText() || b.IsText())) return TReportValue(a.AsString() + b.AsString());
      if (!Numerico(a) || !Numerico(b))
        throw EReportExpressionError("operação \"" + op + "\" com \"" + a.AsString() + "\" e \"" +
                                     b.AsString() + "\"");
      TDecimal x = Num(a), y = Num(b);
      try {
        if (op == "+") return NumOuInteiro(x + y);
        if (op == "-") return NumOuInteiro(x - y);
        if (op == "*") return NumOuInteiro(x * y);
        // Guards "/", "div" and "mod" alike, since the last two also divide by y.
        if (y.IsZero()) throw EReportExpressionError("divisão por zero");
        if (op == "/") return TReportValue(x / y);
        // For 7 and 2 the quotient 3.5 is cut to 3, so div gives 3 and mod gives 7 - 3 * 2 = 1.
        TDecimal q = (x / y).Trunc(0);
        if (op == "div") return NumOuInteiro(q);
        return NumOuInteiro(x - q * y);  // mod
      } catch (const EDecimalOverflow&) {
        throw EReportExpressionError("valor fora do limite na operação \"" + op + "\"");
      }
    }
  }
  return {};
}

}  // namespace

// Parentheses leave no node, so "(A.B)" also counts as a plain field. The pointers lead into the
// tree and hold only while some copy of the expression keeps it alive; on false they are left
// untouched.
bool TReportExpression::SoCampo(const std::string*& ADataSet, const std::string*& AField) const {
  if (!root_ || root_->Kind != TExprKind::Field) return false;
  ADataSet = &root_->A;
  AField = &root_->B;
  return true;
}

bool TReportExpression::SoVariavel(const std::string*& AName) const {
  if (!root_ || root_->Kind != TExprKind::Variable) return false;
  AName = &root_->A;
  return true;
}

TReportValue TReportExpression::Evaluate(IReportExprContext& ctx) const {
  // An empty expression evaluates to null, which EvaluateCondition then reads as false.
  if (!root_) return {};
  try {
    return Eval(*root_, ctx);
  } catch (const EDecimalOverflow&) {
    throw EReportExpressionError("valor numérico fora do limite");
  }
}

bool TReportExpression::EvaluateCondition(IReportExprContext& ctx) const {
  return ValorLogico(Evaluate(ctx));
}

// Has no escape for "[": it always opens an expression, while a "]" outside one is ordinary text.
// Empty literals are not stored, so "[a][b]" gives two segments. An error in one expression
// refuses the whole text.
TReportTextTemplate TReportTextTemplate::Parse(std::string_view text) {
  TReportTextTemplate t;
  std::string lit;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '[') {
      if (!lit.empty()) t.segments_.push_back({std::move(lit), {}});
      // A moved-from string has an unspecified value, so it is cleared before collecting the next
      // literal.
      lit.clear();
      size_t pos = i + 1;
      TSegment seg;
      seg.Expression = TReportExpression::ParseUntil(text, pos, ']');
      t.segments_.push_back(std::move(seg));
      i = pos;
      continue;
    }
    lit += c;
    ++i;
  }
  if (!lit.empty()) t.segments_.push_back({std::move(lit), {}});
  return t;
}

bool TReportTextTemplate::HasExpressions() const {
  for (const auto& s : segments_)
    if (!s.Expression.Empty()) return true;
  return false;
}

// Appends to the caller's lists without clearing them or removing duplicates, so references from
// several templates can be gathered in one pair of lists.
void TReportTextTemplate::CollectRefs(std::vector<TReportFieldRef>& fields,
                                      std::vector<std::string>& vars) const {
  for (const auto& s : segments_) {
    fields.insert(fields.end(), s.Expression.Fields().begin(), s.Expression.Fields().end());
    vars.insert(vars.end(), s.Expression.Variables().begin(), s.Expression.Variables().end());
  }
}
