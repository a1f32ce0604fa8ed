/*
 * Holds a query's rows in memory, lets them be browsed and changed there, and later writes the
 * changes back as one statement per row. recs_ keeps the live rows with current and original
 * values, deleted_ keeps removed ones, and view_ lists the positions in recs_ that pass the
 * filter, in index order; cur_ is a position in view_, not in recs_. Edit, Insert and Append fill
 * buf_, which TField reads and writes, Post moves it into recs_, and ApplyUpdates replays the
 * logged changes by seq. When rows enter or leave recs_, view_ must be rebuilt before cur_ is used
 * again.
 */
#include "platform/data/TClientDataSet.h"

#include <QSqlDatabase>
#include <QSqlIndex>
#include <algorithm>
#include <cctype>
#include <sstream>

#include "platform/data/internal/QtValue.h"
#include "platform/data/internal/TextoSql.h"

namespace {

using internal::QuoteIdent;
using internal::Upper;

// Accepts both separators and skips empty parts: "ID; NOME;;" gives ID and NOME. Spaces are
// dropped wherever they stand.
std::vector<std::string> SplitNames(const std::string& names) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : names) {
    if (c == ';' || c == ',') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else if (c != ' ') {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// Gives -1, 0 or 1, the order used by Rebuild and by Locate for values that aren't text. A null
// comes before any value and equals another null. Integers, decimals and booleans meet as
// decimals, so 9 comes before 10, where as text "10" would come first. Kinds that don't pair up
// fall through to a comparison of their text.
int CompareValues(const TDBValue& a, const TDBValue& b, bool caseInsensitive = false) {
  if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull() ? 0 : (a.IsNull() ? -1 : 1);
  using K = TDBValue::Kind;
  auto numeric = [](K k) { return k == K::Integer || k == K::Decimal || k == K::Boolean; };
  if (numeric(a.GetKind()) && numeric(b.GetKind())) return Compare(a.AsDecimal(), b.AsDecimal());
  if (a.GetKind() == K::Float || b.GetKind() == K::Float) {
    double x = a.AsFloat(), y = b.AsFloat();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if ((a.GetKind() == K::Date || a.GetKind() == K::DateTime || a.GetKind() == K::Time) &&
      a.GetKind() == b.GetKind()) {
    auto x = a.AsDateTime(), y = b.AsDateTime();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  std::string x = a.AsString(), y = b.AsString();
  if (caseInsensitive) {
    x = QString::fromStdString(x).toUpper().toStdString();
    y = QString::fromStdString(y).toUpper().toStdString();
  }
  return x.compare(y) < 0 ? -1 : (x == y ? 0 : 1);
}

// Tells which types may take part in a WHERE on old values. A float is left out because the stored
// number may not compare equal to the one sent back, and the update would then find no row.
bool Comparable(TFieldType t) {
  return t != TFieldType::ftBlob && t != TFieldType::ftMemo && t != TFieldType::ftFloat &&
         t != TFieldType::ftUnknown;
}

const char* kNotEditing = "O conjunto de dados não está em modo de edição ou inserção.";

}  // namespace

// ---- TField ----

TDBValue TField::Value() const {
  const TClientDataSet& d = ds_;
  // The row under test by the filter comes first: while Rebuild runs, view_ is incomplete and cur_
  // can't be relied on to find it. Next comes the edit buffer, then the current row, and a null if
  // there is none.
  if (d.filteringRec_ >= 0) return d.recs_[static_cast<size_t>(d.filteringRec_)].cur[index_];
  if (d.state_ == TDataSetState::dsEdit || d.state_ == TDataSetState::dsInsert)
    return d.buf_[index_];
  const TRow* r = d.CurrentRow();
  return r ? (*r)[index_] : TDBValue();
}

TDBValue TField::OldValue() const {
  const TClientDataSet& d = ds_;
  if (d.cur_ < 0 || d.state_ == TDataSetState::dsInsert) return TDBValue();
  const auto& rec = d.recs_[static_cast<size_t>(d.view_[static_cast<size_t>(d.cur_)])];
  // An inserted row has an empty orig, so indexing it would read past its end.
  return rec.status == TUpdateStatus::usInserted ? TDBValue() : rec.orig[index_];
}

void TField::SetValue(const TDBValue& v) {
  if (ds_.state_ != TDataSetState::dsEdit && ds_.state_ != TDataSetState::dsInsert)
    throw EDatabaseError(kNotEditing);
  if (ReadOnly) throw EDatabaseError("O campo " + FieldName() + " não pode ser alterado.");
  // The value is brought to the column's kind before it is stored, so text "10" set on an
  // ftInteger field becomes an Integer. Only ftInteger and ftFMTBcd columns convert; for the
  // others the kind given is the kind kept.
  TDBValue value = v;
  if (!v.IsNull()) {
    if (def_.DataType == TFieldType::ftFMTBcd && v.GetKind() != TDBValue::Kind::Decimal)
      value = TDBValue::Decimal(v.AsDecimal());
    else if (def_.DataType == TFieldType::ftInteger && v.GetKind() != TDBValue::Kind::Integer)
      value = TDBValue::Integer(v.AsInteger());
  }
  ds_.buf_[index_] = value;
  ds_.Notify(TDataEvent::deRecordChange);
}

void TField::SetAsString(const std::string& v) {
  switch (def_.DataType) {
    case TFieldType::ftInteger:
    case TFieldType::ftFMTBcd:
      if (v.empty()) return Clear();
      return SetValue(TDBValue::Text(v));  // converted exactly, raises on bad text
    default:
      return SetValue(TDBValue::Text(v));
  }
}
void TField::SetAsInteger(int64_t v) { SetValue(TDBValue::Integer(v)); }
void TField::SetAsDecimal(const TDecimal& v) { SetValue(TDBValue::Decimal(v)); }
void TField::SetAsDateTime(const TDateTime& v) {
  if (def_.DataType == TFieldType::ftDate) return SetValue(TDBValue::Date(v));
  if (def_.DataType == TFieldType::ftTime) return SetValue(TDBValue::Time(v));
  SetValue(TDBValue::DateTime(v));
}

std::string TField::DisplayText() const {
  if (OnGetText) return OnGetText(*this);
  return AsString();
}

// ---- TClientDataSet ----

void TClientDataSet::SetCommandText(const std::string& sql) {
  sql_ = sql;
  internal::SetCommand(sql, parsed_, names_, Params);
}

std::vector<TDBValue> TClientDataSet::ParamValues() const {
  return internal::ParamValues(names_, Params);
}

void TClientDataSet::BuildFields(const std::vector<TFieldDef>& defs) {
  // Fields of the same name keep their settings (labels, display handlers, flags) across
  // openings with another command text, as persistent fields do.
  std::vector<std::unique_ptr<TField>> old;
  old.swap(fields_);
  defs_ = defs;
  for (size_t i = 0; i < defs.size(); ++i) {
    std::unique_ptr<TField> f;
    // A matched field is moved out and leaves a null behind, which the test on o skips, so two
    // columns of the same name never share one TField. Pointers to a field stay valid while its
    // name is still in the result; fields without a match are destroyed on return.
    for (auto& o : old)
      if (o && Upper(o->FieldName()) == Upper(defs[i].Name)) {
        f = std::move(o);
        f->def_ = defs[i];
        break;
      }
    if (!f) f = std::make_unique<TField>(*this, defs[i]);
    f->index_ = static_cast<int>(i);
    fields_.push_back(std::move(f));
  }
}

void TClientDataSet::Open() {
  if (Active()) return;
  // Runs before the checks, so a handler can still supply the connection, the command or the
  // parameters. The fetch comes before any change of state: if it throws, the set stays closed.
  if (BeforeOpen) BeforeOpen(*this);
  if (!conn_) throw EDatabaseError("Conjunto de dados sem conexão com o banco de dados.");
  if (sql_.empty()) throw EDatabaseError("Comando SQL não informado.");
  std::vector<TFieldDef> defs;
  std::vector<TRow> rows;
  TSQLQuery::Fetch(*conn_, parsed_, ParamValues(), defs, rows);
  OpenRows(defs, std::move(rows));
}

void TClientDataSet::OpenRows(const std::vector<TFieldDef>& defs, std::vector<TRow> rows) {
  if (Active()) Close();
  BuildFields(defs);
  recs_.clear();
  deleted_.clear();
  recs_.reserve(rows.size());
  for (auto& r : rows) {
    TRec rec;
    // orig is copied before cur takes the row by move; the other way round it would copy an
    // emptied row.
    rec.orig = r;
    rec.cur = std::move(r);
    recs_.push_back(std::move(rec));
  }
  memory_ = false;
  // Must be set before First(), which throws on a set that isn't active.
  state_ = TDataSetState::dsBrowse;
  Rebuild(-1);
  First();
  Notify(TDataEvent::deLayoutChange);
  if (AfterOpen) AfterOpen(*this);
}

// Drops the open edit and the changes not yet applied, without asking. The fields stay, so their
// settings are there for the next opening.
void TClientDataSet::Close() {
  if (!Active()) return;
  state_ = TDataSetState::dsInactive;
  recs_.clear();
  deleted_.clear();
  view_.clear();
  cur_ = -1;
  eof_ = bof_ = true;
  Notify(TDataEvent::deLayoutChange);
}

void TClientDataSet::AddFieldDef(const TFieldDef& def) {
  if (Active()) throw EDatabaseError("O conjunto de dados está aberto.");
  defs_.push_back(def);
}

void TClientDataSet::CreateDataSet() {
  if (Active()) Close();
  BuildFields(std::vector<TFieldDef>(defs_));
  recs_.clear();
  deleted_.clear();
  // A memory set has no change log: ChangeCount gives 0, Delete keeps no copy, and Refresh and
  // ApplyUpdates return without touching a database.
  memory_ = true;
  state_ = TDataSetState::dsBrowse;
  Rebuild(-1);
  First();
  Notify(TDataEvent::deLayoutChange);
}

void TClientDataSet::EmptyDataSet() {
  CheckActive();
  // First() would post an open edit, so it is cancelled beforehand. The rows leave without
  // entering deleted_, so ApplyUpdates won't delete them in the database.
  if (state_ != TDataSetState::dsBrowse) Cancel();
  recs_.clear();
  deleted_.clear();
  Rebuild(-1);
  First();
  Notify(TDataEvent::deDataSetChange);
}

// Fetches the rows again with the present parameters and tries to stay on the same record. Pending
// changes are refused because the fetched rows replace recs_ as a whole.
void TClientDataSet::Refresh() {
  CheckActive();
  CheckBrowse();
  if (memory_) return;
  if (ChangeCount() > 0)
    throw EDatabaseError("É preciso gravar as alterações antes de atualizar os dados.");
  // remember the current row by its key (or its position)
  std::vector<int> keys;
  for (auto& f : fields_)
    if (f->InKey) keys.push_back(f->Index());
  if (keys.empty())
    for (const auto& n : SplitNames(KeyFields))
      if (TField* f = FindField(n)) keys.push_back(f->Index());
  std::vector<TDBValue> keyValues;
  const TRow* row = CurrentRow();
  if (row)
    for (int k : keys) keyValues.push_back((*row)[static_cast<size_t>(k)]);
  int oldRecNo = RecNo();

  std::vector<TFieldDef> defs;
  std::vector<TRow> rows;
  TSQLQuery::Fetch(*conn_, parsed_, ParamValues(), defs, rows);
  BuildFields(defs);
  recs_.clear();
  for (auto& r : rows) {
    TRec rec;
    rec.orig = r;
    rec.cur = std::move(r);
    recs_.push_back(std::move(rec));
  }
  Rebuild(-1);
  Notify(TDataEvent::deDataSetChange);
  // Both tests are needed: Locate with no names would match the first row, and with names but no
  // values, as when there was no current row, it would throw.
  if (!keys.empty() && !keyValues.empty()) {
    std::string names;
    for (int k : keys)
      names += (names.empty() ? "" : ";") + fields_[static_cast<size_t>(k)]->FieldName();
    if (Locate(names, keyValues)) return;
  }
  // The old record is gone, so the position decides: from record 5, with 3 rows now in view, it
  // goes to record 3. SetRecNo returns without any event on an empty view, hence First().
  if (view_.empty())
    First();
  else
    SetRecNo(std::min(std::max(oldRecNo, 1), RecordCount()));
}

TField* TClientDataSet::FindField(const std::string& name) {
  const std::string u = Upper(name);
  for (auto& f : fields_)
    if (Upper(f->FieldName()) == u) return f.get();
  return nullptr;
}

TField& TClientDataSet::FieldByName(const std::string& name) {
  if (TField* f = FindField(name)) return *f;
  throw EDatabaseError("Campo não encontrado: " + name);
}

// The pointer goes into recs_, so it holds only until rows are inserted, removed or fetched again.
// Callers must test it for null.
const TRow* TClientDataSet::CurrentRow() const {
  if (cur_ < 0 || cur_ >= static_cast<int>(view_.size())) return nullptr;
  return &recs_[static_cast<size_t>(view_[static_cast<size_t>(cur_)])].cur;
}

// recIndex counts rows of the view. The row being edited shows its unposted values; a row being
// inserted has no position yet and can't be reached here. Indexes out of range throw
// std::out_of_range.
TDBValue TClientDataSet::ValueAt(int recIndex, int fieldIndex) const {
  if (recIndex == cur_ && (state_ == TDataSetState::dsEdit))
    return buf_.at(static_cast<size_t>(fieldIndex));
  return recs_.at(static_cast<size_t>(view_.at(static_cast<size_t>(recIndex))))
      .cur.at(static_cast<size_t>(fieldIndex));
}

bool TClientDataSet::Accept(long recIndex) {
  if (!filtered_ || !OnFilterRecord) return true;
  // Points TField::Value at this record of recs_ for the length of the handler. It has to go back
  // to -1 even when the handler throws, or fields would go on reading this row instead of the
  // current one.
  filteringRec_ = recIndex;
  bool ok = false;
  try {
    ok = OnFilterRecord(*this);
  } catch (...) {
    filteringRec_ = -1;
    throw;
  }
  filteringRec_ = -1;
  return ok;
}

// Filters and sorts again, then places the cursor. keepRec is a position in recs_; when it is -1
// or the row no longer passes the filter, the first row becomes current. No event is sent from
// here, so callers do that once their own state is complete.
void TClientDataSet::Rebuild(long keepRec) {
  view_.clear();
  for (long i = 0; i < static_cast<long>(recs_.size()); ++i)
    if (Accept(i)) view_.push_back(i);
  // A named index wins over the plain field list in index_. Names that match no field are ignored.
  const TIndexDef* def = indexName_.empty() ? nullptr : FindIndexDef(indexName_);
  const std::string& ordem = def ? def->Fields : index_;
  if (!ordem.empty()) {
    const bool descendente = def && def->Descending;
    std::vector<int> cols;
    for (const auto& n : SplitNames(ordem))
      if (TField* f = FindField(n)) cols.push_back(f->Index());
    // Rows with equal keys keep their order in recs_. A descending index turns the comparison
    // round instead of reversing the result, so ties still keep that order, while nulls move to
    // the end.
    std::stable_sort(view_.begin(), view_.end(), [&](long a, long b) {
      for (int c : cols) {
        int r = CompareValues(recs_[static_cast<size_t>(a)].cur[static_cast<size_t>(c)],
                              recs_[static_cast<size_t>(b)].cur[static_cast<size_t>(c)]);
        if (r != 0) return descendente ? r > 0 : r < 0;
      }
      return false;
    });
  }
  cur_ = -1;
  if (keepRec >= 0) {
    auto it = std::find(view_.begin(), view_.end(), keepRec);
    if (it != view_.end()) cur_ = static_cast<int>(it - view_.begin());
  }
  if (cur_ < 0 && !view_.empty()) cur_ = 0;
  eof_ = bof_ = view_.empty();
}

void TClientDataSet::Scrolled() {
  Notify(TDataEvent::deScroll);
  if (AfterScroll) AfterScroll(*this);
}

void TClientDataSet::CheckActive() const {
  if (!Active()) throw EDatabaseError("O conjunto de dados não está aberto.");
}
void TClientDataSet::CheckBrowse() const {
  if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert)
    throw EDatabaseError("O conjunto de dados está em edição.");
}

// Moving away from a row posts it. If Post throws, say for a missing required value, the move
// doesn't happen and the edit stays open. Callers must work out positions after this call, since
// Post rebuilds view_.
void TClientDataSet::CheckBrowseMode() {
  CheckActive();
  if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) Post();
}

void TClientDataSet::SetRecNo(int recNo) {
  CheckActive();
  CheckBrowseMode();
  if (view_.empty()) return;
  // Record numbers start at 1 and are clamped: with 10 records, 99 gives cur_ 9 and 0 gives cur_
  // 0.
  cur_ = std::clamp(recNo, 1, RecordCount()) - 1;
  eof_ = bof_ = false;
  Scrolled();
}
void TClientDataSet::First() {
  CheckActive();
  CheckBrowseMode();
  cur_ = view_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = view_.empty();
  Scrolled();
}
void TClientDataSet::Last() {
  CheckActive();
  CheckBrowseMode();
  cur_ = static_cast<int>(view_.size()) - 1;
  eof_ = true;
  bof_ = view_.empty();
  Scrolled();
}
void TClientDataSet::Next() {
  CheckActive();
  CheckBrowseMode();
  bof_ = false;
  // eof_ is set only by a step past the last row, and cur_ stays on that row. With two rows, First
  // and one Next reach the second with eof_ still false, so a loop on eof_ visits it; the
  // following Next sets eof_ and sends no scroll event.
  if (cur_ + 1 < static_cast<int>(view_.size())) {
    ++cur_;
    eof_ = false;
    Scrolled();
  } else {
    eof_ = true;
  }
}
void TClientDataSet::Prior() {
  CheckActive();
  CheckBrowseMode();
  eof_ = false;
  if (cur_ > 0) {
    --cur_;
    bof_ = false;
    Scrolled();
  } else {
    bof_ = true;
  }
}

void TClientDataSet::Append() {
  CheckActive();
  CheckBrowseMode();
  if (BeforeInsert) BeforeInsert(*this);
  buf_.assign(fields_.size(), TDBValue());
  // -1 makes Post add the row at the end. cur_ isn't moved, so Cancel comes back to the row that
  // was current.
  insertAt_ = -1;
  state_ = TDataSetState::dsInsert;
  if (OnNewRecord) OnNewRecord(*this);
  Notify(TDataEvent::deStateChange);
  if (AfterInsert) AfterInsert(*this);
}

void TClientDataSet::Insert() {
  CheckActive();
  CheckBrowseMode();
  if (BeforeInsert) BeforeInsert(*this);
  buf_.assign(fields_.size(), TDBValue());
  // Keeps the place in recs_, not in the view: Post puts the new row just before the current one
  // there, though an active index may show it elsewhere.
  insertAt_ = cur_ >= 0 ? static_cast<int>(view_[static_cast<size_t>(cur_)]) : -1;
  // The state changes before OnNewRecord runs because SetValue refuses to write outside edit and
  // insert; this is what lets the handler fill in defaults.
  state_ = TDataSetState::dsInsert;
  if (OnNewRecord) OnNewRecord(*this);
  Notify(TDataEvent::deStateChange);
  if (AfterInsert) AfterInsert(*this);
}

void TClientDataSet::Edit() {
  CheckActive();
  if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) return;
  if (view_.empty()) return Append();  // as data sets do: editing an empty set inserts
  if (BeforeEdit) BeforeEdit(*this);
  // Works on a copy, so the row in recs_ is untouched until Post and Cancel has nothing to
  // restore.
  buf_ = *CurrentRow();
  state_ = TDataSetState::dsEdit;
  Notify(TDataEvent::deStateChange);
  if (AfterEdit) AfterEdit(*this);
}

