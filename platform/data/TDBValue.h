#pragma once
// TDBValue: one database value as the data layer hands it out: null, integer, exact decimal,
// binary float, UTF-8 text, date, time, date-time or bytes. Money and rates are always decimals;
// conversions between kinds go through text, never through a binary float. A conversion that
// cannot be made raises EDatabaseError with the Portuguese text of the data layer.
//
// TParams: the named parameters (":name" in command texts) of a query or data set.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "platform/Decimal.h"

class EDatabaseError : public std::runtime_error {
 public:
  explicit EDatabaseError(const std::string& msg) : std::runtime_error(msg) {}
};

enum class TFieldType {
  ftUnknown,
  ftInteger,  // up to 64 bits
  ftFMTBcd,   // NUMERIC / DECIMAL with a scale: TDecimal
  ftFloat,    // DOUBLE PRECISION / FLOAT
  ftString,   // CHAR / VARCHAR
  ftMemo,     // text blob
  ftBlob,     // binary blob
  ftDate,
  ftTime,
  ftDateTime,
  ftBoolean
};

class TDBValue {
 public:
  enum class Kind { Null, Integer, Decimal, Float, Text, Date, Time, DateTime, Bytes, Boolean };

  TDBValue() = default;
  static TDBValue Integer(int64_t v);
  static TDBValue Decimal(const TDecimal& v);
  static TDBValue Float(double v);
  static TDBValue Text(std::string v);
  static TDBValue Date(const TDateTime& v);
  static TDBValue Time(const TDateTime& v);
  static TDBValue DateTime(const TDateTime& v);
  static TDBValue Bytes(std::string v);
  static TDBValue Boolean(bool v);

  Kind GetKind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }

  // Conversions. AsString of null is "", AsInteger/AsDecimal of null are 0, AsDateTime of null
  // is the zero date. Texts convert to numbers only when they are plain numbers.
  std::string AsString() const;
  int64_t AsInteger() const;
  TDecimal AsDecimal() const;
  double AsFloat() const;
  TDateTime AsDateTime() const;
  bool AsBoolean() const;
  const std::string& RawText() const { return text_; }  // text or bytes as held

  // Same kind and value (null equals null); used to find unchanged columns.
  friend bool operator==(const TDBValue& a, const TDBValue& b);
  friend bool operator!=(const TDBValue& a, const TDBValue& b) { return !(a == b); }

 private:
  Kind kind_ = Kind::Null;
  int64_t int_ = 0;
  TDecimal dec_;
  double float_ = 0;
  std::string text_;
  TDateTime dt_;
};

class TParam {
 public:
  explicit TParam(std::string name) : Name(std::move(name)) {}
  std::string Name;
  TDBValue Value;

  void Clear() { Value = TDBValue(); }
  TParam& operator=(const TDBValue& v) {
    Value = v;
    return *this;
  }
  void SetAsString(const std::string& v) { Value = TDBValue::Text(v); }
  void SetAsInteger(int64_t v) { Value = TDBValue::Integer(v); }
  void SetAsDecimal(const TDecimal& v) { Value = TDBValue::Decimal(v); }
  void SetAsDateTime(const TDateTime& v) { Value = TDBValue::DateTime(v); }
  void SetAsDate(const TDateTime& v) { Value = TDBValue::Date(v); }
};

class TParams {
 public:
  // Names compare without regard to case, as the command texts write them freely.
  TParam* FindParam(const std::string& name);
  const TParam* FindParam(const std::string& name) const;
  // Raises EDatabaseError "Parâmetro não encontrado: " + name.
  TParam& ParamByName(const std::string& name);
  const TParam& ParamByName(const std::string& name) const;
  TParam& Add(const std::string& name);  // existing one when the name is taken
  int Count() const { return static_cast<int>(items_.size()); }
  TParam& operator[](int i) { return items_.at(i); }
  const TParam& operator[](int i) const { return items_.at(i); }
  void Clear() { items_.clear(); }

 private:
  std::vector<TParam> items_;
};
