/*
 * Fetches the rows of a bound query as one map per row and reads typed values out of them. The
 * text, number and date readers turn null into an empty or zero value, and Texto and Numero go
 * through Valor, so a column the query did not select reads the same as a null one.
 */
#include "app/nfse/internal/RegistroNFSe.h"

#include <cctype>
#include <cstdio>

#include "platform/ZUZaUtil.h"
#include "platform/data/TSQLQuery.h"

namespace nfse_interno {

std::vector<TRegistro> Registros(TDBConnection& c, const std::string& sql,
                                 const std::vector<TDBValue>& valores) {
  std::vector<TFieldDef> campos;
  std::vector<TRow> linhas;
  TSQLQuery::Fetch(c, sql, valores, campos, linhas);
  std::vector<TRegistro> r;
  r.reserve(linhas.size());
  for (const TRow& l : linhas) {
    TRegistro reg;
    for (size_t i = 0; i < campos.size() && i < l.size(); ++i) {
      std::string nome = campos[i].Name;
      for (char& ch : nome) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      // The first column of a name wins: emplace ignores a later one, as when a join selects two
      // columns called ID.
      reg.emplace(nome, l[i]);
    }
    r.push_back(std::move(reg));
  }
  return r;
}

// The lookup is exact, so the name must come in upper case. The reference points into the row, or
// to the shared null, and must not outlive the row.
const TDBValue& Valor(const TRegistro& r, const std::string& coluna) {
  static const TDBValue nulo;
  auto it = r.find(coluna);
  return it == r.end() ? nulo : it->second;
}

std::string Texto(const TRegistro& r, const std::string& coluna) {
  const TDBValue& v = Valor(r, coluna);
  return v.IsNull() ? std::string() : Trim(v.AsString());
}

TDecimal Numero(const TRegistro& r, const std::string& coluna) {
  const TDBValue& v = Valor(r, coluna);
  return v.IsNull() ? TDecimal() : v.AsDecimal();
}

// "11.222.333/0001-81" gives "11222333000181"; text without digits gives "".
std::string SoDigitos(const std::string& s) {
  std::string r;
  for (char ch : s)
    if (ch >= '0' && ch <= '9') r += ch;
  return r;
}

std::string DataBR(const TDBValue& v) {
  if (v.IsNull()) return "";
  int a, m, d;
  v.AsDateTime().DecodeDate(a, m, d);
  char b[16];
  std::snprintf(b, sizeof b, "%02d/%02d/%04d", d, m, a);
  return b;
}

}  // namespace nfse_interno
