/*
 * Holds one column or parameter value as a kind tag plus the storage field that fits it, and
 * converts it on request. The factories set tag and field together; the conversions and the
 * equality operator switch on the tag to know which field is meaningful. A null converts to the
 * empty or zero value of the requested type, while a kind or text that does not fit raises
 * EDatabaseError. The parameter list at the end finds its entries by name without regard to case.
 */
#include "platform/data/TDBValue.h"

#include <strings.h>

#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/data/internal/TextoSql.h"

namespace {

using internal::Upper;

// Marked noreturn so that the switch branches below may end with this call and need no return
// value after it.
[[noreturn]] void ConversionError(const std::string& text, const char* kind) {
  throw EDatabaseError("Valor \"" + text + "\" não pode ser convertido para " + kind + ".");
}

}  // namespace

TDBValue TDBValue::Integer(int64_t v) {
  TDBValue r;
  r.kind_ = Kind::Integer;
  r.int_ = v;
  return r;
}
TDBValue TDBValue::Decimal(const TDecimal& v) {
  TDBValue r;
  r.kind_ = Kind::Decimal;
  r.dec_ = v;
  return r;
}
TDBValue TDBValue::Float(double v) {
  TDBValue r;
  r.kind_ = Kind::Float;
  r.float_ = v;
  return r;
}
TDBValue TDBValue::Text(std::string v) {
  TDBValue r;
  r.kind_ = Kind::Text;
  r.text_ = std::move(v);
  return r;
}
TDBValue TDBValue::Date(const TDateTime& v) {
  TDBValue r;
  r.kind_ = Kind::Date;
  // Storing just the date part makes two Date values of the same day compare equal whatever time
  // the caller passed.
  r.dt_ = v.DateOnly();
  return r;
}
TDBValue TDBValue::Time(const TDateTime& v) {
  TDBValue r;
  r.kind_ = Kind::Time;
  r.dt_ = v.TimeOnly();
  return r;
}
TDBValue TDBValue::DateTime(const TDateTime& v) {
  TDBValue r;
  r.kind_ = Kind::DateTime;
  r.dt_ = v;
  return r;
}
TDBValue TDBValue::Bytes(std::string v) {
  TDBValue r;
  r.kind_ = Kind::Bytes;
  // Bytes shares text_ with Text; the tag alone tells them apart, so equal contents of the two
  // kinds still compare as different.
  r.text_ = std::move(v);
  return r;
}
TDBValue TDBValue::Boolean(bool v) {
  TDBValue r;
  r.kind_ = Kind::Boolean;
  // Kept as 1 or 0 in int_, which lets the numeric conversions handle it together with Integer.
  r.int_ = v ? 1 : 0;
  return r;
}

std::string TDBValue::AsString() const {
  switch (kind_) {
    case Kind::Null:
      // Null and empty text both come out as "", so a caller that must tell them apart has to look
      // at the kind first.
      return "";
    case Kind::Integer:
      return std::to_string(int_);
    case Kind::Decimal:
      return dec_.ToString();
    case Kind::Float: {
      char buf[64];
      // Fifteen significant digits hide binary rounding noise: 0.1 prints as "0.1", where
      // seventeen would give 0.10000000000000001.
      std::snprintf(buf, sizeof buf, "%.15g", float_);
      return buf;
    }
    case Kind::Text:
    case Kind::Bytes:
      return text_;
    case Kind::Date:
      return dt_.IsoDate();
    case Kind::Time: {
      int h, m, s, ms;
      dt_.DecodeTime(h, m, s, ms);
      char buf[16];
      // Milliseconds are dropped: 13:05:09.250 becomes "13:05:09".
      std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
      return buf;
    }
    case Kind::DateTime:
      return dt_.IsoDateTime();
    case Kind::Boolean:
      return int_ ? "True" : "False";
  }
  return "";
}

int64_t TDBValue::AsInteger() const {
  switch (kind_) {
    case Kind::Null:
      return 0;
    case Kind::Integer:
    case Kind::Boolean:
      return int_;
    case Kind::Decimal:
      return dec_.ToInt64();
    case Kind::Float:
      // The cast cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
      return static_cast<int64_t>(float_);
    case Kind::Text: {
      auto d = TDecimal::Parse(text_);
      // Text is held to a stricter rule than Float: "12.5" truncates to 12, which differs from
      // 12.5, so it raises an error instead of losing the fraction.
      if (!d || d->Trunc(0) != *d) ConversionError(text_, "inteiro");
      return d->ToInt64();
    }
    default:
      // Dates, times and bytes end here; AsString supplies the readable value for the message.
      ConversionError(AsString(), "inteiro");
  }
}

