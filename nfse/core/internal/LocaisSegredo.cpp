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

namespace {
size_t HashDoPar(unsigned char a, unsigned char b) { return (size_t{a} << 4 ^ b) & 0xFFF; }
unsigned Par(char a, char b) {
  return static_cast<unsigned>(static_cast<unsigned char>(a)) << 8 | static_cast<unsigned char>(b);
}
}  // namespace

TProcura::TProcura(std::vector<TForma> AFormas) : formas_(std::move(AFormas)) {
  auto maior = [](const TForma& a, const TForma& b) { return a.Texto.size() > b.Texto.size(); };
  if (!std::is_sorted(formas_.begin(), formas_.end(), maior))
    std::stable_sort(formas_.begin(), formas_.end(), maior);
  temPar_.assign(65536 / 64, 0);
  for (size_t k = 0; k < formas_.size(); ++k) {
    const std::string& s = formas_[k].Texto;
    if (s.size() == 1) deUmByte_.push_back(k);
    if (s.size() < 2) continue;
    const unsigned c = Par(s[0], s[1]);
    pares_.emplace_back(c, k);
    temPar_[c / 64] |= uint64_t{1} << (c % 64);
    minimo_ = minimo_ == 0 ? s.size() : std::min(minimo_, s.size());
  }
  std::sort(pares_.begin(), pares_.end());
  if (pares_.empty()) return;
  // a pair at offset j of a form's first minimo_ bytes: a start minimo_ - 2 - j before it
  const size_t longe = std::min<size_t>(minimo_ - 1, 255);
  salto_.assign(4096, static_cast<uint8_t>(longe));
  for (const auto& [c, k] : pares_) {
    const std::string& s = formas_[k].Texto;
    for (size_t j = 0; j + 2 <= minimo_; ++j) {
      uint8_t& v =
          salto_[HashDoPar(static_cast<unsigned char>(s[j]), static_cast<unsigned char>(s[j + 1]))];
      v = static_cast<uint8_t>(std::min<size_t>(v, minimo_ - 2 - j));
    }
  }
}

// One pass over the text, by windows of the shortest form's length: a window is tried against
// the forms that begin with its first two bytes only where its last two bytes stand in a form
// (seeking each form on its own went over the whole text once per form).
std::vector<std::pair<size_t, size_t>> TProcura::Inicios(const std::string& t) const {
  std::vector<std::pair<size_t, size_t>> r;
  for (const size_t k : deUmByte_)
    for (size_t p = t.find(formas_[k].Texto[0]); p != std::string::npos;
         p = t.find(formas_[k].Texto[0], p + 1))
      r.emplace_back(k, p);
  const size_t antes = r.size();
  const auto* d = reinterpret_cast<const unsigned char*>(t.data());
  const size_t n = t.size();
  if (!pares_.empty() && n >= minimo_)
    for (size_t p = 0; p + minimo_ <= n;) {
      const uint8_t salto = salto_[HashDoPar(d[p + minimo_ - 2], d[p + minimo_ - 1])];
      if (salto != 0) {
        p += salto;
        continue;
      }
      const unsigned c = Par(static_cast<char>(d[p]), static_cast<char>(d[p + 1]));
      if ((temPar_[c / 64] >> (c % 64) & 1) != 0)
        for (auto it = std::lower_bound(pares_.begin(), pares_.end(), std::make_pair(c, size_t{0}));
             it != pares_.end() && it->first == c; ++it) {
          const std::string& s = formas_[it->second].Texto;
          if (s.size() <= n - p && std::memcmp(d + p + 2, s.data() + 2, s.size() - 2) == 0)
            r.emplace_back(it->second, p);
        }
      ++p;
    }
  // by form, each form's starts in text order as the pass found them
  if (r.size() > antes)
    std::stable_sort(r.begin(), r.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
  return r;
}

std::vector<std::pair<size_t, size_t>> Trechos(const std::string& ATexto,
                                               const TProcura& AProcura) {
  std::map<size_t, size_t> tomados;
  // the longest forms first
  for (const auto& [k, p] : AProcura.Inicios(ATexto)) {
    const TForma& forma = AProcura.Formas()[k];
    const size_t f = p + forma.Texto.size();
    auto depois = tomados.upper_bound(p);
    if (depois != tomados.begin() && std::prev(depois)->second > p) continue;
    if (depois != tomados.end() && depois->first < f) continue;
    if (EmLugarDeValor(ATexto, p, f) || (forma.Longa && Isolado(ATexto, p, f)))
      tomados.emplace(p, f);
  }
  return {tomados.begin(), tomados.end()};
}

std::string Mascarar(const std::string& ATexto, const TProcura& AProcura,
                     const std::string& AMascara) {
  const auto trechos = Trechos(ATexto, AProcura);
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

std::string SemElementos(const std::string& AXml, const TProcura& AProcura,
                         const std::string& AMascara) {
  const auto trechos = Trechos(AXml, AProcura);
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
