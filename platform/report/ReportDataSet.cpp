/*
 * Keeps typed rows in memory and converts each value to what its field accepts on the way in. A
 * row is built aside in edit_ after Append and joins rows_ on Post; reading goes through the
 * cursor cur_ or straight to a cell. Setting and reading by name both resolve through FieldIndex,
 * which remembers the order of the names in passos_. Fields change only while the set is closed,
 * which keeps edit_, the rows and the stored indices in line with fields_.
 */
#include "platform/report/ReportDataSet.h"

#include <cassert>
#include <cstring>

#include "platform/ZUZaUtil.h"
#include "platform/report/ReportFormat.h"

// Where asserts are compiled out, std::get still throws std::bad_variant_access for a value that
// is not a number.
TDecimal TReportValue::Number() const {
  if (IsInteger()) return TDecimal(static_cast<long long>(Integer()));
  assert(IsDecimal() && "value is not a number");
  return std::get<TDecimal>(v_);
}

std::string TReportValue::AsString() const {
  struct V {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(const TDecimal& d) const { return NumeroParaTextoBR(d); }
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    // A time of exactly midnight counts as no time, so 4 March 2026 00:00:00 prints as
    // "04/03/2026".
    std::string operator()(const TDateTime& t) const {
      return FormatarDataHoraMascara(t,
                                     t.TimeOnly().IsZero() ? "dd/mm/yyyy" : "dd/mm/yyyy hh:nn:ss");
    }
    std::string operator()(const TReportBytes&) const { return {}; }
  };
  return std::visit(V{}, v_);
}

