/*
 * Runs SQL through Qt's driver and turns results into rows of TDBValue. Fetch and Exec are the
 * common path: they bind positional values, run the statement and raise on failure; TSQLQuery adds
 * named parameters and held results, and TStoredProc builds its own command text for Fetch.
 * TSQLPreparado keeps one statement between runs and shares the column description and row reading
 * helpers. Columns are described after the statement ran and before its rows are read, because the
 * description decides how each value is converted.
 */
#include "platform/data/TSQLQuery.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cctype>
#include <set>

#include "platform/data/internal/QtValue.h"
#include "platform/data/internal/TextoSql.h"

namespace {

using internal::QuoteIdent;
using internal::Upper;

// The columns of a result as the suite names their types; true when one is a decimal.
bool Describe(const QSqlRecord& rec, std::vector<TFieldDef>& fields, std::vector<bool>& fixedChar) {
  bool hasDecimal = false;
  fields.clear();
  fixedChar.clear();
  for (int i = 0; i < rec.count(); ++i) {
    QSqlField f = rec.field(i);
    TFieldDef d;
    d.Name = f.name().toStdString();
    d.DataType = internal::FieldTypeOf(f);
    d.Size = f.length() > 0 ? static_cast<int>(f.length()) : 0;
    d.Scale = d.DataType == TFieldType::ftFMTBcd ? static_cast<int>(f.precision()) : 0;
    if (d.DataType == TFieldType::ftString) {
      // A reported length of 40 bytes gives 10 characters; a length below 4 would divide to 0 and
      // is kept as it is.
      d.Size = d.Size / 4 > 0 ? d.Size / 4 : d.Size;  // the driver counts UTF-8 bytes
      fixedChar.push_back((f.typeID() & ~1) == 452);  // CHAR: padded by the engine
    } else {
      fixedChar.push_back(false);
    }
    d.Origin = f.tableName().toStdString();
    d.Required = f.requiredStatus() == QSqlField::Required;
    if (d.DataType == TFieldType::ftFMTBcd) hasDecimal = true;
    fields.push_back(d);
  }
  return hasDecimal;
}

// An executed procedure has exactly one row of outputs, and so has a data statement with
// RETURNING (the engine allows it on one row only): the driver would repeat it forever.
bool Singleton(const std::string& sql) {
  size_t p = sql.find_first_not_of(" \t\r\n");
  // Seven characters hold "EXECUTE" exactly. The other words are shorter and may carry the
  // character after them, as in "UPDATE ", so they are compared as prefixes.
  const std::string head = p == std::string::npos ? "" : Upper(sql.substr(p, 7));
  return head == "EXECUTE" || head.rfind("UPDATE", 0) == 0 || head.rfind("INSERT", 0) == 0 ||
         head.rfind("DELETE", 0) == 0 || head.rfind("MERGE", 0) == 0;
}

void ReadRows(QSqlQuery& run, const std::vector<TFieldDef>& fields,
              const std::vector<bool>& fixedChar, bool singleton, std::vector<TRow>& rows) {
  while (run.next()) {
    TRow row;
    row.reserve(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
      row.push_back(internal::FromQVariant(run.value(static_cast<int>(i)), fields[i].DataType,
                                           fields[i].Scale));
      // CHAR values come padded to the byte length of the connection's character set; the
      // blanks are no part of the value (a flag "S" is "S")
      if (fixedChar[i] && row.back().GetKind() == TDBValue::Kind::Text) {
        std::string t = row.back().RawText();
        // For a text of blanks only, the search gives npos, and npos + 1 wraps to 0, so everything
        // is erased and the value becomes "".
        t.erase(t.find_last_not_of(' ') + 1);
        row.back() = TDBValue::Text(std::move(t));
      }
    }
    rows.push_back(std::move(row));
    if (singleton) break;
  }
  // next() returns false both at the end and on an error, so without this check a result cut short
  // would pass for a complete one.
  if (run.lastError().isValid()) throw EDatabaseError(internal::ErrorText(run.lastError()));
}

// The rows a data statement changed (the driver counts those only, and complains about any
// other statement).
int RowsChanged(QSqlQuery& q, const std::string& sql) {
  size_t p = sql.find_first_not_of(" \t\r\n(");
  std::string head = p == std::string::npos ? "" : Upper(sql.substr(p, 6));
  if (head == "INSERT" || head == "UPDATE" || head == "DELETE" || head.rfind("MERGE", 0) == 0)
    return q.numRowsAffected();
  return 0;
}

}  // namespace

