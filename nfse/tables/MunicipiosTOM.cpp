/*
 * Converts IBGE codes to TOM codes by a binary search within the part of one state, and back by
 * using the TOM number as an index into kIBGEPorTOM, where 0 marks a free slot. Both work on
 * constant generated tables and share no other state.
 */
#include "nfse/tables/MunicipiosTOM.h"

#include <algorithm>

#include "nfse/tables/ENFSeConversaoException.h"
#include "nfse/tables/internal/TabelasGeradas.h"

using namespace nfse_tabelas;

namespace {

std::string QuatroDigitos(int n) {
  std::string s(4, '0');
  for (int i = 3; i >= 0 && n > 0; --i, n /= 10) s[i] = static_cast<char>('0' + n % 10);
  return s;
}

}  // namespace

std::string CodIBGEToCodSIAFI(std::int32_t code) {
  // The part of the state whose range holds the code; the Federal District's (the last) serves
  // every other code.
  const TParteUF* parte = &kPartesUF[kQuantidadePartesUF - 1];
  for (std::size_t i = 0; i + 1 < kQuantidadePartesUF; ++i) {
    if (code >= kPartesUF[i].De && code <= kPartesUF[i].Ate) {
      parte = &kPartesUF[i];
      break;
    }
  }
  const TMunicipioTOM* inicio = kMunicipios + parte->Inicio;
  const TMunicipioTOM* fim = inicio + parte->Quantidade;
  // Needs the rows of a part in ascending IBGE order. A code outside every range is searched in
  // the last part and not found.
  const TMunicipioTOM* m = std::lower_bound(
      inicio, fim, code, [](const TMunicipioTOM& a, std::int32_t c) { return a.IBGE < c; });
  if (m != fim && m->IBGE == code) return QuatroDigitos(m->TOM);
  if (code >= 1 && code <= 9999) return std::to_string(code);
  return {};
}

std::string CodSIAFIToCodIBGE(std::string_view code) {
  std::size_t i = 0;
  while (i < code.size() && static_cast<unsigned char>(code[i]) <= ' ') ++i;
  bool negativo = false;
  if (i < code.size() && (code[i] == '+' || code[i] == '-')) negativo = code[i++] == '-';
  const std::size_t digitos = i;
  while (i < code.size() && code[i] == '0') ++i;
  const std::size_t significativos = i;
  while (i < code.size() && code[i] >= '0' && code[i] <= '9') ++i;
  // Zeros count as digits here, so "0" is an integer while "+" alone is not.
  if (i == digitos || i != code.size()) {
    throw ENFSeConversaoException("'" + std::string(code) + "' não é um valor inteiro válido.");
  }
  // Only the decimal value counts: any number of digits, and no other base.
  if (negativo && i > significativos) return "-1";
  // With the zeros skipped, four digits at most remain and the sum below cannot exceed 9999.
  if (i - significativos > 4) return "-1";
  int n = 0;
  for (std::size_t k = significativos; k < i; ++k) n = n * 10 + (code[k] - '0');
  if (n >= static_cast<int>(kQuantidadeTOM) || kIBGEPorTOM[n] == 0) return "-1";
  return std::to_string(kIBGEPorTOM[n]);
}