void TClientDataSet::Post() {
  CheckActive();
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
    throw EDatabaseError(kNotEditing);
  // Runs before the required fields are checked, so a handler can fill them. If it throws, or a
  // check fails, the buffer and the edit state remain and the user can correct the row.
  if (BeforePost) BeforePost(*this);
  // required columns of the update table only: a joined table's columns are not written
  std::string table = Upper(UpdateTableName);
  if (table.empty())
    for (auto& f : fields_)
      if (!f->Origin().empty()) {
        table = Upper(f->Origin());
        break;
      }
  for (auto& f : fields_)
    if (f->Required() && f->InUpdate && buf_[static_cast<size_t>(f->Index())].IsNull() &&
        (f->Origin().empty() || Upper(f->Origin()) == table))
      throw EDatabaseError("O campo " + f->FieldName() + " deve ter um valor.");
  long keep;
  if (state_ == TDataSetState::dsInsert) {
    TRec rec;
    rec.cur = buf_;
    rec.status = TUpdateStatus::usInserted;
    rec.seq = ++seq_;
    if (insertAt_ >= 0 && insertAt_ <= static_cast<int>(recs_.size())) {
      recs_.insert(recs_.begin() + insertAt_, std::move(rec));
      keep = insertAt_;
    } else {
      recs_.push_back(std::move(rec));
      keep = static_cast<long>(recs_.size()) - 1;
    }
  } else {
    keep = view_[static_cast<size_t>(cur_)];
    TRec& rec = recs_[static_cast<size_t>(keep)];
    rec.cur = buf_;
    // seq is taken when the row first differs from orig, so further edits keep its place in the
    // order of changes. Values edited back to the original take the row out of the log. An
    // inserted row stays usInserted however often it is edited, as the database doesn't have it
    // yet.
    if (rec.status == TUpdateStatus::usUnmodified) {
      if (rec.cur != rec.orig) {
        rec.status = TUpdateStatus::usModified;
        rec.seq = ++seq_;
      }
    } else if (rec.status == TUpdateStatus::usModified && rec.cur == rec.orig) {
      rec.status = TUpdateStatus::usUnmodified;
    }
  }
  // The state leaves edit before buf_ is emptied, since TField::Value would otherwise index an
  // empty buffer. Rebuild comes after both because the new values may move the row or make the
  // filter hide it.
  state_ = TDataSetState::dsBrowse;
  buf_.clear();
  Rebuild(keep);
  eof_ = bof_ = view_.empty();
  Notify(TDataEvent::deDataSetChange);
  Notify(TDataEvent::deStateChange);
  if (AfterPost) AfterPost(*this);
}

