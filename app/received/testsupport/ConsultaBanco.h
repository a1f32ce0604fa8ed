#pragma once
// The rows a statement reads, for the tests' expectations: columns joined by "|", each row
// ended by a line break, a null written as `nulo`.

#include <string>

#include "platform/data/TSQLQuery.h"

inline std::string Linhas(TDBConnection& c, const std::string& sql, const std::string& nulo = "") {
  TSQLQuery q(c);
  q.SetSQL(sql);
  q.Open();
  std::string r;
  for (const auto& row : q.Rows()) {
    for (size_t i = 0; i < row.size(); ++i)
      r += (i ? "|" : "") + (row[i].IsNull() ? nulo : row[i].AsString());
    r += "\n";
  }
  return r;
}
