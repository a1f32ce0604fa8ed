/*
 * Formats numbers and dates through the report masks, and computes digests and ASCII upper case
 * for the other units.
 */
#include "framework/internal/Texto.h"

#include <algorithm>
#include <stdexcept>

#include "platform/report/ReportFormat.h"

namespace kv_interno {

std::string NumeroComMilhares(const TDecimal& v, int casas) {
  // Out-of-range places are clamped, not refused: -1 gives the mask "#,##0", and 2 gives
  // "#,##0.00".
  casas = std::clamp(casas, 0, TDecimal::kMaxScale);
  return FormatarNumeroMascara(v, casas > 0 ? "#,##0." + std::string(casas, '0') : "#,##0");
}

std::string DataCurta(const TDateTime& d) { return FormatarDataHoraMascara(d, "dd/mm/yyyy"); }

std::string Resumo(const std::string& dados, const EVP_MD* md) {
  unsigned char saida[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (!EVP_Digest(dados.data(), dados.size(), saida, &n, md, nullptr))
    throw std::runtime_error("Falha ao calcular o resumo criptográfico.");
  // These are raw bytes, not hexadecimal, and may include zeros, hence the explicit length.
  return std::string(reinterpret_cast<const char*>(saida), n);
}

std::string MaiusculasASCII(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace kv_interno