void TClientDataSet::Cancel() {
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
  if (BeforeCancel) BeforeCancel(*this);
  state_ = TDataSetState::dsBrowse;
  buf_.clear();
  Notify(TDataEvent::deDataSetChange);
  Notify(TDataEvent::deStateChange);
  if (AfterCancel) AfterCancel(*this);
}

void TClientDataSet::Delete() {
  CheckActive();
  if (state_ == TDataSetState::dsInsert) return Cancel();
  if (view_.empty()) throw EDatabaseError("Não há registros para excluir.");
  if (state_ == TDataSetState::dsEdit) Cancel();
  if (BeforeDelete) BeforeDelete(*this);
  long idx = view_[static_cast<size_t>(cur_)];
  TRec rec = recs_[static_cast<size_t>(idx)];
  // A row the database never had just disappears. Any other is logged with its orig, which the
  // DELETE needs for its WHERE, and with a new seq that places the deletion after earlier changes.
  if (rec.status != TUpdateStatus::usInserted && !memory_) {
    rec.status = TUpdateStatus::usDeleted;
    rec.seq = ++seq_;
    deleted_.push_back(std::move(rec));
  }
  recs_.erase(recs_.begin() + idx);
  // The cursor stays at the same position, which now holds the following row: deleting position 2
  // of 5 leaves it at 2, and deleting position 4, the last, moves it to 3.
  int pos = cur_;
  Rebuild(-1);
  if (!view_.empty()) cur_ = std::min(pos, static_cast<int>(view_.size()) - 1);
  Notify(TDataEvent::deDataSetChange);
  if (AfterDelete) AfterDelete(*this);
  Scrolled();
}

