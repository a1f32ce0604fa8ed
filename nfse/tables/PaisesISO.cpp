/*
 * Looks countries up in kPaises, by code with a binary search that needs the rows in ascending
 * CodigoBACEN, and by letters with a scan, since that order does not sort the letters.
 */
#include "nfse/tables/PaisesISO.h"

#include <algorithm>

#include "nfse/tables/internal/TabelasGeradas.h"

using namespace nfse_tabelas;

std::string CodigoPaisToSiglaISO(std::int32_t CodigoPais) {
  const TPais* fim = kPaises + kQuantidadePaises;
  const TPais* p = std::lower_bound(
      kPaises, fim, CodigoPais, [](const TPais& a, std::int32_t c) { return a.CodigoBACEN < c; });
  // The search stops at the first code not below the wanted one: 1 lands on 132, hence the second
  // test.
  if (p == fim || p->CodigoBACEN != CodigoPais) return {};
  return std::string(p->ISO, 2);
}

std::int32_t SiglaISOToCodigoPais(std::string_view SiglaISO) {
  for (const TPais& p : kPaises) {
    if (SiglaISO == std::string_view(p.ISO, 2)) return p.CodigoBACEN;
  }
  return -1;
}
