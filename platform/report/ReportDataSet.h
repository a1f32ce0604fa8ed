#pragma once
// TReportDataSet: a named in-memory table that report templates read by data-set and field name
// (the report data of the DANFE, DACTE, DANFSe and listings). Fields are typed and sized; rows are
// appended and posted; a cursor (First/Next/Eof) is what a template's current record is.
//
// Rules the report contracts rely on:
// - field names are found without regard to case ("Xlgr" reaches "XLgr");
// - a text is kept as the system's ANSI code page (Windows-1252) can hold it: a character that
//   the code page lacks becomes "?", and a text longer than its field is cut to the field's size
//   in characters, without error;
// - float fields hold exact decimals (TDecimal), so currency values keep their four places;
// - Close drops rows; CreateDataSet opens the set empty from its field definitions.
// Misuse (an unknown field, Post without Append, a field definition added to an open set, a value
// the field's type cannot take) raises EReportError naming the data set and the field.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/DateTime.h"
#include "platform/Decimal.h"
#include "platform/report/ReportError.h"

enum class TReportFieldType {
  ftString,
  ftInteger,
  ftFloat,
  ftBoolean,
  ftDateTime,
  ftBlob,
  ftGraphic
};

// Raw bytes (images, blobs), kept apart from text so that a value knows what it holds.
struct TReportBytes {
  std::string Data;
  friend bool operator==(const TReportBytes& a, const TReportBytes& b) { return a.Data == b.Data; }
};

// One value of a field or of an expression: null, text (UTF-8), integer, exact decimal, Boolean,
// date-time or bytes.
class TReportValue {
 public:
  using Storage =
      std::variant<std::monostate, std::string, int64_t, TDecimal, bool, TDateTime, TReportBytes>;

  TReportValue() = default;
  TReportValue(std::string v) : v_(std::move(v)) {}    // NOLINT: values convert implicitly
  TReportValue(const char* v) : v_(std::string(v)) {}  // NOLINT
  TReportValue(int v) : v_(int64_t{v}) {}              // NOLINT
  TReportValue(int64_t v) : v_(v) {}                   // NOLINT
  TReportValue(const TDecimal& v) : v_(v) {}           // NOLINT
  TReportValue(bool v) : v_(v) {}                      // NOLINT
  TReportValue(const TDateTime& v) : v_(v) {}          // NOLINT
  TReportValue(TReportBytes v) : v_(std::move(v)) {}   // NOLINT

  bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
  bool IsText() const { return std::holds_alternative<std::string>(v_); }
  bool IsInteger() const { return std::holds_alternative<int64_t>(v_); }
  bool IsDecimal() const { return std::holds_alternative<TDecimal>(v_); }
  bool IsNumber() const { return IsInteger() || IsDecimal(); }
  bool IsBoolean() const { return std::holds_alternative<bool>(v_); }
  bool IsDateTime() const { return std::holds_alternative<TDateTime>(v_); }
  bool IsBytes() const { return std::holds_alternative<TReportBytes>(v_); }

  const std::string& Text() const { return std::get<std::string>(v_); }
  int64_t Integer() const { return std::get<int64_t>(v_); }
  bool Boolean() const { return std::get<bool>(v_); }
  const TDateTime& DateTime() const { return std::get<TDateTime>(v_); }
  const TReportBytes& Bytes() const { return std::get<TReportBytes>(v_); }
  // Integer or decimal as an exact decimal (assert on other kinds).
  TDecimal Number() const;

  // The text a template prints for the value with no format: numbers in the Brazilian form
  // without grouping ("1234,5"), dates "DD/MM/YYYY" (with " hh:nn:ss" when there is a time),
  // Booleans "True"/"False", null and bytes as empty text... except text blobs, which print.
  std::string AsString() const;

  const Storage& Raw() const { return v_; }
  // Holds this text from now on, made in place (a value of a row being filled).
  void SetText(const std::string& t) { v_.emplace<std::string>(t); }
  void SetText(std::string&& t) { v_.emplace<std::string>(std::move(t)); }
  friend bool operator==(const TReportValue& a, const TReportValue& b) { return a.v_ == b.v_; }

 private:
  Storage v_;
};

struct TReportFieldDef {
  std::string Name;
  TReportFieldType DataType = TReportFieldType::ftString;
  int Size = 0;  // characters, for text fields; 0 = no limit
};

