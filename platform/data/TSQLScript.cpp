/*
 * Cuts an SQL script into single statements and runs them in order on a connection. Split copies
 * the text piece by piece into a buffer, taking quoted texts and comments whole, and closes the
 * buffer whenever the current terminator appears outside them. Each closed piece is then kept,
 * dropped, refused or, for SET TERM, used to change the terminator for the text that follows.
 */
#include "platform/data/TSQLScript.h"

#include <cctype>

#include "platform/data/TSQLQuery.h"
#include "platform/data/internal/TextoSql.h"

namespace {

using internal::Upper;

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// The statement without comments, words separated by single blanks (to recognise commands).
std::string Words(const std::string& s) {
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    if (s.compare(i, 2, "--") == 0) {
      while (i < s.size() && s[i] != '\n') ++i;
      continue;
    }
    if (s.compare(i, 2, "/*") == 0) {
      auto e = s.find("*/", i + 2);
      i = e == std::string::npos ? s.size() : e + 2;
      continue;
    }
    char c = s[i++];
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  return Upper(Trim(out));
}

}  // namespace

std::vector<std::string> TSQLScript::Split(const std::string& text) {
  std::vector<std::string> out;
  std::string term = ";";
  std::string cur;
  size_t i = 0;
  const size_t n = text.size();

  auto finish = [&]() {
    std::string stmt = Trim(cur);
    cur.clear();
    // The normalised words serve only to recognise commands; what is stored is the trimmed
    // original with its comments and letter case.
    std::string w = Words(stmt);
    if (w.empty()) return;
    if (w.rfind("SET TERM ", 0) == 0) {
      // With ";" in force, "SET TERM ^ ;" arrives here as "SET TERM ^", and what follows the 9
      // characters of the prefix, "^", becomes the terminator.
      std::string t = Trim(w.substr(9));
      if (t.empty()) throw ESQLScript("Comando SET TERM sem terminador.");
      term = t;
      return;
    }
    if (w.rfind("SET AUTODDL", 0) == 0 || w.rfind("SET NAMES", 0) == 0 ||
        w.rfind("SET SQL DIALECT", 0) == 0)
      return;
    if (w == "COMMIT" || w == "COMMIT WORK" || w == "ROLLBACK" || w == "ROLLBACK WORK" ||
        w.rfind("CONNECT ", 0) == 0 || w.rfind("CREATE DATABASE", 0) == 0)
      throw ESQLScript("Comando não permitido em script: " + w);
    out.push_back(stmt);
  };

  while (i < n) {
    char c = text[i];
    if (c == '\'' || c == '"') {
      size_t j = i + 1;
      while (j < n) {
        if (text[j] == c) {
          // A doubled quote is an escaped one: in 'b''c;' the text runs on to the last quote and
          // the ";" stays inside.
          if (j + 1 < n && text[j + 1] == c) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      if (j >= n) throw ESQLScript("Texto entre aspas não terminado no script.");
      cur.append(text, i, j + 1 - i);
      i = j + 1;
      continue;
    }
    if (text.compare(i, 2, "--") == 0) {
      size_t e = text.find('\n', i);
      e = e == std::string::npos ? n : e;
      cur.append(text, i, e - i);
      i = e;
      continue;
    }
    if (text.compare(i, 2, "/*") == 0) {
      size_t e = text.find("*/", i + 2);
      if (e == std::string::npos) throw ESQLScript("Comentário não terminado no script.");
      cur.append(text, i, e + 2 - i);
      i = e + 2;
      continue;
    }
    if (text.compare(i, term.size(), term) == 0) {
      i += term.size();
      finish();
      continue;
    }
    cur += c;
    ++i;
  }
  // A tail of blanks and comments is no statement and is left out.
  if (!Trim(Words(cur)).empty()) finish();  // a last statement without terminator
  return out;
}

void TSQLScript::Execute(TDBConnection& c, const std::string& text) {
  // Split finishes before the first statement runs, so a script it refuses leaves the database
  // untouched.
  for (const auto& stmt : Split(text)) TSQLQuery::ExecDirect(c, stmt);
}
