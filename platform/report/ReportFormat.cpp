/*
 * Turns decimals and timestamps into report text by following a mask. A number mask is cut into
 * sections, each section is parsed into a TSecao, and the parsed list is cached per thread; the
 * sign of the value then picks a section, and one routine rounds, pads, groups and surrounds the
 * digits with the section's text. That routine gets the absolute value, so the sign is settled by
 * its caller. Date masks take a separate path: a single left-to-right scan, uncached, in which
 * runs of letters become fields.
 */
#include "platform/report/ReportFormat.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Splits a mask into its ";" sections, keeping quoted text intact.
std::vector<std::string> Secoes(std::string_view mascara) {
  // Starts with one empty section, so the result is never empty and the caller can read index 0;
  // ",0.00;" gives two, the second empty.
  std::vector<std::string> out(1);
  char quote = 0;
  for (char c : mascara) {
    if (quote) {
      if (c == quote) quote = 0;
      out.back() += c;
    } else if (c == '"' || c == '\'') {
      quote = c;
      out.back() += c;
    } else if (c == ';') {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

// A section of a mask, read: prefix text, the numeric part, suffix text.
struct TSecao {
  bool Vazia = true;
  std::string Prefixo, Sufixo;
  int IntZeros = 0, DecZeros = 0, DecHashes = 0;
  bool Agrupa = false, SoTexto = false;
};

TSecao LerSecao(const std::string& secao) {
  TSecao s;
  s.Vazia = secao.empty();
  // ended is set once literal text follows a digit place; from there on "0", "#", "." and "," are
  // plain suffix text.
  bool seenPoint = false, seenDigit = false, ended = false;
  char quote = 0;
  for (char c : secao) {
    if (quote) {
      if (c == quote) {
        quote = 0;
      } else {
        (seenDigit ? s.Sufixo : s.Prefixo) += c;
      }
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      if (seenDigit) ended = true;
      continue;
    }
    bool placeholder = c == '0' || c == '#' || ((c == '.' || c == ',') && !ended);
    if (placeholder && !ended) {
      if (c == '0' || c == '#') seenDigit = true;
      if (c == '.') {
        seenPoint = true;
      } else if (c == ',') {
        // A comma after the point is swallowed and has no effect.
        if (!seenPoint) s.Agrupa = true;
      } else if (seenPoint) {
        if (c == '0')
          ++s.DecZeros;
        else
          ++s.DecHashes;
      } else if (c == '0') {
        // A "#" before the point is not counted: it leaves IntZeros at 0, which is what lets a
        // lone zero drop out.
        ++s.IntZeros;
      }
      continue;
    }
    if (seenDigit) {
      ended = true;
      s.Sufixo += c;
    } else {
      s.Prefixo += c;
    }
  }
  s.SoTexto = !seenDigit && !seenPoint;
  return s;
}

// The mask's sections, read once per thread: reports format whole columns with a few masks,
// mostly one after another with the same one.
const std::vector<TSecao>& Mascara(std::string_view mascara) {
  struct THash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // Elements of an unordered_map keep their address through a rehash, so ultima and the returned
  // reference hold until clear() destroys them. A caller must not keep the reference across
  // another call.
  thread_local std::unordered_map<std::string, std::vector<TSecao>, THash, std::equal_to<>> lidas;
  thread_local const std::pair<const std::string, std::vector<TSecao>>* ultima = nullptr;
  if (ultima && ultima->first == mascara) return ultima->second;
  auto it = lidas.find(mascara);
  if (it == lidas.end()) {
    // Bounds the memory when masks vary: a new mask arriving at 256 entries empties the map first.
    // ultima then points at a destroyed entry until it is set again below.
    if (lidas.size() >= 256) lidas.clear();
    std::vector<TSecao> secoes;
    for (const std::string& s : Secoes(mascara)) secoes.push_back(LerSecao(s));
    it = lidas.emplace(std::string(mascara), std::move(secoes)).first;
  }
  ultima = &*it;
  return it->second;
}

std::string FormatarSecao(const TDecimal& absValor, const TSecao& s) {
  if (s.SoTexto) return s.Prefixo + s.Sufixo;  // a mask of text only
  int maxDec = s.DecZeros + s.DecHashes;
  if (maxDec > TDecimal::kMaxScale) maxDec = TDecimal::kMaxScale;
  char buf[TDecimal::kFormatBufferSize];
  // Rounds to the most places the section can show. "0.####" turns 1.5 into "1.5000", and the loop
  // below trims the fraction to no fewer than DecZeros digits, here to "5".
  std::string_view fixed = absValor.FormatTo(buf, maxDec, '.');
  std::string_view inteiro = fixed, fracao;
  auto p = fixed.find('.');
  if (p != std::string_view::npos) {
    inteiro = fixed.substr(0, p);
    fracao = fixed.substr(p + 1);
  }
  while (static_cast<int>(fracao.size()) > s.DecZeros && !fracao.empty() && fracao.back() == '0')
    fracao.remove_suffix(1);
  // "#" before the point drops a lone zero; "0" pads on the left.
  if (s.IntZeros == 0 && inteiro == "0") inteiro = {};
  // For "0,000" and 7, zeros is 3 and n is 4, so the dot goes in before i = 1, where three digits
  // remain: "0.007".
  int zeros = std::max(0, s.IntZeros - static_cast<int>(inteiro.size()));
  int n = static_cast<int>(inteiro.size()) + zeros;
  std::string out;
  out.reserve(s.Prefixo.size() + static_cast<size_t>(n + n / 3) + fracao.size() + 1 +
              s.Sufixo.size());
  out += s.Prefixo;
  for (int i = 0; i < n; ++i) {
    if (s.Agrupa && i > 0 && (n - i) % 3 == 0) out += '.';
    out += i < zeros ? '0' : inteiro[static_cast<size_t>(i - zeros)];
  }
  if (!fracao.empty()) {
    out += ',';
    out += fracao;
  }
  out += s.Sufixo;
  return out;
}

}  // namespace

std::string NumeroParaTextoBR(const TDecimal& valor) {
  std::string s = valor.ToString();
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

std::string FormatarNumeroMascara(const TDecimal& valor, std::string_view mascara) {
  if (mascara.empty()) return NumeroParaTextoBR(valor);
  const std::vector<TSecao>& secoes = Mascara(mascara);
  TDecimal absValor = Abs(valor);
  // A negative section supplies its own sign: ",0.00;(,0.00)" shows -2 as "(2,00)", with no minus
  // added.
  if (valor.Sign() < 0 && secoes.size() >= 2 && !secoes[1].Vazia)
    return FormatarSecao(absValor, secoes[1]);
  // Tests the exact value, so 0.001 under "0.00;;'zero'" uses the first section and prints "0,00".
  if (valor.IsZero() && secoes.size() >= 3 && !secoes[2].Vazia)
    return FormatarSecao(absValor, secoes[2]);
  std::string out = FormatarSecao(absValor, secoes[0]);
  // A negative value that rounds to zero shows no sign.
  if (valor.Sign() < 0 && out.find_first_of("123456789") != std::string::npos)
    out.insert(out.begin(), '-');
  return out;
}

std::string FormatarDataHoraMascara(const TDateTime& valor, std::string_view m) {
  int y, mo, d, h, mi, s, ms;
  valor.DecodeDate(y, mo, d);
  valor.DecodeTime(h, mi, s, ms);
  auto num = [](int v, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, v);
    return std::string(buf);
  };
  std::string out;
  bool lastWasHour = false;
  size_t i = 0;
  // Counts the letters from i on that equal c in either case. Flipping bit 0x20 swaps case only
  // for ASCII letters, so callers check for a letter first.
  auto run = [&](char c) {
    size_t n = 0;
    while (i + n < m.size() && (m[i + n] == c || m[i + n] == (c ^ 0x20))) ++n;
    return n;
  };
  while (i < m.size()) {
    char c = m[i];
    char lc = static_cast<char>(c | 0x20);
    if (c == '"' || c == '\'') {
      // An unclosed quote copies the rest of the mask; i then passes the end and the loop stops.
      auto e = m.find(c, i + 1);
      if (e == std::string_view::npos) e = m.size();
      out.append(m.substr(i + 1, e - i - 1));
      i = e + 1;
      continue;
    }
    size_t n = (lc >= 'a' && lc <= 'z') ? run(c) : 0;
    if (lc == 'd' && n > 0) {
      out += n >= 2 ? num(d, 2) : num(d, 1);
      lastWasHour = false;
    } else if (lc == 'y' && n > 0) {
      out += n >= 3 ? num(y, 4) : num(y % 100, 2);
      lastWasHour = false;
    } else if (lc == 'm' && n > 0) {
      // Separators and quoted text leave lastWasHour set, so "hh:mm" reads minutes. Any other
      // field clears it: in "hh:mm mm" the second run is the month.
      if (lastWasHour) {
        out += n >= 2 ? num(mi, 2) : num(mi, 1);
      } else {
        out += n >= 2 ? num(mo, 2) : num(mo, 1);
      }
      lastWasHour = false;
    } else if (lc == 'h' && n > 0) {
      out += n >= 2 ? num(h, 2) : num(h, 1);
      lastWasHour = true;
    } else if (lc == 'n' && n > 0) {
      out += n >= 2 ? num(mi, 2) : num(mi, 1);
      lastWasHour = false;
    } else if (lc == 's' && n > 0) {
      out += n >= 2 ? num(s, 2) : num(s, 1);
      lastWasHour = false;
    } else if (lc == 'z' && n > 0) {
      out += num(ms, 3);
      lastWasHour = false;
    } else {
      if (n == 0) n = 1;
      out.append(m.substr(i, n));
    }
    i += n;
  }
  return out;
}