// A data set of a report contract: its name and its fields, in the order templates see them.
struct TReportDataSetDef {
  const char* Name;
  std::vector<TReportFieldDef> Fields;
};

class TReportDataSet {
 public:
  explicit TReportDataSet(std::string name) : Name(std::move(name)) {}
  TReportDataSet(const TReportDataSet&) = delete;
  TReportDataSet& operator=(const TReportDataSet&) = delete;

  // The name templates use for the data set.
  std::string Name;

  // Field definitions; only while the set is closed.
  void ClearFields();
  void AddField(std::string_view name, TReportFieldType type, int size = 0);
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  const TReportFieldDef& FieldDef(int i) const;
  // Closes the set (its rows are gone) and puts these fields in place of the ones it had.
  void DefineFields(const std::vector<TReportFieldDef>& fields);
  // Index of the field, found without regard to case; -1 when the set has no such field.
  int FieldIndex(std::string_view name) const;

  // Opens the set empty from its field definitions (dropping any rows).
  void CreateDataSet();
  // Closes the set; its rows are gone.
  void Close();
  bool Active() const { return active_; }
  void EmptyDataSet();

  // Starts a new row (every field null); SetField fills it, Post adds it at the end.
  void Append();
  void Post();
  void Cancel();
  // Fills a field of the row being appended.
  void SetField(std::string_view name, const TReportValue& value);
  void SetField(std::string_view name, TReportValue&& value);
  void SetField(std::string_view name, double value);  // float: nearest decimal (10 places)
  // A text, as SetField takes it, put in its field without a value made first.
  void SetText(std::string_view name, const std::string& text);
  void SetText(std::string_view name, std::string&& text);
  void SetBlob(std::string_view name, std::string bytes);

  int RecordCount() const { return static_cast<int>(rows_.size()); }
  void First() {
    cur_ = 0;
    passo_ = 0;
  }
  void Next() {
    if (cur_ < RecordCount()) ++cur_;
    passo_ = 0;
    Antecipar();
  }
  void Prior() {
    if (cur_ > 0) --cur_;
    passo_ = 0;
  }
  bool Eof() const { return cur_ >= RecordCount(); }
  bool IsEmpty() const { return rows_.empty(); }
  int RecNo() const { return cur_ + 1; }  // 1-based, RecordCount()+1 at Eof
  void SetRecNo(int recNo);

  // Value of a field in the current row; null when the set is closed, empty or at Eof. An unknown
  // field raises EReportError.
  const TReportValue& FieldValue(std::string_view name) const;
  const TReportValue& FieldValue(int index) const;
  // Row r (0-based), field i.
  const TReportValue& Cell(int row, int index) const;

 private:
  int RequireField(std::string_view name) const;
  // A report reads a few fields of each row, far apart in time: the row's values are asked of
  // memory at once when it becomes current, not one miss at a time as they are read.
  void Antecipar() const {
    if (cur_ >= RecordCount()) return;
    const auto& linha = rows_[static_cast<size_t>(cur_)];
    const char* p = reinterpret_cast<const char*>(linha.data());
    const size_t n = linha.size() * sizeof(TReportValue);
    for (size_t o = 0; o < n; o += 64) __builtin_prefetch(p + o);
  }
  TReportValue Coerce(const TReportFieldDef& def, const TReportValue& value) const;
  template <typename S>
  void Texto(std::string_view name, S&& text);

  std::vector<TReportFieldDef> fields_;
  // Exact names to indices: data sets are filled and read field by field, by name.
  struct THashNome {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, int, THashNome, std::equal_to<>> indices_;
  // The fields a row was set or read by, in order: the next row is set and read in the same
  // order, so the name at the same step is tried first, without hashing it. A row change starts
  // the steps again (a set is filled and read by one thread at a time).
  mutable std::vector<int> passos_;
  mutable size_t passo_ = 0;
  std::vector<std::vector<TReportValue>> rows_;
  std::vector<TReportValue> edit_;
  bool active_ = false;
  bool appending_ = false;
  int cur_ = 0;
};

// The set of that name: the one spelt the same, or else the first equal without regard to case;
// null when none is.
TReportDataSet* AcharDataSet(const std::vector<TReportDataSet*>& Conjuntos, std::string_view name);