TDecimal TDBValue::AsDecimal() const {
  switch (kind_) {
    case Kind::Null:
      return TDecimal();
    case Kind::Integer:
    case Kind::Boolean:
      return TDecimal(static_cast<long long>(int_));
    case Kind::Decimal:
      return dec_;
    case Kind::Float:
      return TDecimal::FromDouble(float_);
    case Kind::Text: {
      // Unlike AsInteger, a fraction is welcome here, so "12.5" converts.
      auto d = TDecimal::Parse(text_);
      if (!d) ConversionError(text_, "número");
      return *d;
    }
    default:
      ConversionError(AsString(), "número");
  }
}

double TDBValue::AsFloat() const {
  // A Float is returned untouched, avoiding a round trip through decimal; the other kinds take
  // over AsDecimal's null handling and its errors.
  if (kind_ == Kind::Float) return float_;
  return AsDecimal().ToDouble();
}

TDateTime TDBValue::AsDateTime() const {
  switch (kind_) {
    case Kind::Null:
      return TDateTime();
    case Kind::Date:
    case Kind::Time:
    case Kind::DateTime:
      return dt_;
    // Text is not parsed as a date: even "2024-01-31" raises an error when its kind is Text.
    default:
      ConversionError(AsString(), "data");
  }
}

bool TDBValue::AsBoolean() const {
  switch (kind_) {
    case Kind::Null:
      return false;
    case Kind::Boolean:
    case Kind::Integer:
      return int_ != 0;
    case Kind::Text: {
      // Upper-casing first makes "s" and "true" work like "S" and "TRUE". Text outside the two
      // lists raises an error, so "2" fails although the Integer 2 counts as true.
      std::string u = Upper(text_);
      if (u == "TRUE" || u == "S" || u == "1") return true;
      if (u == "FALSE" || u == "N" || u == "0" || u.empty()) return false;
      ConversionError(text_, "lógico");
    }
    default:
      // Decimal and Float also end here, even when they hold 0 or 1.
      ConversionError(AsString(), "lógico");
  }
}

bool operator==(const TDBValue& a, const TDBValue& b) {
  if (a.kind_ != b.kind_) {
    // an integer and a decimal of the same value are the same column value
    auto numeric = [](TDBValue::Kind k) {
      return k == TDBValue::Kind::Integer || k == TDBValue::Kind::Decimal;
    };
    // Integer 5 equals Decimal 5 this way. Float and Boolean stay outside the rule, so Boolean
    // true does not equal Integer 1.
    if (numeric(a.kind_) && numeric(b.kind_)) return a.AsDecimal() == b.AsDecimal();
    return false;
  }
  switch (a.kind_) {
    case TDBValue::Kind::Null:
      // Two nulls are equal here, unlike NULL = NULL in SQL, which is unknown.
      return true;
    case TDBValue::Kind::Integer:
    case TDBValue::Kind::Boolean:
      return a.int_ == b.int_;
    case TDBValue::Kind::Decimal:
      return a.dec_ == b.dec_;
    case TDBValue::Kind::Float:
      return a.float_ == b.float_;
    case TDBValue::Kind::Text:
    case TDBValue::Kind::Bytes:
      return a.text_ == b.text_;
    case TDBValue::Kind::Date:
    case TDBValue::Kind::Time:
    case TDBValue::Kind::DateTime:
      return a.dt_ == b.dt_;
  }
  return false;
}

// Linear search ignoring case; the first match wins. The pointer refers to the element inside
// items_, so the caller does not own it, and nullptr means not found.
TParam* TParams::FindParam(const std::string& name) {
  for (auto& p : items_)
    if (strcasecmp(p.Name.c_str(), name.c_str()) == 0) return &p;
  return nullptr;
}
const TParam* TParams::FindParam(const std::string& name) const {
  for (const auto& p : items_)
    if (strcasecmp(p.Name.c_str(), name.c_str()) == 0) return &p;
  return nullptr;
}
TParam& TParams::ParamByName(const std::string& name) {
  // For callers that require the parameter: a missing name raises an error here, where FindParam
  // would return nullptr.
  if (TParam* p = FindParam(name)) return *p;
  throw EDatabaseError("Parâmetro não encontrado: " + name);
}
const TParam& TParams::ParamByName(const std::string& name) const {
  if (const TParam* p = FindParam(name)) return *p;
  throw EDatabaseError("Parâmetro não encontrado: " + name);
}
TParam& TParams::Add(const std::string& name) {
  // Adding a known name returns the existing entry with its value and first spelling: after "id",
  // adding "ID" creates no second parameter.
  if (TParam* p = FindParam(name)) return *p;
  items_.emplace_back(name);
  return items_.back();
}
