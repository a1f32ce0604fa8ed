#pragma once
// TClientDataSet: the cached-update data set of the suite's screens and data modules. It holds
// the whole result of its command text in memory with a current record; Append/Insert/Edit put
// it in insert or edit mode, Post stores the change in the change log, Cancel drops it, Delete
// removes the current record. Nothing reaches the database until ApplyUpdates, which writes
// only the changed rows of the update table, with bound parameters, in one transaction: when a
// row fails (a constraint, or a row changed or removed by someone else since it was read) and
// the errors exceed MaxErrors, every statement of the call is undone and the change log stays
// as it was, so the operator can correct and apply again. Applied changes leave the log;
// MergeChangeLog accepts the rest as the new original state; Refresh reads the rows again.
//
// Filters (a predicate over the record), sorting by field names and Locate work on the cached
// rows. A data set created with CreateDataSet instead of a command text lives in memory only
// (the report data of the documents).
//
// Errors raise EDatabaseError with a Portuguese text; a handler of OnReconcileError may raise
// its own exception instead, which leaves the database as before the call.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/TDBConnection.h"
#include "platform/data/TDBValue.h"
#include "platform/data/TSQLQuery.h"

class TClientDataSet;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };
enum class TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
enum class TUpdateKind { ukModify, ukInsert, ukDelete };
// How a changed or deleted row is found again: by key only, by key and the columns that
// changed, or by key and every comparable column (the default: any change by someone else in
// between is a conflict).
enum class TUpdateMode { upWhereAll, upWhereChanged, upWhereKeyOnly };
enum class TDataEvent { deLayoutChange, deDataSetChange, deRecordChange, deStateChange, deScroll };

// Raised by event handlers to stop an operation silently (the screens show nothing for it).
class EAbort : public std::runtime_error {
 public:
  EAbort() : std::runtime_error("Operação cancelada.") {}
};

class TField {
 public:
  TField(TClientDataSet& owner, const TFieldDef& def)
      : DisplayLabel(def.Name), ds_(owner), def_(def) {}

  const std::string& FieldName() const { return def_.Name; }
  TFieldType DataType() const { return def_.DataType; }
  int Size() const { return def_.Size; }
  int Scale() const { return def_.Scale; }
  const std::string& Origin() const { return def_.Origin; }
  bool Required() const { return def_.Required; }
  int Index() const { return index_; }

  std::string DisplayLabel;
  bool Visible = true;
  bool ReadOnly = false;
  // Provider flags: written to the update table; part of the key that finds the row again.
  bool InUpdate = true;
  bool InKey = false;
  // Display text of the value (grids and reports); the value's text when unset.
  std::function<std::string(const TField&)> OnGetText;

  // Value of the current record (or of the edit buffer while editing).
  TDBValue Value() const;
  void SetValue(const TDBValue& v);  // raises unless the data set is editing or inserting
  bool IsNull() const { return Value().IsNull(); }
  void Clear() { SetValue(TDBValue()); }
  TDBValue OldValue() const;  // value as read from the database

  std::string AsString() const { return Value().AsString(); }
  int64_t AsInteger() const { return Value().AsInteger(); }
  TDecimal AsDecimal() const { return Value().AsDecimal(); }
  TDateTime AsDateTime() const { return Value().AsDateTime(); }
  bool AsBoolean() const { return Value().AsBoolean(); }
  // Sets a value of this column's kind (a text for a decimal column is parsed exactly).
  void SetAsString(const std::string& v);
  void SetAsInteger(int64_t v);
  void SetAsDecimal(const TDecimal& v);
  void SetAsDateTime(const TDateTime& v);
  std::string DisplayText() const;

 private:
  friend class TClientDataSet;
  TClientDataSet& ds_;
  TFieldDef def_;
  int index_ = 0;
};

// A named sort order of the cached rows ("A;B"), ascending or descending on every field.
struct TIndexDef {
  std::string Name;
  std::string Fields;
  bool Descending = false;
};

struct TLocateOptions {
  bool CaseInsensitive = false;
  bool PartialKey = false;  // text values match when they start with the searched text
};

class TClientDataSet {
 public:
  using TNotify = std::function<void(TClientDataSet&)>;

  explicit TClientDataSet(TDBConnection* connection = nullptr) : conn_(connection) {}
  TClientDataSet(const TClientDataSet&) = delete;
  TClientDataSet& operator=(const TClientDataSet&) = delete;

  void SetConnection(TDBConnection* c) { conn_ = c; }
  TDBConnection* Connection() const { return conn_; }

  // The selection, with ":name" parameters. Setting it rebuilds Params (values of names that
  // stay are kept); it takes effect at the next Open.
  void SetCommandText(const std::string& sql);
  const std::string& CommandText() const { return sql_; }
  TParams Params;

  // Table that ApplyUpdates writes and the columns that find a row again ("A;B"); when empty,
  // the table the columns come from and its primary key.
  std::string UpdateTableName;
  std::string KeyFields;
  TUpdateMode UpdateMode = TUpdateMode::upWhereAll;

