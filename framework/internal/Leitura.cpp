/*
 * Runs a selection through TSQLQuery::Fetch and drops the field definitions it also yields;
 * Primeiro goes through Le, so it too fetches every row before taking one value.
 */
#include "framework/internal/Leitura.h"

namespace kv_interno {

std::vector<TRow> Le(TDBConnection& c, const std::string& sql,
                     const std::vector<TDBValue>& valores) {
  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  TSQLQuery::Fetch(c, sql, valores, campos, linhas);
  return linhas;
}

TDBValue Primeiro(TDBConnection& c, const std::string& sql, const std::vector<TDBValue>& valores) {
  const auto linhas = Le(c, sql, valores);
  return linhas.empty() || linhas[0].empty() ? TDBValue() : linhas[0][0];
}

}  // namespace kv_interno