int TClientDataSet::ChangeCount() const {
  if (memory_) return 0;
  int n = static_cast<int>(deleted_.size());
  for (const auto& r : recs_)
    if (r.status != TUpdateStatus::usUnmodified) ++n;
  return n;
}

TUpdateStatus TClientDataSet::UpdateStatus() const {
  if (state_ == TDataSetState::dsInsert) return TUpdateStatus::usInserted;
  if (cur_ < 0) return TUpdateStatus::usUnmodified;
  return recs_[static_cast<size_t>(view_[static_cast<size_t>(cur_)])].status;
}

// Takes the current values as the originals and forgets the deletions, with nothing sent to the
// database.
void TClientDataSet::MergeChangeLog() {
  for (auto& r : recs_) {
    r.orig = r.cur;
    r.status = TUpdateStatus::usUnmodified;
  }
  deleted_.clear();
  Notify(TDataEvent::deDataSetChange);
}

// Returns to the original values: inserted rows go, changed rows are restored and deleted rows
// come back. The latter join the end of recs_, so without an index they show after the others, not
// in their old place.
void TClientDataSet::CancelUpdates() {
  if (!Active()) return;
  Cancel();
  std::vector<TRec> kept;
  for (auto& r : recs_) {
    if (r.status == TUpdateStatus::usInserted) continue;
    r.cur = r.orig;
    r.status = TUpdateStatus::usUnmodified;
    kept.push_back(std::move(r));
  }
  for (auto& d : deleted_) {
    d.cur = d.orig;
    d.status = TUpdateStatus::usUnmodified;
    kept.push_back(std::move(d));
  }
  deleted_.clear();
  recs_ = std::move(kept);
  Rebuild(-1);
  Notify(TDataEvent::deDataSetChange);
}

