/*
 * Carries commands and values between the data layer and Qt Sql. On the way in, ParseParams turns
 * named parameters into positional markers, ParamValues lines the values up with them, BindSQL
 * wraps the decimal markers and BindValues binds by position. That works only while the markers
 * and the value list keep the same count and order. On the way out, FieldTypeOf picks a column
 * type and FromQVariant converts each value by it.
 */
#include "platform/data/internal/QtValue.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlError>
#include <algorithm>
#include <cctype>

namespace internal {

void EnsureQtApplication() {
  // Qt loads the Firebird driver as a plugin, which needs an application object; tools and tests
  // that have none get one for the life of the process.
  if (QCoreApplication::instance()) return;
  // QCoreApplication keeps references to argc and argv, so both must live as long as it does;
  // hence the statics. The object is never deleted.
  static int argc = 1;
  static char arg0[] = "tessaly";
  static char* argv[] = {arg0, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  (void)app;
}

namespace {

// Walks the text, calling `onCode(i)` for every position outside quotes and comments; returns
// nothing. Quotes: '...' with doubled quotes inside, "..." identifiers.
template <typename F>
void Scan(const std::string& s, F onCode) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    char c = s[i];
    if (c == '\'' || c == '"') {
      size_t j = i + 1;
      while (j < n) {
        if (s[j] == c) {
          if (j + 1 < n && s[j + 1] == c) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      // For an unterminated quote j is n, so i passes the end and the loop stops.
      i = j + 1;
      continue;
    }
    if (c == '-' && i + 1 < n && s[i + 1] == '-') {
      while (i < n && s[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      auto end = s.find("*/", i + 2);
      i = end == std::string::npos ? n : end + 2;
      continue;
    }
    // The callback returns the next position to visit, which lets ParseParams jump over a whole
    // name. It must return more than i, or the loop would never end.
    i = onCode(i);
  }
}

bool IdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IdentChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

}  // namespace

TParsedSQL ParseParams(const std::string& input) {
  // Comments go first: Qt would read a ":word" in them as a named marker.
  std::string text;
  {
    size_t copied = 0;
    size_t i = 0;
    while (i < input.size()) {
      char c = input[i];
      if (c == '\'' || c == '"') {
        size_t j = i + 1;
        // Leaves j on the closing quote. Inside the loop a quote is known to be the first of a
        // doubled pair, so both are skipped.
        while (j < input.size() &&
               !(input[j] == c && (j + 1 >= input.size() || input[j + 1] != c))) {
          j += (input[j] == c) ? 2 : 1;
        }
        i = j + 1;
        continue;
      }
      size_t end = std::string::npos;
      if (c == '-' && i + 1 < input.size() && input[i + 1] == '-') {
        // The line break itself is not part of the cut and stays in the text.
        end = input.find('\n', i);
        if (end == std::string::npos) end = input.size();
      } else if (c == '/' && i + 1 < input.size() && input[i + 1] == '*') {
        end = input.find("*/", i + 2);
        end = end == std::string::npos ? input.size() : end + 2;
      }
      if (end != std::string::npos) {
        text.append(input, copied, i - copied);
        text += ' ';
        copied = i = end;
        continue;
      }
      ++i;
    }
    text.append(input, std::min(copied, input.size()), std::string::npos);
  }
  TParsedSQL out;
  size_t copied = 0;
  Scan(text, [&](size_t i) -> size_t {
    // A colon counts only before a letter or underscore and not after another colon, so neither
    // "::x" nor "1:30" yields a parameter.
    if (text[i] == ':' && i + 1 < text.size() && IdentStart(text[i + 1]) &&
        (i == 0 || text[i - 1] != ':')) {
      size_t j = i + 1;
      while (j < text.size() && IdentChar(text[j])) ++j;
      out.sql.append(text, copied, i - copied);
      out.sql += '?';
      out.names.push_back(text.substr(i + 1, j - i - 1));
      copied = j;
      return j;
    }
    return i + 1;
  });
  out.sql.append(text, copied, std::string::npos);
  return out;
}

void SetCommand(const std::string& text, std::string& parsed, std::vector<std::string>& names,
                TParams& params) {
  TParsedSQL p = ParseParams(text);
  parsed = std::move(p.sql);
  names = std::move(p.names);
  // Built aside because the old list still supplies the values. Names absent from the new text
  // lose theirs, and new names start with the default value.
  TParams fresh;
  for (const auto& n : names) {
    TParam& param = fresh.Add(n);
    if (const TParam* old = params.FindParam(n)) param.Value = old->Value;
  }
  params = fresh;
}

std::vector<TDBValue> ParamValues(const std::vector<std::string>& names, const TParams& params) {
  std::vector<TDBValue> v;
  // A name used twice puts its value in the list twice, matching its two markers.
  for (const auto& n : names) v.push_back(params.ParamByName(n).Value);
  return v;
}

// The index counts from zero: index 1 in "A = ? AND B = ?" is the marker of B. An index beyond the
// last marker returns the text unchanged.
std::string ReplaceMarker(const std::string& sql, int index, const std::string& replacement) {
  int seen = 0;
  size_t at = std::string::npos;
  Scan(sql, [&](size_t i) -> size_t {
    if (sql[i] == '?') {
      if (seen == index && at == std::string::npos) at = i;
      ++seen;
    }
    return i + 1;
  });
  if (at == std::string::npos) return sql;
  return sql.substr(0, at) + replacement + sql.substr(at + 1);
}

std::string BindSQL(const std::string& sql, const std::vector<TDBValue>& values) {
  std::string out = sql;
  // from the last marker backwards, so earlier positions stay valid
  for (int i = static_cast<int>(values.size()) - 1; i >= 0; --i)
    if (values[i].GetKind() == TDBValue::Kind::Decimal)
      out = ReplaceMarker(out, i, "CAST(? AS VARCHAR(48))");
  return out;
}

static QDate ToQDate(const TDateTime& t) {
  int y, m, d;
  t.DecodeDate(y, m, d);
  return QDate(y, m, d);
}
static QTime ToQTime(const TDateTime& t) {
  int h, mi, s, ms;
  t.DecodeTime(h, mi, s, ms);
  return QTime(h, mi, s, ms);
}

void BindValues(QSqlQuery& q, const std::vector<TDBValue>& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    const TDBValue& v = values[i];
    QVariant qv;
    switch (v.GetKind()) {
      case TDBValue::Kind::Null:
        qv = QVariant();
        break;
      case TDBValue::Kind::Integer:
        qv = QVariant(static_cast<qlonglong>(v.AsInteger()));
        break;
      case TDBValue::Kind::Decimal:
        // Sent as text to match the cast that BindSQL put around this marker; a double would round
        // long numbers.
        qv = QVariant(QString::fromStdString(v.AsDecimal().ToString()));
        break;
      case TDBValue::Kind::Float:
        qv = QVariant(v.AsFloat());
        break;
      case TDBValue::Kind::Text:
        qv = QVariant(QString::fromStdString(v.RawText()));
        break;
      case TDBValue::Kind::Bytes:
        // The size is passed along because the bytes may contain zeros.
        qv = QVariant(QByteArray(v.RawText().data(), static_cast<qsizetype>(v.RawText().size())));
        break;
      case TDBValue::Kind::Date:
        qv = QVariant(ToQDate(v.AsDateTime()));
        break;
      case TDBValue::Kind::Time:
        qv = QVariant(ToQTime(v.AsDateTime()));
        break;
      case TDBValue::Kind::DateTime:
        // UTC so that no local-time gap or overlap moves the wall-clock value
        qv = QVariant(QDateTime(ToQDate(v.AsDateTime()), ToQTime(v.AsDateTime()), Qt::UTC));
        break;
      case TDBValue::Kind::Boolean:
        qv = QVariant(v.AsBoolean());
        break;
    }
    q.bindValue(static_cast<int>(i), qv);
  }
}

TFieldType FieldTypeOf(const QSqlField& f) {
  switch (f.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      return TFieldType::ftInteger;
    case QMetaType::Double:
    case QMetaType::Float:
      // A positive precision marks a decimal column, whose values FromQVariant then brings to the
      // column's scale; otherwise the value stays a plain float.
      return f.precision() > 0 ? TFieldType::ftFMTBcd : TFieldType::ftFloat;
    case QMetaType::QString:
      return TFieldType::ftString;
    case QMetaType::QByteArray:
      // text blobs carry their character set where binary ones carry none
      return f.precision() != 0 ? TFieldType::ftMemo : TFieldType::ftBlob;
    case QMetaType::QDate:
      return TFieldType::ftDate;
    case QMetaType::QTime:
      return TFieldType::ftTime;
    case QMetaType::QDateTime:
      return TFieldType::ftDateTime;
    case QMetaType::Bool:
      return TFieldType::ftBoolean;
    default:
      return TFieldType::ftUnknown;
  }
}

TDBValue FromQVariant(const QVariant& v, TFieldType type, int scale) {
  // Nulls leave here for every type, so the branches below never take apart an empty date or parse
  // an empty text.
  if (v.isNull() || !v.isValid()) return TDBValue();
  switch (type) {
    case TFieldType::ftInteger:
      return TDBValue::Integer(v.toLongLong());
    case TFieldType::ftFMTBcd: {
      // Text is parsed exactly and keeps all its digits; unreadable text raises an error. A double
      // has already been rounded to binary, so it is brought back to the column's scale: the
      // double nearest to 0.1 gives 0.1 again.
      if (v.metaType().id() == QMetaType::QString) {
        auto d = TDecimal::Parse(v.toString().trimmed().toStdString());
        if (!d) throw EDatabaseError("Valor numérico inválido: " + v.toString().toStdString());
        return TDBValue::Decimal(d->Round(scale));
      }
      return TDBValue::Decimal(TDecimal::FromDouble(v.toDouble(), scale));
    }
    case TFieldType::ftFloat:
      return TDBValue::Float(v.toDouble());
    case TFieldType::ftString:
      return TDBValue::Text(v.toString().toStdString());
    case TFieldType::ftMemo:
      // Raw bytes pass through unconverted, while a QString is encoded as UTF-8.
      return TDBValue::Text(v.metaType().id() == QMetaType::QByteArray
                                ? v.toByteArray().toStdString()
                                : v.toString().toStdString());
    case TFieldType::ftBlob: {
      QByteArray b = v.toByteArray();
      return TDBValue::Bytes(std::string(b.constData(), static_cast<size_t>(b.size())));
    }
    case TFieldType::ftDate: {
      QDate d = v.toDate();
      return TDBValue::Date(TDateTime::EncodeDate(d.year(), d.month(), d.day()));
    }
    case TFieldType::ftTime: {
      QTime t = v.toTime();
      return TDBValue::Time(TDateTime::FromMilliseconds(t.msecsSinceStartOfDay()));
    }
    case TFieldType::ftDateTime: {
      // Takes the date and time fields as they stand, without a zone conversion, the counterpart
      // of the UTC binding in BindValues.
      QDateTime dt = v.toDateTime();
      QDate d = dt.date();
      QTime t = dt.time();
      return TDBValue::DateTime(TDateTime::EncodeDateTime(d.year(), d.month(), d.day(), t.hour(),
                                                          t.minute(), t.second(), t.msec()));
    }
    case TFieldType::ftBoolean:
      return TDBValue::Boolean(v.toBool());
    case TFieldType::ftUnknown:
      return TDBValue::Text(v.toString().toStdString());
  }
  return TDBValue();
}

// Prefers the engine's own message, then the combined text, then the driver's; the result is empty
// only when all three are.
std::string ErrorText(const QSqlError& e) {
  std::string s = e.databaseText().toStdString();
  if (s.empty()) s = e.text().toStdString();
  if (s.empty()) s = e.driverText().toStdString();
  return s;
}

}  // namespace internal
