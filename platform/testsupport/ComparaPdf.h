#pragma once
// Two PDFs of the same pages compared the way a reader's tools see them: the words pdftotext
// finds on each page, with their boxes (-bbox), and the page text laid out (-layout, runs of
// spaces taken as one). For the tests that hold the engine's PDF writer against cairo's.
// Header-only.

#include <cmath>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testsupport/SaidaComando.h"

namespace teste {

struct TPalavraPdf {
  int Pagina = 0;
  std::string Texto;
  double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;  // points
};

inline std::vector<TPalavraPdf> PalavrasPdf(const std::string& pdf) {
  std::string html = SaidaDoComando("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
  static const std::regex re(
      R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::vector<TPalavraPdf> out;
  int pagina = 0;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), re); it != std::sregex_iterator();
       ++it) {
    const std::smatch& m = *it;
    if (m.str(0) == "<page ") {
      ++pagina;
      continue;
    }
    out.push_back({pagina, m.str(5), std::stod(m.str(1)), std::stod(m.str(2)), std::stod(m.str(3)),
                   std::stod(m.str(4))});
  }
  return out;
}

// The -layout text with every run of blanks as one space and blank lines dropped: the columns
// pdftotext picks move with fractions of a point.
inline std::string TextoPdfCompacto(const std::string& pdf) {
  std::string t = SaidaDoComando("pdftotext -layout -enc UTF-8 '" + pdf + "' - 2>/dev/null");
  std::string out, linha;
  std::stringstream ss(t);
  while (std::getline(ss, linha)) {
    std::string l;
    bool branco = true;
    for (char c : linha) {
      bool b = c == ' ' || c == '\f' || c == '\t';
      if (b && !branco) l += ' ';
      if (!b) l += c;
      branco = b;
    }
    while (!l.empty() && l.back() == ' ') l.pop_back();
    if (!l.empty()) out += l + "\n";
  }
  return out;
}

// What differs between the words of `a` and of `b`: a word of one missing from the other's
// page, or its box further than `tolerancia` points away. Empty when they agree.
inline std::string DiferencasPdf(const std::string& a, const std::string& b, double tolerancia) {
  auto pa = PalavrasPdf(a), pb = PalavrasPdf(b);
  std::string erros;
  if (pa.size() != pb.size())
    erros += std::to_string(pa.size()) + " palavras contra " + std::to_string(pb.size()) + "\n";
  std::multimap<std::pair<int, std::string>, const TPalavraPdf*> porTexto;
  for (const auto& w : pb) porTexto.emplace(std::make_pair(w.Pagina, w.Texto), &w);
  for (const auto& w : pa) {
    auto [ini, fim] = porTexto.equal_range({w.Pagina, w.Texto});
    double melhor = 1e9;
    for (auto it = ini; it != fim; ++it) {
      const TPalavraPdf& o = *it->second;
      double d = std::max(std::max(std::abs(w.X0 - o.X0), std::abs(w.Y0 - o.Y0)),
                          std::max(std::abs(w.X1 - o.X1), std::abs(w.Y1 - o.Y1)));
      melhor = std::min(melhor, d);
    }
    if (melhor > tolerancia)
      erros +=
          "página " + std::to_string(w.Pagina) + ": \"" + w.Texto + "\"" +
          (ini == fim ? " não existe no outro" : " deslocada " + std::to_string(melhor) + " pt") +
          "\n";
  }
  return erros;
}

}  // namespace teste