void TClientDataSet::ResolveTarget(std::string& table, std::vector<int>& keys,
                                   std::vector<bool>& writable) {
  table = Upper(UpdateTableName);
  if (table.empty()) {
    for (auto& f : fields_)
      if (!f->Origin().empty()) {
        table = Upper(f->Origin());
        break;
      }
  }
  if (table.empty()) throw EDatabaseError("Tabela de atualização não definida.");

  // the update table's own columns (joined and computed columns are never written)
  std::vector<TFieldDef> defs;
  std::vector<TRow> rows;
  // Reads the columns from Firebird's system tables. A column whose RDB$COMPUTED_BLR isn't null is
  // computed and can't be written.
  TSQLQuery::Fetch(*conn_,
                   "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$COMPUTED_BLR FROM RDB$RELATION_FIELDS RF "
                   "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                   "WHERE RF.RDB$RELATION_NAME = ?",
                   {TDBValue::Text(table)}, defs, rows);
  if (rows.empty()) throw EDatabaseError("Tabela de atualização não encontrada: " + table);
  std::map<std::string, bool> columns;  // name -> computed
  for (auto& r : rows) columns[Upper(r[0].AsString())] = !r[1].IsNull();

  writable.assign(fields_.size(), false);
  for (auto& f : fields_) {
    auto it = columns.find(Upper(f->FieldName()));
    bool fromTable = f->Origin().empty() || Upper(f->Origin()) == table;
    // Having the right name isn't enough: if PEDIDO is the update table and NOME comes from a
    // joined CLIENTE, its origin rules it out even if PEDIDO has a NOME too.
    writable[static_cast<size_t>(f->Index())] =
        f->InUpdate && it != columns.end() && !it->second && fromTable;
  }

  // The key comes from the first source that gives one: InKey flags, then KeyFields, then the
  // table's primary key. It may still end up empty; inserts then work, while ApplyOne throws for
  // updates and deletes.
  keys.clear();
  for (auto& f : fields_)
    if (f->InKey) keys.push_back(f->Index());
  if (keys.empty())
    for (const auto& n : SplitNames(KeyFields)) keys.push_back(FieldByName(n).Index());
  if (keys.empty()) {
    QSqlIndex pk = conn_->Handle().primaryIndex(QString::fromStdString(table));
    for (int i = 0; i < pk.count(); ++i)
      if (TField* f = FindField(pk.fieldName(i).toStdString())) keys.push_back(f->Index());
  }
}