void TSQLQuery::Fetch(TDBConnection& c, const std::string& sqlWithMarkers,
                      const std::vector<TDBValue>& values, std::vector<TFieldDef>& fields,
                      std::vector<TRow>& rows) {
  // Cleared before anything can raise, so a caller whose connection is closed is not left with the
  // rows of an earlier run.
  fields.clear();
  rows.clear();
  if (!c.Connected()) throw EDatabaseError("Conexão com o banco de dados não está aberta.");
  // The text depends on the kinds of the values as well as on the markers, so the same values must
  // be bound to it afterwards.
  const std::string bound = internal::BindSQL(sqlWithMarkers, values);
  QSqlQuery q(c.Handle());
  q.setForwardOnly(true);
  q.setNumericalPrecisionPolicy(QSql::HighPrecision);
  if (!q.prepare(QString::fromStdString(bound)))
    throw EDatabaseError(internal::ErrorText(q.lastError()));
  // the driver describes the columns only once the statement ran
  internal::BindValues(q, values);
  if (!q.exec()) throw EDatabaseError(internal::ErrorText(q.lastError()));
  if (!q.isSelect()) return;

  QSqlRecord rec = q.record();
  if (rec.isEmpty())
    return;  // a procedure without outputs: nothing to fetch (the driver would crash)
  std::vector<bool> fixedChar;
  const bool hasDecimal = Describe(rec, fields, fixedChar);
  // The wrapper picks columns by name, so each needs a name that is unique without regard to case.
  // "SELECT A.ID, B.ID" yields ID twice and is therefore read directly from q.
  std::set<std::string> names;
  bool namesUsable = true;
  for (const auto& d : fields)
    if (d.Name.empty() || !names.insert(Upper(d.Name)).second) namesUsable = false;

  // Qt's driver hands scaled integers over as binary floats, which loses digits past the
  // fifteenth. The engine converts them to text exactly, so the selection is wrapped once
  // with those columns cast to text; a statement that cannot be wrapped is read as it is.
  QSqlQuery exact(c.Handle());
  QSqlQuery* run = &q;
  if (hasDecimal && namesUsable) {
    // For ID and a decimal VALOR the list is TESSALY_Q.ID, CAST(TESSALY_Q.VALOR AS VARCHAR(48)) AS
    // VALOR, with the names quoted. The order stays that of fields, because ReadRows takes values
    // by position.
    std::string list;
    for (const auto& d : fields) {
      if (!list.empty()) list += ", ";
      if (d.DataType == TFieldType::ftFMTBcd)
        list +=
            "CAST(TESSALY_Q." + QuoteIdent(d.Name) + " AS VARCHAR(48)) AS " + QuoteIdent(d.Name);
      else
        list += "TESSALY_Q." + QuoteIdent(d.Name);
    }
    exact.setForwardOnly(true);
    exact.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (exact.prepare(
            QString::fromStdString("SELECT " + list + " FROM (" + bound + ") TESSALY_Q"))) {
      internal::BindValues(exact, values);
      if (exact.exec()) {
        // Switched only once the wrapped text has run; if its prepare or exec fails, run still
        // points at q, which is executed and unread. On success the selection has been run twice.
        run = &exact;
        q.finish();
      }
    }
  }
  // The fields come from q, not from the wrapped run, where decimals would be described as texts.
  // That is how a cast column still becomes a decimal with its scale.
  ReadRows(*run, fields, fixedChar, Singleton(sqlWithMarkers), rows);
}

int TSQLQuery::Exec(TDBConnection& c, const std::string& sqlWithMarkers,
                    const std::vector<TDBValue>& values) {
  if (!c.Connected()) throw EDatabaseError("Conexão com o banco de dados não está aberta.");
  QSqlQuery q(c.Handle());
  if (!q.prepare(QString::fromStdString(internal::BindSQL(sqlWithMarkers, values))))
    throw EDatabaseError(internal::ErrorText(q.lastError()));
  internal::BindValues(q, values);
  if (!q.exec()) throw EDatabaseError(internal::ErrorText(q.lastError()));
  return RowsChanged(q, sqlWithMarkers);
}

void TSQLQuery::ExecDirect(TDBConnection& c, const std::string& statement) {
  if (!c.Connected()) throw EDatabaseError("Conexão com o banco de dados não está aberta.");
  QSqlQuery q(c.Handle());
  if (!q.exec(QString::fromStdString(statement)))
    throw EDatabaseError(internal::ErrorText(q.lastError()));
}

TSQLPreparado::TSQLPreparado(TDBConnection& c, std::string sqlWithMarkers)
    : conn_(c), sql_(std::move(sqlWithMarkers)) {}

TSQLPreparado::~TSQLPreparado() = default;