  // Opening and closing.
  void Open();
  // Opens on rows read elsewhere (a background read on a connection of its own), as Open
  // would with that result; the command text stays for ApplyUpdates and Refresh.
  void OpenRows(const std::vector<TFieldDef>& defs, std::vector<TRow> rows);
  void Close();
  bool Active() const { return state_ != TDataSetState::dsInactive; }
  void SetActive(bool a) { a ? Open() : Close(); }
  // Reads the rows again keeping the current record when it is still there; raises when
  // changes are pending.
  void Refresh();
  // In-memory data set from field definitions (no database).
  void AddFieldDef(const TFieldDef& def);
  void CreateDataSet();
  void EmptyDataSet();

  // Fields.
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  TField& Fields(int i) { return *fields_.at(static_cast<size_t>(i)); }
  TField* FindField(const std::string& name);
  TField& FieldByName(const std::string& name);  // raises "Campo não encontrado: " + name

  // Navigation over the visible (filtered, sorted) records.
  int RecordCount() const { return static_cast<int>(view_.size()); }
  bool IsEmpty() const { return view_.empty(); }
  int RecNo() const { return cur_ + 1; }  // 1-based, 0 when empty
  void SetRecNo(int recNo);
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  void First();
  void Last();
  void Next();
  void Prior();

  // Editing.
  TDataSetState State() const { return state_; }
  void Append();
  void Insert();
  void Edit();
  void Post();
  void Cancel();
  void Delete();
  void CheckBrowseMode();  // posts a pending edit or insert

  // Cached updates.
  int ChangeCount() const;
  TUpdateStatus UpdateStatus() const;
  // Writes the change log; returns the number of rows that failed. MaxErrors 0: any failure
  // undoes all; n > 0: up to n failures are tolerated (the failed rows stay in the log);
  // negative: every row that can be written is written.
  int ApplyUpdates(int MaxErrors);
  void MergeChangeLog();
  void CancelUpdates();
  const std::vector<std::string>& LastApplyErrors() const { return applyErrors_; }

  // Filtering, sorting, searching.
  std::function<bool(TClientDataSet&)> OnFilterRecord;
  void SetFiltered(bool f);
  bool Filtered() const { return filtered_; }
  // Sorting by field names or by a named index: setting one clears the other.
  void SetIndexFieldNames(const std::string& names);  // "A;B", ascending
  const std::string& IndexFieldNames() const { return index_; }
  void AddIndexDef(const TIndexDef& def);                        // replaces one of the same name
  const TIndexDef* FindIndexDef(const std::string& name) const;  // names compare without case
  void SetIndexName(const std::string& name);                    // raises for a name no index bears
  const std::string& IndexName() const { return indexName_; }
  bool Locate(const std::string& keyFields, const std::vector<TDBValue>& values,
              TLocateOptions options = {});

  // Events, as the screens hook them. Raising EAbort in a Before handler stops the operation.
  TNotify BeforeOpen, AfterOpen, BeforeInsert, AfterInsert, OnNewRecord, BeforeEdit, AfterEdit,
      BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete, AfterScroll;
  std::function<void(TClientDataSet&, const std::string& message, TUpdateKind)> OnReconcileError;

  // Observers (grids, data sources). Returns an id for RemoveListener.
  int AddListener(std::function<void(TDataEvent)> f);
  void RemoveListener(int id);

  // Record access by visible position (grids); no change of the current record.
  TDBValue ValueAt(int recIndex, int fieldIndex) const;

 private:
  friend class TField;
  struct TRec {
    TRow cur;
    TRow orig;
    TUpdateStatus status = TUpdateStatus::usUnmodified;
    long seq = 0;  // order of the first change, for ApplyUpdates
  };

  void Notify(TDataEvent e);
  void Rebuild(long keepRec);
  void Scrolled();
  void CheckActive() const;
  void CheckBrowse() const;
  void BuildFields(const std::vector<TFieldDef>& defs);
  const TRow* CurrentRow() const;
  std::vector<TDBValue> ParamValues() const;
  void ResolveTarget(std::string& table, std::vector<int>& keys, std::vector<bool>& writable);
  void ApplyOne(const TRec& rec, TUpdateKind kind, const std::string& table,
                const std::vector<int>& keys, const std::vector<bool>& writable);
  bool Accept(long recIndex);

  TDBConnection* conn_ = nullptr;
  std::string sql_;
  std::string parsed_;
  std::vector<std::string> names_;
  bool memory_ = false;

  std::vector<TFieldDef> defs_;
  std::vector<std::unique_ptr<TField>> fields_;
  std::vector<TRec> recs_;     // alive records
  std::vector<TRec> deleted_;  // originals of deleted rows read from the database
  std::vector<long> view_;     // visible records: indices into recs_
  int cur_ = -1;
  bool eof_ = true, bof_ = true;
  TDataSetState state_ = TDataSetState::dsInactive;
  TRow buf_;
  int insertAt_ = -1;  // position in recs_ for Insert, -1 to append
  long seq_ = 0;
  long filteringRec_ = -1;

  bool filtered_ = false;
  std::string index_;
  std::string indexName_;
  std::vector<TIndexDef> indexDefs_;
  std::vector<std::string> applyErrors_;
  std::map<int, std::function<void(TDataEvent)>> listeners_;
  int nextListener_ = 1;
};