void TClientDataSet::ApplyOne(const TRec& rec, TUpdateKind kind, const std::string& table,
                              const std::vector<int>& keys, const std::vector<bool>& writable) {
  std::string sql;
  std::vector<TDBValue> values;
  // Appends its values to the shared list, so it must be called after the SET values are in, to
  // match the order of the question marks. It uses orig throughout: a key changed from 7 to 8
  // gives SET ID = 8 WHERE ID = 7.
  auto where = [&](const std::vector<bool>& changed) {
    if (keys.empty())
      throw EDatabaseError("A tabela " + table + " não tem chave para localizar o registro.");
    std::string w;
    std::vector<bool> used(fields_.size(), false);
    for (int k : keys) {
      w += (w.empty() ? "" : " AND ") + QuoteIdent(fields_[static_cast<size_t>(k)]->FieldName()) +
           " = ?";
      values.push_back(rec.orig[static_cast<size_t>(k)]);
      used[static_cast<size_t>(k)] = true;
    }
    if (UpdateMode == TUpdateMode::upWhereKeyOnly) return w;
    for (auto& f : fields_) {
      size_t i = static_cast<size_t>(f->Index());
      if (used[i] || !writable[i] || !Comparable(f->DataType())) continue;
      if (UpdateMode == TUpdateMode::upWhereChanged && !changed[i]) continue;
      // With "=" a null old value would match no row; IS NOT DISTINCT FROM treats two nulls as
      // equal.
      w += " AND " + QuoteIdent(f->FieldName()) + " IS NOT DISTINCT FROM ?";
      values.push_back(rec.orig[i]);
    }
    return w;
  };

  if (kind == TUpdateKind::ukInsert) {
    std::string cols, marks;
    for (auto& f : fields_) {
      size_t i = static_cast<size_t>(f->Index());
      // a null is "not given": the column's default applies
      if (!writable[i] || rec.cur[i].IsNull()) continue;
      cols += (cols.empty() ? "" : ", ") + QuoteIdent(f->FieldName());
      marks += marks.empty() ? "?" : ", ?";
      values.push_back(rec.cur[i]);
    }
    if (cols.empty()) throw EDatabaseError("Registro sem valores para incluir em " + table + ".");
    sql = "INSERT INTO " + QuoteIdent(table) + " (" + cols + ") VALUES (" + marks + ")";
  } else if (kind == TUpdateKind::ukModify) {
    std::vector<bool> changed(fields_.size(), false);
    std::string set;
    for (auto& f : fields_) {
      size_t i = static_cast<size_t>(f->Index());
      if (!writable[i] || rec.cur[i] == rec.orig[i]) continue;
      changed[i] = true;
      set += (set.empty() ? "" : ", ") + QuoteIdent(f->FieldName()) + " = ?";
      values.push_back(rec.cur[i]);
    }
    if (set.empty()) return;  // only columns of other tables changed
    sql = "UPDATE " + QuoteIdent(table) + " SET " + set + " WHERE " + where(changed);
  } else {
    // A deletion has no changed columns, so under upWhereChanged the key alone finds the row.
    sql = "DELETE FROM " + QuoteIdent(table) + " WHERE " +
          where(std::vector<bool>(fields_.size(), false));
  }
  int n = TSQLQuery::Exec(*conn_, sql, values);
  // Zero rows means that the key is gone or that an old value in the WHERE no longer matches.
  // Raising here makes ApplyUpdates count it as an error.
  if (kind != TUpdateKind::ukInsert && n != 1)
    throw EDatabaseError("Registro não encontrado ou alterado por outro usuário.");
}

