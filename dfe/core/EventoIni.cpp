/*
 * Reads an event's date text in a single pass, collecting up to six numbers and checking each
 * separator by its position. Only then does it decide between day-first and year-first order and
 * check the ranges.
 */
#include "dfe/core/EventoIni.h"

#include <utility>

#include "platform/ZUZaUtil.h"

TDateTime LerDataHoraIni(const std::string& Texto) {
  const std::string t = Trim(Texto);
  if (t.empty() || t == "0") return TDateTime();
  auto erro = [&] { return EventoException("\"" + t + "\" não é uma data e hora válida."); };
  int partes[6] = {0, 0, 0, 0, 0, 0};
  int n = 0;
  std::size_t i = 0;
  std::size_t tamanhoPrimeira = 0;
  while (i < t.size()) {
    if (n == 6) throw erro();
    std::size_t ini = i;
    long v = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
      v = v * 10 + (t[i] - '0');
      // Stops a long run of digits before it can overflow v.
      if (v > 99999) throw erro();
      ++i;
    }
    if (i == ini) throw erro();
    if (n == 0) tamanhoPrimeira = i - ini;
    partes[n++] = static_cast<int>(v);
    if (i == t.size()) break;
    const char sep = t[i];
    const bool sepData = sep == '/' || sep == '-' || sep == '.';
    const bool sepHora = sep == ':';
    const bool sepMeio = sep == ' ' || sep == 'T';
    if ((n < 3 && !sepData) || (n == 3 && !sepMeio) || (n > 3 && !sepHora)) throw erro();
    ++i;
  }
  // An hour needs its minutes, but seconds may be missing and stay zero.
  if (n < 3 || n == 4) throw erro();
  int dia = partes[0], mes = partes[1], ano = partes[2];
  // Four digits in front mean year first: 2024-03-05 arrives as dia 2024 and ano 5, and the swap
  // puts them right.
  if (tamanhoPrimeira == 4) std::swap(dia, ano);
  if (!TDateTime::IsValidDate(ano, mes, dia) || partes[3] > 23 || partes[4] > 59 || partes[5] > 59)
    throw erro();
  return TDateTime::EncodeDateTime(ano, mes, dia, partes[3], partes[4], partes[5]);
}
