#pragma once
// TSQLQuery and TStoredProc: ad-hoc statements and stored procedures on a TDBConnection.
// Command texts name their parameters ":name"; values are always bound, never written into the
// text. Open fetches every row at once (the suite's data sets hold whole results); decimals are
// read exactly. Every failure raises EDatabaseError with the engine's message; a statement that
// failed changed nothing on its own (the engine undoes it).

#include <memory>
#include <string>
#include <vector>

#include "platform/data/TDBConnection.h"
#include "platform/data/TDBValue.h"

struct TFieldDef {
  std::string Name;  // column name or alias, as the engine reports it
  TFieldType DataType = TFieldType::ftUnknown;
  int Size = 0;        // characters of a text, precision of a decimal
  int Scale = 0;       // decimals of a decimal
  std::string Origin;  // the table the column comes from, when the engine tells
  bool Required = false;
};

using TRow = std::vector<TDBValue>;

class TSQLQuery {
 public:
  explicit TSQLQuery(TDBConnection& connection) : conn_(connection) {}

  // Setting the text re-creates Params from its ":name" markers, keeping values of names that
  // stay.
  void SetSQL(const std::string& text);
  const std::string& SQL() const { return sql_; }
  TParams Params;

  void Open();     // runs a selection and fetches all rows
  void ExecSQL();  // runs any other statement
  void Close();

  bool Active() const { return active_; }
  int RowsAffected() const { return rowsAffected_; }

  // Result of Open.
  const std::vector<TFieldDef>& Fields() const { return fields_; }
  const std::vector<TRow>& Rows() const { return rows_; }
  int RecordCount() const { return static_cast<int>(rows_.size()); }
  bool IsEmpty() const { return rows_.empty(); }
  int FieldIndex(const std::string& name) const;  // -1 when absent
  // The first row's value of a column; raises when there is no such column, null without rows.
  TDBValue FieldByName(const std::string& name) const;

  // Runs a text with positional values directly (helpers of this folder).
  static void Fetch(TDBConnection& c, const std::string& sqlWithMarkers,
                    const std::vector<TDBValue>& values, std::vector<TFieldDef>& fields,
                    std::vector<TRow>& rows);
  static int Exec(TDBConnection& c, const std::string& sqlWithMarkers,
                  const std::vector<TDBValue>& values);
  // Runs a statement text exactly as written, with no parameters (schema scripts: procedure
  // bodies name their variables ":name"). Never for texts holding outside values.
  static void ExecDirect(TDBConnection& c, const std::string& statement);

 private:
  std::vector<TDBValue> Values() const;

  TDBConnection& conn_;
  std::string sql_;
  std::string parsed_;
  std::vector<std::string> names_;
  bool active_ = false;
  int rowsAffected_ = 0;
  std::vector<TFieldDef> fields_;
  std::vector<TRow> rows_;
};

class QSqlQuery;

// A statement with positional markers prepared once and run many times inside one transaction
// (a batch of inserts and look-ups): the engine parses it once, not at every run. The driver
// ties a prepared statement to the transaction it ran in, so it is prepared again in the next
// one; runs outside a transaction raise. Selections read their rows as Fetch does, but a
// decimal column raises (Fetch's exact reading wraps the statement anew every time).
class TSQLPreparado {
 public:
  TSQLPreparado(TDBConnection& c, std::string sqlWithMarkers);
  ~TSQLPreparado();
  TSQLPreparado(const TSQLPreparado&) = delete;
  TSQLPreparado& operator=(const TSQLPreparado&) = delete;

  int Exec(const std::vector<TDBValue>& values);  // rows changed by a data statement
  const std::vector<TRow>& Fetch(const std::vector<TDBValue>& values);

 private:
  QSqlQuery& Run(const std::vector<TDBValue>& values);
  TDBConnection& conn_;
  std::string sql_;
  std::string bound_;  // the text prepared (decimal markers cast, after the values' kinds)
  unsigned long transaction_ = 0;
  std::unique_ptr<QSqlQuery> q_;
  std::vector<TFieldDef> fields_;
  std::vector<bool> fixedChar_;
  std::vector<TRow> rows_;
};

// A stored procedure run with EXECUTE PROCEDURE: inputs in order, outputs read back.
class TStoredProc {
 public:
  explicit TStoredProc(TDBConnection& connection) : conn_(connection) {}

  // An identifier only (letters, digits, "_", "$"); anything else raises on ExecProc.
  std::string StoredProcName;
  std::vector<TDBValue> Inputs;

  void ExecProc();
  const std::vector<TFieldDef>& OutputDefs() const { return defs_; }
  const std::vector<TDBValue>& Outputs() const { return outputs_; }
  // The first output value: what the GERA_ID_ procedures return. Raises when there is none.
  const TDBValue& FirstOutput() const;

 private:
  TDBConnection& conn_;
  std::vector<TFieldDef> defs_;
  std::vector<TDBValue> outputs_;
};