namespace {
// FieldValue returns references, so "no current row" needs a null value that outlives the call.
const TReportValue kNull;

const char* NomeTipo(TReportFieldType t) {
  switch (t) {
    case TReportFieldType::ftString:
      return "texto";
    case TReportFieldType::ftInteger:
      return "inteiro";
    case TReportFieldType::ftFloat:
      return "numérico";
    case TReportFieldType::ftBoolean:
      return "lógico";
    case TReportFieldType::ftDateTime:
      return "data e hora";
    case TReportFieldType::ftBlob:
      return "blob";
    case TReportFieldType::ftGraphic:
      return "imagem";
  }
  return "?";
}

// What the ANSI code page keeps of a text, cut to `size` characters (0 = no limit).
// Plain ASCII within the size is kept as it is: the code page holds every such character.
bool AsciiQueCabe(std::string_view text, int size) {
  // This compares bytes with a size in characters, which agree only for ASCII. "Açaí" takes 6
  // bytes, so with size 4 it fails here and goes through the conversion, which counts it as 4 and
  // keeps it whole.
  if (size > 0 && text.size() > static_cast<size_t>(size)) return false;
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

std::string TextoAnsi(const std::string& text, int size) {
  if (AsciiQueCabe(text, size)) return text;
  // Windows-1252 has one byte per character, so cutting there counts characters and cannot split
  // one, as cutting UTF-8 could. With size 10, "Açaí Ção Três" comes back as "Açaí Ção T".
  std::string ansi = UTF8ParaWin1252(text);
  if (size > 0 && static_cast<int>(ansi.size()) > size) ansi.resize(size);
  return Win1252ParaUTF8(ansi);
}
}  // namespace

void TReportDataSet::ClearFields() {
  if (active_)
    throw EReportError("Conjunto de dados \"" + Name +
                       "\" aberto: feche-o antes de alterar os campos.");
  // indices_ and passos_ hold positions in fields_, so the three are emptied together; a position
  // left behind would point at a wrong or absent field.
  fields_.clear();
  indices_.clear();
  passos_.clear();
  passo_ = 0;
}

// Close comes first because ClearFields refuses an open set. If AddField refuses a name, the set
// stays closed with the fields that came before it.
void TReportDataSet::DefineFields(const std::vector<TReportFieldDef>& fields) {
  Close();
  ClearFields();
  for (const TReportFieldDef& f : fields) AddField(f.Name, f.DataType, f.Size);
}

void TReportDataSet::AddField(std::string_view name, TReportFieldType type, int size) {
  if (active_)
    throw EReportError("Conjunto de dados \"" + Name +
                       "\" aberto: feche-o antes de alterar os campos.");
  if (Trim(name).empty())
    throw EReportError("Campo sem nome no conjunto de dados \"" + Name + "\".");
  // The duplicate check ignores case, so "xlgr" cannot be added beside "XLgr"; otherwise a lookup
  // by a third spelling would be ambiguous.
  if (FieldIndex(name) >= 0)
    throw EReportError("Campo \"" + std::string(name) + "\" duplicado no conjunto de dados \"" +
                       Name + "\".");
  fields_.push_back({std::string(name), type, size < 0 ? 0 : size});
  indices_.emplace(std::string(name), FieldCount() - 1);
}

const TReportFieldDef& TReportDataSet::FieldDef(int i) const {
  assert(i >= 0 && i < FieldCount() && "field index out of range");
  return fields_[i];
}

// Tries the field remembered for this step, then the exact name in the hash map, then a scan
// without regard to case. A success moves the step forward even though the method is const; an
// unknown name leaves the steps as they were.
int TReportDataSet::FieldIndex(std::string_view name) const {
  if (passo_ < passos_.size()) {
    // The comparison is with the name as defined, so a caller that writes it in another case
    // misses here on each row and pays for the full search.
    const std::string& n = fields_[passos_[passo_]].Name;
    if (n.size() == name.size() && std::memcmp(n.data(), name.data(), n.size()) == 0)
      return passos_[passo_++];
  }
  int i = -1;
  // Names are nearly always written as defined: the exact name first, cheaply.
  if (auto it = indices_.find(name); it != indices_.end()) {
    i = it->second;
  } else {
    for (int k = 0; k < FieldCount() && i < 0; ++k)
      if (TextoIgualSemCaixa(fields_[k].Name, name)) i = k;
  }
  // What was found replaces the step that missed, so the list adapts when the order of access
  // changes. With 2 fields the limit is 8: a name stored at step 7 sends the next lookup back to
  // step 0.
  if (i < 0) return -1;
  if (passo_ < passos_.size())
    passos_[passo_] = i;
  else
    passos_.push_back(i);
  // a set of one row read over and over starts its steps again when they run long
  passo_ = passo_ + 1 < 4 * static_cast<size_t>(FieldCount()) ? passo_ + 1 : 0;
  return i;
}

int TReportDataSet::RequireField(std::string_view name) const {
  int i = FieldIndex(name);
  if (i < 0)
    throw EReportError("Campo \"" + std::string(name) +
                       "\" não encontrado no conjunto de dados \"" + Name + "\".");
  return i;
}

void TReportDataSet::CreateDataSet() {
  rows_.clear();
  edit_.clear();
  appending_ = false;
  active_ = true;
  cur_ = 0;
}

void TReportDataSet::Close() {
  rows_.clear();
  edit_.clear();
  appending_ = false;
  active_ = false;
  cur_ = 0;
}

// Unlike Close, this leaves the set open, so Append works straight away; a row not yet posted is
// given up.
void TReportDataSet::EmptyDataSet() {
  rows_.clear();
  appending_ = false;
  cur_ = 0;
}

void TReportDataSet::Append() {
  if (!active_) throw EReportError("Conjunto de dados \"" + Name + "\" fechado.");
  // The row gets one null per field, so fields never set are read as null and edit_[i] is in range
  // for each index RequireField returns. A second Append without Post discards the first row.
  edit_.assign(fields_.size(), TReportValue());
  appending_ = true;
  passo_ = 0;
}

void TReportDataSet::Post() {
  if (!appending_) throw EReportError("Conjunto de dados \"" + Name + "\" não está em inclusão.");
  rows_.push_back(std::move(edit_));
  edit_.clear();
  appending_ = false;
  // The cursor lands on the new row, so a reader has to call First to start from the top.
  cur_ = RecordCount() - 1;
  passo_ = 0;
}

void TReportDataSet::Cancel() {
  edit_.clear();
  appending_ = false;
}

// Null passes for each type. Otherwise the value is converted or refused with an error that quotes
// it through AsString, so a decimal 1.5 shows as "1,5" and bytes show as empty.
TReportValue TReportDataSet::Coerce(const TReportFieldDef& def, const TReportValue& v) const {
  if (v.IsNull()) return v;
  auto recusa = [&]() {
    return EReportError("Valor \"" + v.AsString() + "\" inválido para o campo " +
                        NomeTipo(def.DataType) + " \"" + def.Name + "\" do conjunto de dados \"" +
                        Name + "\".");
  };
  switch (def.DataType) {
    case TReportFieldType::ftString:
      if (v.IsBytes()) return TextoAnsi(v.Bytes().Data, def.Size);
      return TextoAnsi(v.AsString(), def.Size);
    case TReportFieldType::ftInteger:
      if (v.IsInteger()) {
        if (v.Integer() < INT32_MIN || v.Integer() > INT32_MAX) throw recusa();
        return v;
      }
      if (v.IsBoolean()) return TReportValue(v.Boolean() ? 1 : 0);
      if (v.IsDecimal() || v.IsText()) {
        auto d =
            v.IsDecimal() ? std::optional<TDecimal>(v.Number()) : TDecimal::Parse(Trim(v.Text()));
        // A decimal is accepted only when cutting its fraction changes nothing, and its range is
        // checked before ToInt64 narrows it.
        if (!d || *d != d->Trunc(0)) throw recusa();
        if (*d < TDecimal(INT32_MIN) || *d > TDecimal(INT32_MAX)) throw recusa();
        return TReportValue(static_cast<int64_t>(d->ToInt64()));
      }
      throw recusa();
    case TReportFieldType::ftFloat:
      if (v.IsNumber()) return TReportValue(v.Number());
      if (v.IsText()) {
        std::string t = Trim(v.Text());
        // Commas become points before parsing, so "1234,5678" is read as 1234.5678. The integer
        // case above does no such replacement.
        for (char& c : t)
          if (c == ',') c = '.';
        auto d = TDecimal::Parse(t);
        if (!d) throw recusa();
        return TReportValue(*d);
      }
      throw recusa();
    case TReportFieldType::ftBoolean:
      if (v.IsBoolean()) return v;
      if (v.IsInteger()) return TReportValue(v.Integer() != 0);
      // Text is not trimmed here, unlike for the numeric types: " true" is refused.
      if (v.IsText()) {
        if (TextoIgualSemCaixa(v.Text(), "true") || v.Text() == "1") return TReportValue(true);
        if (TextoIgualSemCaixa(v.Text(), "false") || v.Text() == "0") return TReportValue(false);
      }
      throw recusa();
    case TReportFieldType::ftDateTime:
      if (v.IsDateTime()) return v;
      throw recusa();
    case TReportFieldType::ftBlob:
      // Text stays text in a blob field, so AsString still prints it; as bytes it would print
      // empty.
      if (v.IsBytes() || v.IsText()) return v;
      return TReportValue(v.AsString());
    case TReportFieldType::ftGraphic:
      if (v.IsBytes()) return v;
      if (v.IsText()) return TReportValue(TReportBytes{v.Text()});
      throw recusa();
  }
  return v;
}

void TReportDataSet::SetField(std::string_view name, const TReportValue& value) {
  if (!appending_) throw EReportError("Conjunto de dados \"" + Name + "\" não está em inclusão.");
  int i = RequireField(name);
  // Coerce throws before the assignment, so a refused value leaves the field as it was.
  edit_[i] = Coerce(fields_[i], value);
}

void TReportDataSet::SetField(std::string_view name, TReportValue&& value) {
  if (!appending_) throw EReportError("Conjunto de dados \"" + Name + "\" não está em inclusão.");
  int i = RequireField(name);
  const TReportFieldDef& def = fields_[i];
  // a text the field keeps as it is goes in without a copy
  if (def.DataType == TReportFieldType::ftString && value.IsText() &&
      AsciiQueCabe(value.Text(), def.Size)) {
    edit_[i] = std::move(value);
    return;
  }
  edit_[i] = Coerce(def, value);
}

template <typename S>
void TReportDataSet::Texto(std::string_view name, S&& text) {
  if (!appending_) throw EReportError("Conjunto de dados \"" + Name + "\" não está em inclusão.");
  int i = RequireField(name);
  const TReportFieldDef& def = fields_[i];
  // Both branches forward the text, but only one of them runs, so an rvalue is moved from once and
  // an lvalue is copied and left intact for the caller.
  if (def.DataType == TReportFieldType::ftString && AsciiQueCabe(text, def.Size)) {
    edit_[i].SetText(std::forward<S>(text));
    return;
  }
  edit_[i] = Coerce(def, TReportValue(std::string(std::forward<S>(text))));
}

void TReportDataSet::SetText(std::string_view name, const std::string& text) { Texto(name, text); }
void TReportDataSet::SetText(std::string_view name, std::string&& text) {
  Texto(name, std::move(text));
}

// A plain int argument also lands here, because a built-in conversion beats one through
// TReportValue. For an integer field, 7 becomes the decimal 7 and Coerce turns it back into an
// integer.
void TReportDataSet::SetField(std::string_view name, double value) {
  SetField(name, TReportValue(TDecimal::FromDouble(value)));
}

void TReportDataSet::SetBlob(std::string_view name, std::string bytes) {
  SetField(name, TReportValue(TReportBytes{std::move(bytes)}));
}

void TReportDataSet::SetRecNo(int recNo) {
  // Out-of-range numbers are clamped: with 3 rows, 0 goes to the first row and 9 goes to Eof.
  cur_ = recNo - 1;
  passo_ = 0;
  if (cur_ < 0) cur_ = 0;
  if (cur_ > RecordCount()) cur_ = RecordCount();
}

const TReportValue& TReportDataSet::FieldValue(std::string_view name) const {
  // The name is resolved before the cursor is looked at, so an unknown field raises an error even
  // in a closed or empty set.
  return FieldValue(RequireField(name));
}

const TReportValue& TReportDataSet::FieldValue(int index) const {
  assert(index >= 0 && index < FieldCount() && "field index out of range");
  // A row still being appended is not visible here; only posted rows are read.
  if (!active_ || Eof()) return kNull;
  return rows_[cur_][index];
}

// Ignores the cursor, and the range is checked by assert alone, so the caller must keep both
// indices within bounds.
const TReportValue& TReportDataSet::Cell(int row, int index) const {
  assert(row >= 0 && row < RecordCount() && "row out of range");
  assert(index >= 0 && index < FieldCount() && "field index out of range");
  return rows_[row][index];
}

// Two passes are needed so that an exact spelling later in the list wins over an earlier name that
// differs in case. The list must hold no null pointers.
TReportDataSet* AcharDataSet(const std::vector<TReportDataSet*>& Conjuntos, std::string_view name) {
  for (auto* ds : Conjuntos)
    if (ds->Name == name) return ds;
  for (auto* ds : Conjuntos)
    if (TextoIgualSemCaixa(ds->Name, name)) return ds;
  return nullptr;
}
