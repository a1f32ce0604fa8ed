/*
 * Parses INI text into an index of sections and keys, writes such text, and converts decimals,
 * integers and dates from and to their INI spelling. Carregar stores the text, Indexar cuts it
 * into views, and Tabelar then marks repeats and builds the table that Secao searches; Valor scans
 * the lines of one section. The views point into the stored text or into the store of decoded
 * strings, so they hold only until the next Carregar. On the writing side Escrever escapes each
 * value with CodificarValor, which DecodificarEscapes undoes on loading.
 */
#include "dfe/core/NFeIniTexto.h"

#include <charconv>
#include <cstring>
#include <deque>
#include <filesystem>

#include "platform/TextFile.h"
#include "platform/ZUZaUtil.h"

namespace nfeini {

namespace {

// Folds A to Z only; bytes of accented UTF-8 letters pass unchanged, so "É" and "é" stay different
// names.
inline char Minuscula(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// The -1 for a character that is no hex digit is what EhEscape tests for.
inline int ValorHexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// True when a complete "\xHH" starts at i. Reader and writer share this test, so they agree on
// which backslashes need escaping.
inline bool EhEscape(std::string_view s, std::size_t i) {
  return i + 3 < s.size() && s[i] == '\\' && (s[i + 1] == 'x' || s[i + 1] == 'X') &&
         ValorHexa(s[i + 2]) >= 0 && ValorHexa(s[i + 3]) >= 0;
}

}  // namespace

// Names are ASCII: setting bit 5 folds the letters' case (and sends a few other characters to
// neighbours, which the comparison then tells apart).
std::size_t THashNome::operator()(std::string_view s) const noexcept {
  std::size_t h = s.size();
  // "AB" and "ab" both start at 2 and give 2*31+97 = 159, then 159*31+98 = 5027. Names equal under
  // NomesIguais must hash alike, or lookups would miss them.
  for (char c : s) h = h * 31 + (static_cast<unsigned char>(c) | 0x20u);
  return h * 0x9E3779B97F4A7C15ull;
}

bool NomesIguais(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Minuscula(a[i]) != Minuscula(b[i])) return false;
  return true;
}

bool TIgualNome::operator()(std::string_view a, std::string_view b) const noexcept {
  return NomesIguais(a, b);
}

std::string DecodificarEscapes(std::string_view texto) {
  std::string r;
  r.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size(); ++i) {
    // A backslash that starts no full escape is copied as it stands, so "C:\temp" survives. Output
    // is not scanned again, so a decoded backslash cannot start another escape.
    if (EhEscape(texto, i)) {
      const unsigned char b =
          static_cast<unsigned char>(ValorHexa(texto[i + 2]) * 16 + ValorHexa(texto[i + 3]));
      // Below 0x80 Windows-1252 and UTF-8 share the same byte; above it one code becomes several
      // bytes, as E9 becomes C3 A9.
      if (b < 0x80) {
        r += static_cast<char>(b);
      } else {
        const char c = static_cast<char>(b);
        r += Win1252ParaUTF8(std::string_view(&c, 1));
      }
      // Three here and one from the loop skip the four characters of the escape.
      i += 3;
    } else {
      r += texto[i];
    }
  }
  return r;
}

std::string CodificarValor(std::string_view valor) {
  static const char kHexa[] = "0123456789ABCDEF";
  auto escape = [](std::string& r, unsigned char c) {
    r += "\\x";
    r += kHexa[c >> 4];
    r += kHexa[c & 15];
  };
  std::string r;
  r.reserve(valor.size());
  for (std::size_t i = 0; i < valor.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(valor[i]);
    // The reader trims values, so a blank at either end must be escaped. Escaping the outermost
    // one is enough: two blanks and "a" become "\x20 a", where the inner blank is no longer at the
    // edge.
    const bool ponta = i == 0 || i + 1 == valor.size();
    // A value holding the literal text "\x41" is written as "\x5Cx41" and so reads back as those
    // four characters, not as "A".
    if (c == '\r' || c == '\n' || (ponta && c <= ' ') || EhEscape(valor, i)) {
      escape(r, c);
    } else {
      r += static_cast<char>(c);
    }
  }
  return r;
}

