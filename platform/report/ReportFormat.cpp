#include "platform/report/ReportFormat.h"

#include <cstdio>
#include <vector>

namespace {

// Splits a mask into its ";" sections, keeping quoted text intact.
std::vector<std::string> Secoes(std::string_view mascara) {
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

std::string AgruparMilhares(const std::string& digits) {
  std::string out;
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += '.';
    out += digits[i];
  }
  return out;
}

std::string FormatarSecao(const TDecimal& absValor, const std::string& secao) {
  // Locate the digit placeholders: prefix text, the numeric part, suffix text.
  std::string prefixo, sufixo;
  int intZeros = 0, decZeros = 0, decHashes = 0;
  bool grouping = false, seenPoint = false, seenDigit = false, ended = false;
  char quote = 0;
  for (char c : secao) {
    if (quote) {
      if (c == quote) {
        quote = 0;
      } else {
        (seenDigit ? sufixo : prefixo) += c;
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
        if (!seenPoint) grouping = true;
      } else if (seenPoint) {
        if (c == '0')
          ++decZeros;
        else
          ++decHashes;
      } else if (c == '0') {
        ++intZeros;
      }
      continue;
    }
    if (seenDigit) {
      ended = true;
      sufixo += c;
    } else {
      prefixo += c;
    }
  }
  if (!seenDigit && !seenPoint) return prefixo + sufixo;  // a mask of text only

  int maxDec = decZeros + decHashes;
  if (maxDec > TDecimal::kMaxScale) maxDec = TDecimal::kMaxScale;
  std::string fixed = absValor.Round(maxDec).Format(maxDec, '.');
  std::string inteiro = fixed, fracao;
  auto p = fixed.find('.');
  if (p != std::string::npos) {
    inteiro = fixed.substr(0, p);
    fracao = fixed.substr(p + 1);
  }
  while (static_cast<int>(fracao.size()) > decZeros && !fracao.empty() && fracao.back() == '0')
    fracao.pop_back();
  // "#" before the point drops a lone zero; "0" pads on the left.
  if (intZeros == 0 && inteiro == "0") inteiro.clear();
  while (static_cast<int>(inteiro.size()) < intZeros) inteiro.insert(inteiro.begin(), '0');
  if (grouping) inteiro = AgruparMilhares(inteiro);
  std::string out = prefixo + inteiro;
  if (!fracao.empty()) out += "," + fracao;
  return out + sufixo;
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
  auto secoes = Secoes(mascara);
  TDecimal absValor = Abs(valor);
  if (valor.Sign() < 0 && secoes.size() >= 2 && !secoes[1].empty())
    return FormatarSecao(absValor, secoes[1]);
  if (valor.IsZero() && secoes.size() >= 3 && !secoes[2].empty())
    return FormatarSecao(absValor, secoes[2]);
  std::string out = FormatarSecao(absValor, secoes[0]);
  // A negative value that rounds to zero shows no sign.
  bool anyDigit = out.find_first_of("123456789") != std::string::npos;
  if (valor.Sign() < 0 && anyDigit) out.insert(out.begin(), '-');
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
  auto run = [&](char c) {
    size_t n = 0;
    while (i + n < m.size() && (m[i + n] == c || m[i + n] == (c ^ 0x20))) ++n;
    return n;
  };
  while (i < m.size()) {
    char c = m[i];
    char lc = static_cast<char>(c | 0x20);
    if (c == '"' || c == '\'') {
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