// Prepares only when there is no statement yet, the transaction changed or the bound text differs,
// for instance because a value came with another kind; otherwise it just binds and runs again. The
// caller reads the result and then calls finish.
QSqlQuery& TSQLPreparado::Run(const std::vector<TDBValue>& values) {
  if (!conn_.Connected()) throw EDatabaseError("Conexão com o banco de dados não está aberta.");
  if (!conn_.InTransaction()) throw EDatabaseError("Nenhuma transação ativa.");
  std::string bound = internal::BindSQL(sql_, values);
  if (!q_ || transaction_ != conn_.TransactionNumber() || bound != bound_) {
    q_ = std::make_unique<QSqlQuery>(conn_.Handle());
    q_->setForwardOnly(true);
    q_->setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q_->prepare(QString::fromStdString(bound))) {
      const std::string erro = internal::ErrorText(q_->lastError());
      // Dropping the failed statement makes the next Run prepare again, even though bound_ and
      // transaction_ still describe the earlier one.
      q_.reset();
      throw EDatabaseError(erro);
    }
    bound_ = std::move(bound);
    transaction_ = conn_.TransactionNumber();
    // Empty fields_ tells Fetch to describe the columns again for the new statement.
    fields_.clear();
  }
  internal::BindValues(*q_, values);
  if (!q_->exec()) throw EDatabaseError(internal::ErrorText(q_->lastError()));
  return *q_;
}

int TSQLPreparado::Exec(const std::vector<TDBValue>& values) {
  QSqlQuery& q = Run(values);
  const int n = RowsChanged(q, sql_);
  q.finish();
  return n;
}

// The returned reference is to rows_, which the next Fetch on this object overwrites; copy the
// rows to keep them longer.
const std::vector<TRow>& TSQLPreparado::Fetch(const std::vector<TDBValue>& values) {
  rows_.clear();
  QSqlQuery& q = Run(values);
  if (!q.isSelect()) return rows_;
  if (fields_.empty()) {
    QSqlRecord rec = q.record();
    if (rec.isEmpty()) return rows_;  // a procedure without outputs
    if (Describe(rec, fields_, fixedChar_)) {
      // Emptied so that a later Fetch describes the columns and raises again, instead of finding
      // fields_ filled and reading decimals as floats.
      fields_.clear();
      throw EDatabaseError("Coluna decimal em comando preparado: " + sql_);
    }
  }
  ReadRows(q, fields_, fixedChar_, Singleton(sql_), rows_);
  q.finish();
  return rows_;
}

void TSQLQuery::SetSQL(const std::string& text) {
  sql_ = text;
  internal::SetCommand(text, parsed_, names_, Params);
  active_ = false;
}

// Collected anew at each Open or ExecSQL, so a change to Params takes effect on the next run
// without setting the text again.
std::vector<TDBValue> TSQLQuery::Values() const { return internal::ParamValues(names_, Params); }

void TSQLQuery::Open() {
  Close();
  Fetch(conn_, parsed_, Values(), fields_, rows_);
  // Set only after Fetch returned, so a failed Open leaves the query inactive.
  active_ = true;
}

void TSQLQuery::ExecSQL() { rowsAffected_ = Exec(conn_, parsed_, Values()); }

void TSQLQuery::Close() {
  active_ = false;
  fields_.clear();
  rows_.clear();
}

// Ignores case; when two columns share a name, the first one wins.
int TSQLQuery::FieldIndex(const std::string& name) const {
  const std::string u = Upper(name);
  for (size_t i = 0; i < fields_.size(); ++i)
    if (Upper(fields_[i].Name) == u) return static_cast<int>(i);
  return -1;
}

TDBValue TSQLQuery::FieldByName(const std::string& name) const {
  // The column is looked up before the rows, so a wrong name raises even on an empty result. After
  // Close there are no fields, and every name raises.
  int i = FieldIndex(name);
  if (i < 0) throw EDatabaseError("Campo não encontrado: " + name);
  if (rows_.empty()) return TDBValue();
  return rows_.front()[static_cast<size_t>(i)];
}

// The name becomes part of the command text and cannot be bound, hence the character check before
// it is used. GERA_ID_X with two inputs gives "EXECUTE PROCEDURE GERA_ID_X (?, ?)".
void TStoredProc::ExecProc() {
  if (StoredProcName.empty()) throw EDatabaseError("Nome do procedimento não informado.");
  for (char c : StoredProcName)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'))
      throw EDatabaseError("Nome de procedimento inválido: " + StoredProcName);
  std::string sql = "EXECUTE PROCEDURE " + Upper(StoredProcName);
  if (!Inputs.empty()) {
    sql += " (";
    for (size_t i = 0; i < Inputs.size(); ++i) sql += i ? ", ?" : "?";
    sql += ")";
  }
  std::vector<TRow> rows;
  TSQLQuery::Fetch(conn_, sql, Inputs, defs_, rows);
  // Fetch reads at most one row here, as the text starts with EXECUTE. A procedure without outputs
  // gives none, and the empty list is what makes FirstOutput raise.
  outputs_ = rows.empty() ? std::vector<TDBValue>{} : rows.front();
}

const TDBValue& TStoredProc::FirstOutput() const {
  if (outputs_.empty())
    throw EDatabaseError("O procedimento " + StoredProcName + " não retornou valores.");
  return outputs_.front();
}