// The text as UTF-8: kept when it is UTF-8 already (ASCII runs checked a word at a time), else
// read as Windows-1252.
std::string ComoUTF8(const std::string& t) {
  const std::size_t n = t.size();
  std::size_t i = 0;
  while (i < n) {
    if (i + 8 <= n) {
      std::uint64_t w;
      std::memcpy(&w, t.data() + i, 8);
      // The mask picks the top bit of each of the eight bytes; zero means all of them are ASCII.
      if ((w & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    if (static_cast<unsigned char>(t[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t cp;
    const std::size_t k = LerUTF8(t, i, cp);
    // One invalid sequence makes the whole text count as Windows-1252, including the part already
    // passed; the two encodings are not mixed.
    if (k == 0) return Win1252ParaUTF8(t);
    i += k;
  }
  return t;
}

bool PareceIni(std::string_view t) {
  return t.find('[') != std::string_view::npos && t.find(']') != std::string_view::npos &&
         t.find('=') != std::string_view::npos;
}

std::string LerArquivoIni(const std::string& Caminho) {
  if (Caminho.empty() || TamanhoUTF8(Caminho) > 254 ||
      (Caminho.find('<') != std::string::npos && Caminho.find('>') != std::string::npos))
    throw EIniForma("String INI informada não é válida.");
  // With an error code the test returns false instead of throwing, so a path that cannot be
  // examined also ends in the "não encontrado" message.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::path(Caminho), ec))
    throw EIniForma("Arquivo: " + Caminho + " não encontrado.");
  try {
    return CarregarTextoArquivo(Caminho);
  } catch (const ETextFile& e) {
    // Rethrown as EIniForma, so a caller handles one type for a bad name and for a failed read.
    throw EIniForma(e.what());
  }
}

// ---------------------------------------------------------------------------------------------
// Reading

namespace {

// Mixes in the section number, so that the same key in many sections does not pile up on one chain
// of slots.
inline std::uint64_t Misturar(std::uint64_t h, std::uint32_t secao) {
  return (h ^ (static_cast<std::uint64_t>(secao) * 0x9E3779B97F4A7C15ull)) * 0xFF51AFD7ED558CCDull;
}

// Only tells keys apart for the check of repeated keys, which compares the names anyway: the
// length and three characters, without a pass over the whole name.
inline std::uint64_t HashChave(std::string_view c) {
  // The name must not be empty, since its first and last characters are read. Setting bit 5 keeps
  // the hash equal for names that differ only in case.
  const auto f = [&c](std::size_t i) { return static_cast<std::uint64_t>(c[i] | 0x20); };
  return (c.size() << 24) ^ (f(0) << 16) ^ (f(c.size() / 2) << 8) ^ f(c.size() - 1);
}

// A power of two, so that size - 1 serves as a mask, and at least twice n, so that a probe always
// meets a free slot. For n = 20 the result is 64; for n = 0 it is 16.
std::size_t TamanhoTabela(std::size_t n) {
  std::size_t t = 16;
  while (t < n * 2) t <<= 1;
  return t;
}

}  // namespace

void TIniLida::Carregar(std::string texto) {
  // The text must be in its final place before Indexar, whose views point into it.
  FTexto = std::move(texto);
  Indexar();
  Tabelar();
}

void TIniLida::Indexar() {
  FSecoes.clear();
  FEntradas.clear();
  // Text without a backslash needs no decoding, so every token can stay a view into FTexto.
  const bool comEscapes = FTexto.find('\\') != std::string::npos;
  // Decoded texts live in a store of the object (a deque keeps them in place as it grows).
  FArmazem.clear();
  std::deque<std::string>* armazem = comEscapes ? &FArmazem : nullptr;
  auto token = [&](std::string_view s) -> std::string_view {
    if (!armazem || s.find('\\') == std::string_view::npos) return s;
    armazem->push_back(DecodificarEscapes(s));
    return armazem->back();
  };

  const std::string_view texto = FTexto;
  bool ativa = false;  // false before the first section and inside a repeated one
  std::size_t ini = 0;
  // Only a guess at the number of lines to save reallocations; the vector still grows when there
  // are more.
  FEntradas.reserve(texto.size() / 12 + 4);
  while (ini < texto.size()) {
    std::size_t fim = texto.find('\n', ini);
    if (fim == std::string_view::npos) fim = texto.size();
    std::string_view linha = TrimView(texto.substr(ini, fim - ini));
    ini = fim + 1;
    if (linha.empty() || linha[0] == ';') continue;
    if (linha.size() >= 2 && linha.front() == '[' && linha.back() == ']') {
      const std::string_view nome = token(TrimView(linha.substr(1, linha.size() - 2)));
      // A section ends where the next begins: after three keys in the first, its Fim and the
      // Inicio of the second are both 3.
      if (!FSecoes.empty()) FSecoes.back().Fim = static_cast<std::uint32_t>(FEntradas.size());
      FSecoes.push_back(
          TSecao{nome, THashNome()(nome), static_cast<std::uint32_t>(FEntradas.size()), 0});
      // Lines under a repeated header are indexed too. Tabelar leaves that section out of its
      // table, so Secao never gives its number.
      ativa = true;
      continue;
    }
    if (!ativa) continue;
    // Splits at the first "=", so "a=b=c" has key "a" and value "b=c". A line without "=" is a key
    // with an empty value.
    const std::size_t igual = linha.find('=');
    std::string_view chave = linha, valor;
    if (igual != std::string_view::npos) {
      chave = TrimView(linha.substr(0, igual));
      valor = TrimView(linha.substr(igual + 1));
    }
    if (chave.empty()) continue;
    // Decoding comes after splitting and trimming, so an escaped "=" or blank remains part of the
    // key or value.
    chave = token(chave);
    const std::uint32_t secao = static_cast<std::uint32_t>(FSecoes.size() - 1);
    FEntradas.push_back(
        TEntrada{secao, false, chave, token(valor), Misturar(HashChave(chave), secao)});
  }
  // The last section has no following header to close it.
  if (!FSecoes.empty()) FSecoes.back().Fim = static_cast<std::uint32_t>(FEntradas.size());
}

void TIniLida::Tabelar() {
  // Sections: the first block of a name wins; a later one keeps its number but is never found,
  // and its keys are dropped below.
  FTabSecoes.assign(TamanhoTabela(FSecoes.size()), 0);
  std::vector<bool> valida(FSecoes.size(), false);
  const std::size_t ms = FTabSecoes.size() - 1;
  for (std::uint32_t k = 0; k < FSecoes.size(); ++k) {
    std::size_t p = FSecoes[k].Hash & ms;
    bool repetida = false;
    // Linear probing: a taken slot is either the same name, which ends the search, or a collision,
    // which moves on to the next slot, wrapping at the end.
    while (FTabSecoes[p] != 0) {
      const TSecao& o = FSecoes[FTabSecoes[p] - 1];
      if (o.Hash == FSecoes[k].Hash && NomesIguais(o.Nome, FSecoes[k].Nome)) {
        repetida = true;
        break;
      }
      p = (p + 1) & ms;
    }
    if (repetida) continue;
    // Stored plus one, as 0 marks a free slot.
    FTabSecoes[p] = k + 1;
    valida[k] = true;
  }
  // Keys: the first line of a name in its section wins; the later ones are marked.
  std::vector<std::uint32_t> tab(TamanhoTabela(FEntradas.size()), 0);
  const std::size_t mc = tab.size() - 1;
  for (std::uint32_t k = 0; k < FEntradas.size(); ++k) {
    TEntrada& e = FEntradas[k];
    // Keys of a repeated section stay out of the table.
    if (!valida[e.Secao]) continue;
    std::size_t p = e.Hash & mc;
    while (tab[p] != 0) {
      const TEntrada& o = FEntradas[tab[p] - 1];
      // The hash only narrows the search; section and name decide, so a collision cannot mark a
      // different key as repeated.
      if (o.Hash == e.Hash && o.Secao == e.Secao && NomesIguais(o.Chave, e.Chave)) {
        e.Repetida = true;
        break;
      }
      p = (p + 1) & mc;
    }
    if (!e.Repetida) tab[p] = k + 1;
  }
  // The old cursor counted lines of the previous text.
  FCursor = 0;
}

std::uint32_t TIniLida::Secao(std::string_view nome) const {
  // Before the first Carregar the table has no slots, and size() - 1 would wrap around.
  if (FTabSecoes.empty()) return kNenhuma;
  const std::uint64_t h = THashNome()(nome);
  const std::size_t m = FTabSecoes.size() - 1;
  for (std::size_t p = h & m; FTabSecoes[p] != 0; p = (p + 1) & m) {
    const TSecao& s = FSecoes[FTabSecoes[p] - 1];
    if (s.Hash == h && NomesIguais(s.Nome, nome)) return FTabSecoes[p] - 1;
  }
  return kNenhuma;
}

const std::string_view* TIniLida::Valor(std::uint32_t secao, std::string_view chave) const {
  // Also catches kNenhuma, so the result of Secao can be passed in unchecked.
  if (secao >= FSecoes.size()) return nullptr;
  const TSecao& s = FSecoes[secao];
  if (s.Inicio == s.Fim) return nullptr;
  std::uint32_t k = FCursor >= s.Inicio && FCursor < s.Fim ? FCursor : s.Inicio;
  for (std::uint32_t n = s.Fim - s.Inicio; n > 0; --n) {
    const TEntrada& e = FEntradas[k];
    if (!e.Repetida && NomesIguais(e.Chave, chave)) {
      // Changes a mutable field in a const method, so threads sharing one object need a lock
      // around lookups. After the last line the cursor equals Fim, and the next search in this
      // section restarts at Inicio.
      FCursor = k + 1;
      return &e.Valor;
    }
    if (++k == s.Fim) k = s.Inicio;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Writing

void TIniEscrita::Escrever(std::string_view secao, std::string_view chave, std::string_view valor) {
  // Only the value is escaped; section and key names are written as given.
  std::string v = CodificarValor(valor);
  auto it = FIndice.find(std::string(secao));
  TSecao* s;
  if (it == FIndice.end()) {
    FSecoes.push_back(TSecao{std::string(secao), {}});
    // Keeps a position, not a pointer, because FSecoes may move its elements as it grows.
    FIndice.emplace(std::string(secao), FSecoes.size() - 1);
    s = &FSecoes.back();
  } else {
    s = &FSecoes[it->second];
  }
  // A replaced key keeps its place and the spelling it was first written with.
  for (auto& kv : s->Chaves) {
    if (NomesIguais(kv.first, chave)) {
      kv.second = std::move(v);
      return;
    }
  }
  s->Chaves.emplace_back(std::string(chave), std::move(v));
}

bool TIniEscrita::TemSecao(std::string_view secao) const {
  return FIndice.find(std::string(secao)) != FIndice.end();
}

std::string TIniEscrita::Texto() const {
  std::string r;
  for (const TSecao& s : FSecoes) {
    r += '[';
    r += s.Nome;
    r += "]\r\n";
    for (const auto& kv : s.Chaves) {
      r += kv.first;
      r += '=';
      r += kv.second;
      r += "\r\n";
    }
  }
  return r;
}

// ---------------------------------------------------------------------------------------------
// Value forms

std::string FormatarDecimalIni(const TDecimal& v) {
  std::string s = v.ToString();
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

namespace {

// Writes the last two digits of v, which must not be negative: 7 gives "07", 123 gives "23".
void Dois(std::string& r, int v) {
  r += static_cast<char>('0' + v / 10 % 10);
  r += static_cast<char>('0' + v % 10);
}

}  // namespace

std::string FormatarDataIni(const TDateTime& d) {
  int a, m, dia;
  d.DecodeDate(a, m, dia);
  std::string r;
  Dois(r, dia);
  r += '/';
  Dois(r, m);
  r += '/';
  char buf[16];
  auto res = std::to_chars(buf, buf + sizeof buf, a);
  // to_chars writes no terminating zero, so the end comes from res.ptr.
  std::string ano(buf, res.ptr);
  while (ano.size() < 4) ano.insert(ano.begin(), '0');
  return r + ano;
}

std::string FormatarDataHoraIni(const TDateTime& d) {
  int h, n, s, ms;
  d.DecodeTime(h, n, s, ms);
  std::string r = FormatarDataIni(d);
  r += ' ';
  Dois(r, h);
  r += ':';
  Dois(r, n);
  r += ':';
  Dois(r, s);
  return r;
}

std::optional<TDecimal> LerDecimalIni(std::string_view texto) {
  std::string_view s = TrimView(texto);
  // The common case, digits with at most one separator, read in place.
  if (!s.empty() && s.size() <= 30) {
    std::size_t i = 0;
    bool neg = false;
    if (s[0] == '-' || s[0] == '+') {
      neg = s[0] == '-';
      i = 1;
    }
    // At most 30 characters means fewer than 31 digits, which fits in 128 bits without an overflow
    // check.
    __int128 m = 0;
    // -1 until a separator is seen, then the number of digits after it. "-1234,50" gives m =
    // 123450 and casas = 2, hence -1234.50.
    int casas = -1;
    bool digito = false, simples = i < s.size();
    for (; i < s.size(); ++i) {
      const char c = s[i];
      if (c >= '0' && c <= '9') {
        m = m * 10 + (c - '0');
        digito = true;
        if (casas >= 0) ++casas;
      } else if ((c == ',' || c == '.') && casas < 0) {
        casas = 0;
      } else {
        // A second separator, as in "1.234,56", or any other character leaves the text to
        // LerDecimal below.
        simples = false;
        break;
      }
    }
    if (simples && digito && casas <= TDecimal::kMaxScale) {
      return TDecimal::FromUnscaled(neg ? -m : m, casas < 0 ? 0 : casas);
    }
  }
  return LerDecimal(s);
}

std::optional<int64_t> LerInteiroIni(std::string_view texto) {
  std::string_view s = TrimView(texto);
  if (s.empty()) return std::nullopt;
  bool neg = false;
  std::size_t i = 0;
  if (s[0] == '-' || s[0] == '+') {
    neg = s[0] == '-';
    i = 1;
  }
  int base = 10;
  if (s.size() > i + 2 && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    // "$" marks hexadecimal as well: "$FF" gives 255.
    i += 2;
  } else if (s.size() > i + 1 && s[i] == '$') {
    base = 16;
    i += 1;
  }
  if (i >= s.size()) return std::nullopt;
  uint64_t v = 0;
  auto [p, ec] = std::from_chars(s.data() + i, s.data() + s.size(), v, base);
  // The whole text must be used up, so "12a" is refused; a second sign fails too, as an unsigned
  // parse takes none.
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  // Hexadecimal may fill all 64 bits, so "0xFFFFFFFFFFFFFFFF" gives -1, while a decimal number
  // beyond the signed range is refused.
  if (base == 10 && v > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
  const int64_t r = static_cast<int64_t>(v);
  return neg ? -r : r;
}

std::optional<TDateTime> LerDataIni(std::string_view texto) {
  std::string_view s = TrimView(texto);
  // Order: day, month, year, hour, minute, second. Parts not given stay 0, so "5/3/24 8:05"
  // becomes 05/03/2024 08:05:00.
  int partes[6] = {0, 0, 0, 0, 0, 0};
  int tamanhos[6] = {0, 0, 0, 0, 0, 0};
  int n = 0;
  std::size_t i = 0;
  // day, month, year
  for (; n < 3; ++n) {
    int v = 0, t = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && t < 5) v = v * 10 + (s[i++] - '0'), ++t;
    if (t == 0) return std::nullopt;
    partes[n] = v;
    tamanhos[n] = t;
    if (n < 2) {
      if (i >= s.size() || (s[i] != '/' && s[i] != '.' && s[i] != '-')) return std::nullopt;
      ++i;
    }
  }
  if (i < s.size()) {
    if (s[i] != ' ' && s[i] != 'T') return std::nullopt;
    while (i < s.size() && (s[i] == ' ' || s[i] == 'T')) ++i;
    for (; n < 6 && i < s.size(); ++n) {
      int v = 0, t = 0;
      while (i < s.size() && s[i] >= '0' && s[i] <= '9' && t < 3) v = v * 10 + (s[i++] - '0'), ++t;
      if (t == 0 || t > 2) return std::nullopt;
      partes[n] = v;
      tamanhos[n] = t;
      if (i < s.size()) {
        // Nothing may follow the seconds, and the check below refuses a colon at the end.
        if (s[i] != ':' || n == 5) return std::nullopt;
        ++i;
        if (i >= s.size()) return std::nullopt;
      }
    }
    if (n < 5) return std::nullopt;  // hours without minutes
  }
  // The loop takes up to five digits so that an overlong year is seen here and refused, not cut to
  // four.
  if (tamanhos[0] > 2 || tamanhos[1] > 2 || (tamanhos[2] != 2 && tamanhos[2] != 4))
    return std::nullopt;
  int ano = partes[2];
  if (tamanhos[2] == 2) ano += 2000;
  // Checked before encoding, so a date such as 31/02 gives nullopt.
  if (!TDateTime::IsValidDate(ano, partes[1], partes[0])) return std::nullopt;
  if (partes[3] > 23 || partes[4] > 59 || partes[5] > 59) return std::nullopt;
  return TDateTime::EncodeDateTime(ano, partes[1], partes[0], partes[3], partes[4], partes[5]);
}

}  // namespace nfeini
