#include "nfse/core/internal/LocaisSegredo.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <string_view>

namespace nfse_segredos {

namespace {

bool Branco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A character of a word or number: a letter or digit, or a byte of a letter outside ASCII.
bool DePalavra(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || u >= 0x80;
}

bool TerminaEm(const std::string& t, size_t fim, std::string_view s) {
  return fim >= s.size() && std::string_view(t).substr(fim - s.size(), s.size()) == s;
}

bool ComecaEm(const std::string& t, size_t ini, std::string_view s) {
  return ini <= t.size() && std::string_view(t).substr(ini, s.size()) == s;
}

// What stands right before and right after a value of its own: quotes of an attribute or a
// JSON string (also escaped once more), CDATA, the text of an element (also escaped).
constexpr std::pair<std::string_view, std::string_view> kAspas[] = {{"\"", "\""},
                                                                    {"'", "'"},
                                                                    {"\\\"", "\\\""},
                                                                    {"&quot;", "&quot;"},
                                                                    {"&apos;", "&apos;"},
                                                                    {"&#39;", "&#39;"},
                                                                    {"&amp;quot;", "&amp;quot;"},
                                                                    {"<![CDATA[", "]]>"}};
constexpr std::pair<std::string_view, std::string_view> kElementos[] = {
    {">", "<"}, {"&gt;", "&lt;"}, {"&amp;gt;", "&amp;lt;"}};

bool FimDeLinha(const std::string& t, size_t f) {
  return f == t.size() || t[f] == '\r' || t[f] == '\n';
}

// The value [i, f) stands alone: between the delimiters of a value, after an authorisation
// scheme inside them, as a whole line, as a header's value or as a field of a form or query.
bool EmLugarDeValor(const std::string& t, size_t i, size_t f) {
  for (const auto& [a, b] : kAspas)
    if (TerminaEm(t, i, a) && ComecaEm(t, f, b)) return true;
  size_t e = i, d = f;
  while (e > 0 && Branco(t[e - 1])) --e;
  while (d < t.size() && Branco(t[d])) ++d;
  for (const auto& [a, b] : kElementos)
    if (TerminaEm(t, e, a) && ComecaEm(t, d, b)) return true;
  // "Bearer <value>" as an element's text or a JSON string
  if (i >= 2 && t[i - 1] == ' ') {
    size_t k = i - 1;
    while (k > 0 && std::isalpha(static_cast<unsigned char>(t[k - 1]))) --k;
    if (k < i - 1 && k > 0 && f < t.size() &&
        ((t[k - 1] == '>' && t[f] == '<') || (t[k - 1] == '"' && t[f] == '"')))
      return true;
  }
  const size_t nl = i == 0 ? std::string::npos : t.rfind('\n', i - 1);
  const size_t linha = nl == std::string::npos ? 0 : nl + 1;
  if (FimDeLinha(t, f)) {
    if (i == linha) return true;
    // "Name: value" or "Name: Scheme value"
    const std::string_view antes = std::string_view(t).substr(linha, i - linha);
    const size_t dois = antes.find(':');
    if (dois != std::string_view::npos && dois > 0) {
      bool nome = true;
      for (char c : antes.substr(0, dois))
        nome = nome && (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_');
      size_t k = dois + 1;
      while (k < antes.size() && (antes[k] == ' ' || antes[k] == '\t')) ++k;
      size_t p = k;
      while (p < antes.size() && std::isalpha(static_cast<unsigned char>(antes[p]))) ++p;
      const bool esquema = p > k && p < antes.size() &&
                           antes.substr(p).find_first_not_of(" \t") == std::string_view::npos;
      if (nome && (k == antes.size() || esquema)) return true;
    }
  }
  // "name=value" of a form or a query
  if (i >= 2 && t[i - 1] == '=' &&
      (std::isalnum(static_cast<unsigned char>(t[i - 2])) || t[i - 2] == '_' || t[i - 2] == '-' ||
       t[i - 2] == '.' || t[i - 2] == ']'))
    return f == t.size() || std::string_view("&#; \t\r\n\"'<").find(t[f]) != std::string::npos;
  return false;
}

// The value [i, f) is a word of its own: no letter or digit of another word glued to it.
bool Isolado(const std::string& t, size_t i, size_t f) {
  const bool esquerda = i == 0 || !DePalavra(t[i - 1]) || !DePalavra(t[i]);
  const bool direita = f == t.size() || !DePalavra(t[f]) || !DePalavra(t[f - 1]);
  return esquerda && direita;
}

}  // namespace

// One pass over the text: a position is tried only against the forms that begin with its two
// bytes (a component's secrets come in a few hundred forms; seeking each on its own went over
// the whole text once per form).
std::vector<std::vector<size_t>> Inicios(const std::string& t,
                                         const std::vector<const TForma*>& formas) {
  std::vector<std::vector<size_t>> r(formas.size());
  auto par = [](char a, char b) {
    return static_cast<unsigned>(static_cast<unsigned char>(a)) << 8 |
           static_cast<unsigned char>(b);
  };
  std::vector<std::pair<unsigned, size_t>> inicios;  // (first two bytes, form), sorted
  std::vector<uint64_t> temPar(65536 / 64, 0);
  bool comeca[256] = {};  // a form begins with the byte
  for (size_t k = 0; k < formas.size(); ++k) {
    const std::string& s = formas[k]->Texto;
    if (s.empty()) continue;
    if (s.size() == 1) {
      for (size_t p = t.find(s[0]); p != std::string::npos; p = t.find(s[0], p + 1))
        r[k].push_back(p);
      continue;
    }
    const unsigned c = par(s[0], s[1]);
    inicios.emplace_back(c, k);
    temPar[c / 64] |= uint64_t{1} << (c % 64);
    comeca[static_cast<unsigned char>(s[0])] = true;
  }
  if (inicios.empty() || t.size() < 2) return r;
  std::sort(inicios.begin(), inicios.end());
  const char* d = t.data();
  const size_t n = t.size();
  for (size_t p = 0; p + 1 < n; ++p) {
    if (!comeca[static_cast<unsigned char>(d[p])]) continue;
    const unsigned c = par(d[p], d[p + 1]);
    if ((temPar[c / 64] >> (c % 64) & 1) == 0) continue;
    for (auto it = std::lower_bound(inicios.begin(), inicios.end(), std::make_pair(c, size_t{0}));
         it != inicios.end() && it->first == c; ++it) {
      const std::string& s = formas[it->second]->Texto;
      if (s.size() <= n - p && std::memcmp(d + p + 2, s.data() + 2, s.size() - 2) == 0)
        r[it->second].push_back(p);
    }
  }
  return r;
}

std::vector<std::pair<size_t, size_t>> Trechos(const std::string& ATexto,
                                               const std::vector<TForma>& AFormas) {
  std::vector<const TForma*> formas;
  for (const TForma& f : AFormas)
    if (!f.Texto.empty()) formas.push_back(&f);
  // the longest first (the component's forms come so already)
  auto maior = [](const TForma* a, const TForma* b) { return a->Texto.size() > b->Texto.size(); };
  if (!std::is_sorted(formas.begin(), formas.end(), maior))
    std::stable_sort(formas.begin(), formas.end(), maior);
  const std::vector<std::vector<size_t>> ocorrencias = Inicios(ATexto, formas);
  std::map<size_t, size_t> tomados;
  for (size_t k = 0; k < formas.size(); ++k) {
    const TForma* forma = formas[k];
    for (const size_t p : ocorrencias[k]) {
      const size_t f = p + forma->Texto.size();
      auto depois = tomados.upper_bound(p);
      if (depois != tomados.begin() && std::prev(depois)->second > p) continue;
      if (depois != tomados.end() && depois->first < f) continue;
      if (EmLugarDeValor(ATexto, p, f) || (forma->Longa && Isolado(ATexto, p, f)))
        tomados.emplace(p, f);
    }
  }
  return {tomados.begin(), tomados.end()};
}

std::string Mascarar(const std::string& ATexto, const std::vector<TForma>& AFormas,
                     const std::string& AMascara) {
  const auto trechos = Trechos(ATexto, AFormas);
  if (trechos.empty()) return ATexto;
  std::string r;
  size_t de = 0;
  for (const auto& [a, b] : trechos) {
    r.append(ATexto, de, a - de);
    r += AMascara;
    de = b;
  }
  r.append(ATexto, de, std::string::npos);
  return r;
}

namespace {

// The name of the tag that starts at '<' (i) of the text.
std::string NomeDaTag(const std::string& t, size_t i) {
  size_t a = i + 1;
  if (a < t.size() && t[a] == '/') ++a;
  size_t b = a;
  while (b < t.size() && !Branco(t[b]) && t[b] != '>' && t[b] != '/') ++b;
  return t.substr(a, b - a);
}

// What takes a form out of an XML text: the span to remove (the element or the attribute that
// holds it), or, when it is in neither, the form's own span to mask.
struct TCorte {
  size_t Inicio, Fim;
  bool Mascarar;
};

TCorte Corte(const std::string& t, size_t a, size_t b) {
  const size_t abre = a == 0 ? std::string::npos : t.rfind('<', a - 1);
  const size_t fecha = a == 0 ? std::string::npos : t.rfind('>', a - 1);
  if (abre != std::string::npos && (fecha == std::string::npos || fecha < abre)) {
    // inside a tag: the attribute whose value holds it, from the blank before its name
    const size_t aspa = t.find_last_of("\"'", a - 1);
    size_t igual = aspa == std::string::npos || aspa < abre ? std::string::npos : aspa;
    while (igual != std::string::npos && igual > abre && Branco(t[igual - 1])) --igual;
    if (igual != std::string::npos && igual > abre && t[igual - 1] == '=') {
      size_t nome = igual - 1;
      while (nome > abre && Branco(t[nome - 1])) --nome;
      while (nome > abre && !Branco(t[nome - 1])) --nome;
      const size_t fimValor = t.find(t[aspa], b);
      if (nome > abre + 1 && fimValor != std::string::npos && t.find('>', b) > fimValor)
        return {nome - 1, fimValor + 1, false};
    }
    return {a, b, true};
  }
  // the text of an element: from its start tag to its end tag, when the text is plain (no
  // markup escaped into it)
  const size_t proximo = t.find('<', b);
  if (fecha == std::string::npos || proximo == std::string::npos || !ComecaEm(t, proximo, "</") ||
      t[fecha - 1] == '/' || t[fecha - 1] == '?' || t[fecha - 1] == '-')
    return {a, b, true};
  const std::string_view texto = std::string_view(t).substr(fecha + 1, proximo - fecha - 1);
  const size_t inicio = t.rfind('<', fecha);
  const size_t fim = t.find('>', proximo);
  if (texto.find("&lt;") != std::string_view::npos || inicio == std::string::npos ||
      fim == std::string::npos || t[inicio + 1] == '/' || t[inicio + 1] == '!' ||
      NomeDaTag(t, inicio) != NomeDaTag(t, proximo))
    return {a, b, true};
  return {inicio, fim + 1, false};
}

}  // namespace

std::string SemElementos(const std::string& AXml, const std::vector<TForma>& AFormas,
                         const std::string& AMascara) {
  const auto trechos = Trechos(AXml, AFormas);
  if (trechos.empty()) return AXml;
  std::vector<TCorte> cortes;
  for (const auto& [a, b] : trechos) cortes.push_back(Corte(AXml, a, b));
  std::sort(cortes.begin(), cortes.end(), [](const TCorte& x, const TCorte& y) {
    return x.Inicio != y.Inicio ? x.Inicio < y.Inicio : x.Fim > y.Fim;
  });
  std::string r;
  size_t de = 0;
  for (const TCorte& c : cortes) {
    if (c.Inicio < de) continue;  // inside what an earlier cut took
    r.append(AXml, de, c.Inicio - de);
    if (c.Mascarar) r += AMascara;
    de = c.Fim;
  }
  r.append(AXml, de, std::string::npos);
  return r;
}

}  // namespace nfse_segredos