// Returns the number of changes that failed. A negative MaxErrors sets no limit; with 0 the first
// failure undoes everything, with 2 the third does.
int TClientDataSet::ApplyUpdates(int MaxErrors) {
  CheckActive();
  CheckBrowseMode();
  applyErrors_.clear();
  if (memory_ || ChangeCount() == 0) return 0;
  if (!conn_ || !conn_->Connected())
    throw EDatabaseError("Conexão com o banco de dados não está aberta.");

  std::string table;
  std::vector<int> keys;
  std::vector<bool> writable;
  ResolveTarget(table, keys, writable);

  // the changes in the order they were made
  struct TChange {
    long seq;
    bool deleted;
    size_t index;
  };
  std::vector<TChange> changes;
  for (size_t i = 0; i < deleted_.size(); ++i) changes.push_back({deleted_[i].seq, true, i});
  for (size_t i = 0; i < recs_.size(); ++i)
    if (recs_[i].status != TUpdateStatus::usUnmodified) changes.push_back({recs_[i].seq, false, i});
  // Order matters to constraints: if code 10 is deleted and a new row with code 10 is inserted,
  // the DELETE must run first or a unique key would refuse the INSERT.
  std::sort(changes.begin(), changes.end(),
            [](const TChange& a, const TChange& b) { return a.seq < b.seq; });

  // Inside a transaction of the caller only a savepoint is used, so undoing takes back this call's
  // work alone and the commit is left to the caller.
  const bool own = !conn_->InTransaction();
  const std::string sp = "TESSALY_APPLY";
  if (own)
    conn_->StartTransaction();
  else
    conn_->Savepoint(sp);
  auto undo = [&] {
    try {
      if (own)
        conn_->Rollback();
      else
        conn_->RollbackToSavepoint(sp);
    } catch (...) {
      // Runs while the apply's own failure is on its way to the caller: a rollback that fails
      // too (a lost connection) must not replace that failure, and the engine drops the
      // transaction with the connection anyway.
    }
  };

  int errors = 0;
  // Points into changes, which must not grow or be sorted again from here on.
  std::vector<const TChange*> applied;
  try {
    for (const auto& c : changes) {
      const TRec& rec = c.deleted ? deleted_[c.index] : recs_[c.index];
      TUpdateKind kind = c.deleted                                 ? TUpdateKind::ukDelete
                         : rec.status == TUpdateStatus::usInserted ? TUpdateKind::ukInsert
                                                                   : TUpdateKind::ukModify;
      try {
        ApplyOne(rec, kind, table, keys, writable);
        applied.push_back(&c);
      } catch (const EDatabaseError& e) {
        ++errors;
        applyErrors_.push_back(e.what());
        if (OnReconcileError) OnReconcileError(*this, e.what(), kind);
        if (MaxErrors >= 0 && errors > MaxErrors) break;
      }
    }
  } catch (...) {
    undo();
    throw;
  }
  if (MaxErrors >= 0 && errors > MaxErrors) {
    // The log hasn't been touched yet, so the changes remain pending and can be corrected and
    // applied again.
    undo();
    return errors;
  }
  if (own)
    conn_->Commit();
  else
    conn_->ReleaseSavepoint(sp);

  // applied changes leave the log
  std::vector<bool> dropDeleted(deleted_.size(), false);
  for (const TChange* c : applied) {
    if (c->deleted) {
      dropDeleted[c->index] = true;
    } else {
      TRec& r = recs_[c->index];
      r.orig = r.cur;
      r.status = TUpdateStatus::usUnmodified;
    }
  }
  std::vector<TRec> keptDeleted;
  for (size_t i = 0; i < deleted_.size(); ++i)
    if (!dropDeleted[i]) keptDeleted.push_back(std::move(deleted_[i]));
  deleted_ = std::move(keptDeleted);
  Notify(TDataEvent::deDataSetChange);
  return errors;
}

