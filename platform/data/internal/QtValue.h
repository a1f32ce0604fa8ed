#pragma once
// Bridges between the data layer's values and Qt Sql: value conversion both ways, the
// ":name" parameter texts turned into positional markers, and the application object that Qt
// needs before it loads its driver plugins.

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QVariant>
#include <string>
#include <vector>

#include "platform/data/TDBValue.h"

namespace internal {

void EnsureQtApplication();

// The command text with every ":name" outside quotes and comments replaced by "?", and the
// names in order of appearance (a name may repeat).
struct TParsedSQL {
  std::string sql;
  std::vector<std::string> names;
};
TParsedSQL ParseParams(const std::string& text);

// A new command text for a query or a data set: its parsed text and names, and `params`
// rebuilt with one parameter per name, each keeping the value it had under that name.
void SetCommand(const std::string& text, std::string& parsed, std::vector<std::string>& names,
                TParams& params);
// The parameters' values in the order of the command's markers.
std::vector<TDBValue> ParamValues(const std::vector<std::string>& names, const TParams& params);

// Replaces the n-th "?" marker (outside quotes and comments) by `replacement`; used to bind
// decimals as text so that the engine converts them exactly.
std::string ReplaceMarker(const std::string& sql, int index, const std::string& replacement);

// Binds the values positionally; decimals must already be wrapped by BindSQL below.
void BindValues(QSqlQuery& q, const std::vector<TDBValue>& values);

// The SQL with each decimal parameter's marker wrapped in a cast from text.
std::string BindSQL(const std::string& sql, const std::vector<TDBValue>& values);

// Column kind from Qt's field description.
TFieldType FieldTypeOf(const QSqlField& f);

// Qt value to data-layer value for a column of the given type (scale for decimals).
TDBValue FromQVariant(const QVariant& v, TFieldType type, int scale);

std::string ErrorText(const QSqlError& e);

}  // namespace internal