void TClientDataSet::SetFiltered(bool f) {
  CheckBrowseMode();
  filtered_ = f;
  if (!Active()) return;
  Rebuild(cur_ >= 0 ? view_[static_cast<size_t>(cur_)] : -1);
  Notify(TDataEvent::deDataSetChange);
  Scrolled();
}

void TClientDataSet::SetIndexFieldNames(const std::string& names) {
  // The field list and the named index exclude each other, so setting one clears the other. On a
  // closed set the choice is only stored, and the Rebuild at the next opening uses it.
  index_ = names;
  indexName_.clear();
  if (!Active()) return;
  CheckBrowseMode();
  Rebuild(cur_ >= 0 ? view_[static_cast<size_t>(cur_)] : -1);
  Notify(TDataEvent::deDataSetChange);
}

// A definition of the same name, in any case of letters, is replaced. An open set isn't sorted
// again here, even if it uses that index; the next Rebuild does that.
void TClientDataSet::AddIndexDef(const TIndexDef& def) {
  for (auto& d : indexDefs_)
    if (Upper(d.Name) == Upper(def.Name)) {
      d = def;
      return;
    }
  indexDefs_.push_back(def);
}

const TIndexDef* TClientDataSet::FindIndexDef(const std::string& name) const {
  for (const auto& d : indexDefs_)
    if (Upper(d.Name) == Upper(name)) return &d;
  return nullptr;
}

void TClientDataSet::SetIndexName(const std::string& name) {
  if (!name.empty() && !FindIndexDef(name)) throw EDatabaseError("Índice não encontrado: " + name);
  indexName_ = name;
  index_.clear();
  if (!Active()) return;
  CheckBrowseMode();
  Rebuild(cur_ >= 0 ? view_[static_cast<size_t>(cur_)] : -1);
  Notify(TDataEvent::deDataSetChange);
}

// Searches the view from the top and stops at the first match, so rows hidden by the filter are
// never found. Without a match the cursor stays where it is, but an open edit has been posted by
// then.
bool TClientDataSet::Locate(const std::string& keyFields, const std::vector<TDBValue>& values,
                            TLocateOptions options) {
  CheckActive();
  CheckBrowseMode();
  auto names = SplitNames(keyFields);
  if (names.size() != values.size())
    throw EDatabaseError("Quantidade de valores diferente da quantidade de campos da pesquisa.");
  std::vector<int> cols;
  for (const auto& n : names) cols.push_back(FieldByName(n).Index());
  for (size_t v = 0; v < view_.size(); ++v) {
    const TRow& row = recs_[static_cast<size_t>(view_[v])].cur;
    bool match = true;
    for (size_t k = 0; k < cols.size() && match; ++k) {
      const TDBValue& have = row[static_cast<size_t>(cols[k])];
      const TDBValue& want = values[k];
      // Text on either side is enough to compare as text, so a number column can be searched with
      // "10". With PartialKey, "MER" finds "MERCADO".
      bool text = have.GetKind() == TDBValue::Kind::Text || want.GetKind() == TDBValue::Kind::Text;
      if (text && options.PartialKey && !have.IsNull()) {
        QString h = QString::fromStdString(have.AsString()),
                w = QString::fromStdString(want.AsString());
        match = h.startsWith(w, options.CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
      } else if (text) {
        QString h = QString::fromStdString(have.AsString()),
                w = QString::fromStdString(want.AsString());
        match =
            !have.IsNull() && !want.IsNull() &&
            h.compare(w, options.CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
      } else {
        match = CompareValues(have, want) == 0 && have.IsNull() == want.IsNull();
      }
    }
    if (match) {
      cur_ = static_cast<int>(v);
      eof_ = bof_ = false;
      Scrolled();
      return true;
    }
  }
  return false;
}

// The id is the only handle for removal. Whoever registers must call RemoveListener before the
// objects its function refers to are destroyed.
int TClientDataSet::AddListener(std::function<void(TDataEvent)> f) {
  int id = nextListener_++;
  listeners_[id] = std::move(f);
  return id;
}

void TClientDataSet::RemoveListener(int id) { listeners_.erase(id); }

void TClientDataSet::Notify(TDataEvent e) {
  auto copy = listeners_;  // a listener may remove itself
  for (auto& [id, f] : copy)
    if (f) f(e);
}
