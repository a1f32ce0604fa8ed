/*
 * Text, encoding, Base64 and number helpers. The text functions rest on one UTF-8 reader and one
 * writer: a shared loop reads a character at a time and hands it, or each malformed byte, to a
 * small function that decides what is written, so bad input is replaced or kept and does not stop
 * the work. Entity decoding shares one lookup for names and numeric references. Number reading
 * first brings the loose forms people type to a plain one and then parses that. The functions keep
 * no state between calls.
 */
#include "platform/ZUZaUtil.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Surrogates (D800 to DFFF) and numbers above 10FFFF are not characters and have no valid UTF-8
// form.
bool CodigoValido(char32_t cp) { return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

// Bytes 80-9F of Windows-1252; the undefined ones keep their C1 number.
constexpr std::array<char16_t, 32> kWin1252Alto = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Gives the Windows-1252 byte of a character, or -1 if it has none. ASCII and A0 to FF keep their
// number; the rest is searched in the table, where the euro sign at index 0 gives 0x80.
int CodigoWin1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (std::size_t k = 0; k < kWin1252Alto.size(); ++k)
    if (kWin1252Alto[k] == cp) return static_cast<int>(0x80 + k);
  return -1;
}

// Base letters of U+00C0..U+00FF.
constexpr std::array<const char*, 64> kSemAcentoLatin1 = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",
    "D", "N", "O", "O", "O", "O", "O",  "x", "O", "U", "U", "U", "U", "Y", "TH", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  " ", "o", "u", "u", "u", "u", "y", "th", "y"};
// Base letters of U+0100..U+017F (ligatures handled apart).
constexpr char kSemAcentoLatinA[] =
    "AaAaAaCcCcCcCcDd"
    "DdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIi"
    "IiIiJjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOo"
    "OoOoRrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUu"
    "UuUuWwYyYZzZzZzs";
// 128 letters and the closing zero; a letter lost or added in the table would shift every later
// answer.
static_assert(sizeof(kSemAcentoLatinA) == 129, "one letter per code point U+0100..U+017F");

// Plain replacement for a non-ASCII character, or one blank if none is known. The switch must run
// before the second table is used, because U+0132, U+0133, U+0152 and U+0153 lie in its range but
// need two letters. U+0107, for example, is index 7 of that table and gives "c".
std::string SemAcento(char32_t cp) {
  if (cp >= 0xC0 && cp <= 0xFF) return kSemAcentoLatin1[cp - 0xC0];
  switch (cp) {
    case 0xAA:
      return "a";
    case 0xBA:
      return "o";
    case 0x132:
      return "IJ";
    case 0x133:
      return "ij";
    case 0x152:
      return "OE";
    case 0x153:
      return "oe";
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x2032:
      return "'";
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x2033:
      return "\"";
    case 0x2013:
    case 0x2014:
    case 0x2212:
      return "-";
    case 0x2026:
      return "...";
    default:
      break;
  }
  if (cp >= 0x100 && cp <= 0x17F) return std::string(1, kSemAcentoLatinA[cp - 0x100]);
  return " ";
}

// Covers ASCII, Latin-1 and the few further letters that Windows-1252 holds; other characters come
// back unchanged.
char32_t Maiuscula(char32_t cp) {
  if (cp >= 'a' && cp <= 'z') return cp - 0x20;
  // Lower and upper case lie 0x20 apart here, except that F7 is the division sign and no letter.
  if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 0x20;
  switch (cp) {
    case 0xFF:
      return 0x178;
    case 0x153:
      return 0x152;
    case 0x161:
      return 0x160;
    case 0x17E:
      return 0x17D;
    default:
      return cp;
  }
}

// The reverse of Maiuscula, with the same coverage.
char32_t Minuscula(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 0x20;
  // D7 is the multiplication sign and must not turn into F7.
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 0x20;
  switch (cp) {
    case 0x178:
      return 0xFF;
    case 0x152:
      return 0x153;
    case 0x160:
      return 0x161;
    case 0x17D:
      return 0x17E;
    default:
      return cp;
  }
}

// Rewrites the text a character at a time: `valido(out, cp)` for each well-formed character,
// `invalido(out, byte)` for each byte that starts none.
template <typename V, typename I>
std::string TraduzirUTF8(std::string_view s, V valido, I invalido) {
  std::string out;
  // Only a first estimate; the result may grow when a character is replaced by a longer text.
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp;
    std::size_t n = LerUTF8(s, i, cp);
    if (n == 0) {
      // Moves on by a single byte, so reading picks up again at the next good character. In a C3
      // byte followed by "A", the C3 is reported as invalid and the "A" is read normally.
      invalido(out, s[i++]);
      continue;
    }
    valido(out, cp);
    i += n;
  }
  return out;
}

// Applies a code point to code point function to the text.
template <typename F>
std::string MapearCaracteres(std::string_view s, F f) {
  return TraduzirUTF8(
      s, [&](std::string& out, char32_t cp) { AnexarUTF8(out, f(cp)); },
      [](std::string& out, char c) { out += c; });  // malformed bytes pass through untouched
}

// Counts control characters as blank too, not just the space. The unsigned cast matters: where
// char is signed, bytes from 0x80 up would be negative and accented letters would be trimmed away.
bool EhBranco(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Names are stored without "&" and ";", and their case is significant: "Agrave" and "agrave" are
// different letters.
struct EntidadeNomeada {
  const char* nome;
  char32_t cp;
};
// The five XML entities and the 252 named entities of HTML 4 (its Latin-1, symbol and special
// sets), by code point.
constexpr EntidadeNomeada kEntidades[] = {
    {"apos", 0x27},      {"quot", 0x22},     {"amp", 0x26},       {"lt", 0x3C},
    {"gt", 0x3E},        {"nbsp", 0xA0},     {"iexcl", 0xA1},     {"cent", 0xA2},
    {"pound", 0xA3},     {"curren", 0xA4},   {"yen", 0xA5},       {"brvbar", 0xA6},
    {"sect", 0xA7},      {"uml", 0xA8},      {"copy", 0xA9},      {"ordf", 0xAA},
    {"laquo", 0xAB},     {"not", 0xAC},      {"shy", 0xAD},       {"reg", 0xAE},
    {"macr", 0xAF},      {"deg", 0xB0},      {"plusmn", 0xB1},    {"sup2", 0xB2},
    {"sup3", 0xB3},      {"acute", 0xB4},    {"micro", 0xB5},     {"para", 0xB6},
    {"middot", 0xB7},    {"cedil", 0xB8},    {"sup1", 0xB9},      {"ordm", 0xBA},
    {"raquo", 0xBB},     {"frac14", 0xBC},   {"frac12", 0xBD},    {"frac34", 0xBE},
    {"iquest", 0xBF},    {"Agrave", 0xC0},   {"Aacute", 0xC1},    {"Acirc", 0xC2},
    {"Atilde", 0xC3},    {"Auml", 0xC4},     {"Aring", 0xC5},     {"AElig", 0xC6},
    {"Ccedil", 0xC7},    {"Egrave", 0xC8},   {"Eacute", 0xC9},    {"Ecirc", 0xCA},
    {"Euml", 0xCB},      {"Igrave", 0xCC},   {"Iacute", 0xCD},    {"Icirc", 0xCE},
    {"Iuml", 0xCF},      {"ETH", 0xD0},      {"Ntilde", 0xD1},    {"Ograve", 0xD2},
    {"Oacute", 0xD3},    {"Ocirc", 0xD4},    {"Otilde", 0xD5},    {"Ouml", 0xD6},
    {"times", 0xD7},     {"Oslash", 0xD8},   {"Ugrave", 0xD9},    {"Uacute", 0xDA},
    {"Ucirc", 0xDB},     {"Uuml", 0xDC},     {"Yacute", 0xDD},    {"THORN", 0xDE},
    {"szlig", 0xDF},     {"agrave", 0xE0},   {"aacute", 0xE1},    {"acirc", 0xE2},
    {"atilde", 0xE3},    {"auml", 0xE4},     {"aring", 0xE5},     {"aelig", 0xE6},
    {"ccedil", 0xE7},    {"egrave", 0xE8},   {"eacute", 0xE9},    {"ecirc", 0xEA},
    {"euml", 0xEB},      {"igrave", 0xEC},   {"iacute", 0xED},    {"icirc", 0xEE},
    {"iuml", 0xEF},      {"eth", 0xF0},      {"ntilde", 0xF1},    {"ograve", 0xF2},
    {"oacute", 0xF3},    {"ocirc", 0xF4},    {"otilde", 0xF5},    {"ouml", 0xF6},
    {"divide", 0xF7},    {"oslash", 0xF8},   {"ugrave", 0xF9},    {"uacute", 0xFA},
    {"ucirc", 0xFB},     {"uuml", 0xFC},     {"yacute", 0xFD},    {"thorn", 0xFE},
    {"yuml", 0xFF},      {"OElig", 0x152},   {"oelig", 0x153},    {"Scaron", 0x160},
    {"scaron", 0x161},   {"Yuml", 0x178},    {"fnof", 0x192},     {"circ", 0x2C6},
    {"tilde", 0x2DC},    {"Alpha", 0x391},   {"Beta", 0x392},     {"Gamma", 0x393},
    {"Delta", 0x394},    {"Epsilon", 0x395}, {"Zeta", 0x396},     {"Eta", 0x397},
    {"Theta", 0x398},    {"Iota", 0x399},    {"Kappa", 0x39A},    {"Lambda", 0x39B},
    {"Mu", 0x39C},       {"Nu", 0x39D},      {"Xi", 0x39E},       {"Omicron", 0x39F},
    {"Pi", 0x3A0},       {"Rho", 0x3A1},     {"Sigma", 0x3A3},    {"Tau", 0x3A4},
    {"Upsilon", 0x3A5},  {"Phi", 0x3A6},     {"Chi", 0x3A7},      {"Psi", 0x3A8},
    {"Omega", 0x3A9},    {"alpha", 0x3B1},   {"beta", 0x3B2},     {"gamma", 0x3B3},
    {"delta", 0x3B4},    {"epsilon", 0x3B5}, {"zeta", 0x3B6},     {"eta", 0x3B7},
    {"theta", 0x3B8},    {"iota", 0x3B9},    {"kappa", 0x3BA},    {"lambda", 0x3BB},
    {"mu", 0x3BC},       {"nu", 0x3BD},      {"xi", 0x3BE},       {"omicron", 0x3BF},
    {"pi", 0x3C0},       {"rho", 0x3C1},     {"sigmaf", 0x3C2},   {"sigma", 0x3C3},
    {"tau", 0x3C4},      {"upsilon", 0x3C5}, {"phi", 0x3C6},      {"chi", 0x3C7},
    {"psi", 0x3C8},      {"omega", 0x3C9},   {"thetasym", 0x3D1}, {"upsih", 0x3D2},
    {"piv", 0x3D6},      {"ensp", 0x2002},   {"emsp", 0x2003},    {"thinsp", 0x2009},
    {"zwnj", 0x200C},    {"zwj", 0x200D},    {"lrm", 0x200E},     {"rlm", 0x200F},
    {"ndash", 0x2013},   {"mdash", 0x2014},  {"lsquo", 0x2018},   {"rsquo", 0x2019},
    {"sbquo", 0x201A},   {"ldquo", 0x201C},  {"rdquo", 0x201D},   {"bdquo", 0x201E},
    {"dagger", 0x2020},  {"Dagger", 0x2021}, {"bull", 0x2022},    {"hellip", 0x2026},
    {"permil", 0x2030},  {"prime", 0x2032},  {"Prime", 0x2033},   {"lsaquo", 0x2039},
    {"rsaquo", 0x203A},  {"oline", 0x203E},  {"frasl", 0x2044},   {"euro", 0x20AC},
    {"image", 0x2111},   {"weierp", 0x2118}, {"real", 0x211C},    {"trade", 0x2122},
    {"alefsym", 0x2135}, {"larr", 0x2190},   {"uarr", 0x2191},    {"rarr", 0x2192},
    {"darr", 0x2193},    {"harr", 0x2194},   {"crarr", 0x21B5},   {"lArr", 0x21D0},
    {"uArr", 0x21D1},    {"rArr", 0x21D2},   {"dArr", 0x21D3},    {"hArr", 0x21D4},
    {"forall", 0x2200},  {"part", 0x2202},   {"exist", 0x2203},   {"empty", 0x2205},
    {"nabla", 0x2207},   {"isin", 0x2208},   {"notin", 0x2209},   {"ni", 0x220B},
    {"prod", 0x220F},    {"sum", 0x2211},    {"minus", 0x2212},   {"lowast", 0x2217},
    {"radic", 0x221A},   {"prop", 0x221D},   {"infin", 0x221E},   {"ang", 0x2220},
    {"and", 0x2227},     {"or", 0x2228},     {"cap", 0x2229},     {"cup", 0x222A},
    {"int", 0x222B},     {"there4", 0x2234}, {"sim", 0x223C},     {"cong", 0x2245},
    {"asymp", 0x2248},   {"ne", 0x2260},     {"equiv", 0x2261},   {"le", 0x2264},
    {"ge", 0x2265},      {"sub", 0x2282},    {"sup", 0x2283},     {"nsub", 0x2284},
    {"sube", 0x2286},    {"supe", 0x2287},   {"oplus", 0x2295},   {"otimes", 0x2297},
    {"perp", 0x22A5},    {"sdot", 0x22C5},   {"lceil", 0x2308},   {"rceil", 0x2309},
    {"lfloor", 0x230A},  {"rfloor", 0x230B}, {"lang", 0x2329},    {"rang", 0x232A},
    {"loz", 0x25CA},     {"spades", 0x2660}, {"clubs", 0x2663},   {"hearts", 0x2665},
    {"diams", 0x2666}};

// The character a reference body (the text between "&" and ";") names, or -1.
long long ValorDaReferencia(std::string_view corpo) {
  if (corpo.empty()) return -1;
  if (corpo[0] != '#') {
    for (const auto& e : kEntidades)
      if (corpo == e.nome) return e.cp;
    return -1;
  }
  corpo.remove_prefix(1);
  // "#65" and "#x41" both give 65.
  int base = 10;
  if (!corpo.empty() && (corpo[0] == 'x' || corpo[0] == 'X')) {
    base = 16;
    corpo.remove_prefix(1);
  }
  // Eight digits at most, leading zeros included. Eight hexadecimal digits fit in 32 bits, so the
  // cast to char32_t below loses nothing.
  if (corpo.empty() || corpo.size() > 8) return -1;
  unsigned long long v = 0;
  auto [p, ec] = std::from_chars(corpo.data(), corpo.data() + corpo.size(), v, base);
  // from_chars stops at the first character that is no digit, so the end must be checked as well;
  // otherwise "#65z" would pass as 65.
  if (ec != std::errc() || p != corpo.data() + corpo.size()) return -1;
  if (v == 0 || !CodigoValido(static_cast<char32_t>(v)) || v > 0x10FFFF) return -1;
  return static_cast<long long>(v);
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of a Base64 symbol, the inverse of kBase64, or -1 for a byte outside the
// alphabet.
int ValorBase64(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// bit 0: in the alphabet; bit 1: the padding
struct TAlfabetoBase64 {
  unsigned char v[256] = {};
  // Filled at compile time. Using bits instead of plain flags lets the caller choose with a mask
  // whether "=" is accepted.
  constexpr TAlfabetoBase64() {
    for (int c = 0; c < 256; ++c)
      v[c] = ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '+' || c == '/')
                 ? 1
             : c == '=' ? 2
                        : 0;
  }
};
constexpr TAlfabetoBase64 kAlfabetoBase64;

[[noreturn]] void Base64Invalido() { throw EZUZaException("Conteúdo Base64 inválido"); }

// "." and "," both count; all but the last are dropped. Returns "[-]int[.frac]" or empty.
std::string NormalizarNumero(std::string_view text) {
  std::string t = Trim(text);
  std::string_view s = t;
  std::string sinal;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    if (s[0] == '-') sinal = "-";
    s.remove_prefix(1);
  }
  // The position of the last separator decides where the fraction starts, so it has to be known
  // before the digits are distributed in the second loop.
  std::size_t ultimo = std::string_view::npos;
  bool digito = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '.' || c == ',') {
      ultimo = i;
    } else if (c >= '0' && c <= '9') {
      digito = true;
    } else {
      return {};
    }
  }
  // Input such as "-" or "," has no digit and is not a number.
  if (!digito) return {};
  std::string inteiro, fracao;
  // "1.234,56" has its last separator at index 5 and becomes "1234.56". A lone separator is taken
  // as the decimal one, so "1.234" stays 1.234 and is not read as a thousand.
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '.' || c == ',') continue;
    (ultimo != std::string_view::npos && i > ultimo ? fracao : inteiro) += c;
  }
  // ",5" becomes "0.5".
  if (inteiro.empty()) inteiro = "0";
  // A separator with nothing after it is dropped: "5," becomes "5".
  return sinal + inteiro + (fracao.empty() ? "" : "." + fracao);
}

}  // namespace

// Reads the character that starts at byte i, which must lie inside the text, and returns its
// length in bytes, or 0 if no well-formed character starts there. With 0 the value left in cp has
// no meaning.
std::size_t LerUTF8(std::string_view s, std::size_t i, char32_t& cp) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  std::size_t n;
  // Limits for the second byte only. They are narrowed after some first bytes to refuse overlong
  // forms (E0, F0), surrogates (ED) and values above 10FFFF (F4).
  unsigned char lo = 0x80, hi = 0xBF;
  // C0 and C1 are left out because they could only begin overlong forms of ASCII.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    // A continuation byte on its own, or a byte that UTF-8 does not use.
    return 0;
  }
  // The text ends in the middle of the character.
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    unsigned char t = b(i + k);
    if (k == 1 ? (t < lo || t > hi) : (t < 0x80 || t > 0xBF)) return 0;
    // Each further byte adds six bits: C3 A7 starts with 3 and becomes 3 * 64 + 0x27 = 0xE7, the
    // letter "ç".
    cp = (cp << 6) | (t & 0x3F);
  }
  return n;
}

// Appends the one to four bytes of a character; U+20AC becomes E2 82 AC. The value is not checked
// here, so a caller must pass a valid code point, as read by LerUTF8 or accepted by CodigoValido.
void AnexarUTF8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// --- Encodings ---------------------------------------------------------------------------------

bool UTF8Valido(std::string_view bytes) {
  // Stops at the first malformed sequence. An empty text is valid.
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t cp;
    std::size_t n = LerUTF8(bytes, i, cp);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string Win1252ParaUTF8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    // Outside 80 to 9F the byte value is the code point itself. Since the table fills that gap,
    // every byte has a translation and the conversion cannot fail.
    AnexarUTF8(out, c >= 0x80 && c <= 0x9F ? kWin1252Alto[c - 0x80] : c);
  }
  return out;
}

std::string UTF8ParaWin1252(std::string_view text) {
  return TraduzirUTF8(
      text,
      [](std::string& out, char32_t cp) {
        // A character without a byte in the target gives one "?", however many bytes it had in
        // UTF-8; in malformed input each bad byte gives one.
        int b = CodigoWin1252(cp);
        out += b < 0 ? '?' : static_cast<char>(b);
      },
      [](std::string& out, char) { out += '?'; });
}

std::string TextoParaUTF8(std::string_view bytes) {
  // The choice is made for the text as a whole: one malformed sequence makes all of it be read as
  // Windows-1252. The bytes E7 E3 6F ("ção") are not valid UTF-8 and are converted; text that
  // passes as UTF-8 is kept as it is.
  return UTF8Valido(bytes) ? std::string(bytes) : Win1252ParaUTF8(bytes);
}

std::string CodigoParaUTF8(char32_t cp) {
  std::string out;
  // An invalid code point gives an empty string.
  if (CodigoValido(cp)) AnexarUTF8(out, cp);
  return out;
}

std::size_t TamanhoUTF8(std::string_view text) {
  // most texts are plain ASCII: one character per byte up to the first byte that is not
  std::size_t total = 0;
  while (total < text.size() && static_cast<unsigned char>(text[total]) < 0x80) ++total;
  // From here i counts bytes and total counts characters, both starting after the ASCII part. A
  // malformed byte counts as one character. "Ação" has 6 bytes and gives 4.
  for (std::size_t i = total; i < text.size(); ++total) {
    char32_t cp;
    std::size_t n = LerUTF8(text, i, cp);
    i += n == 0 ? 1 : n;
  }
  return total;
}

// --- Text --------------------------------------------------------------------------------------

std::string RemoverAcentos(std::string_view text) {
  // most fields are printable ASCII, which stays as it is
  auto ficaComoEsta = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    // Backspace, line feed and carriage return are kept, but not the tab, which becomes a blank.
    // This set must stay the same as the one in the loop below, or the shortcut would give a
    // different answer from the full path.
    return (u >= 32 && u <= 126) || u == 8 || u == 10 || u == 13;
  };
  if (std::all_of(text.begin(), text.end(), ficaComoEsta)) return std::string(text);
  return TraduzirUTF8(
      text,
      [](std::string& out, char32_t cp) {
        if ((cp >= 32 && cp <= 126) || cp == 8 || cp == 10 || cp == 13) {
          out += static_cast<char>(cp);
        } else if (cp < 0x80) {
          out += ' ';
        } else {
          // The length may change: "…" becomes three dots and "Œ" becomes "OE".
          out += SemAcento(cp);
        }
      },
      [](std::string& out, char) { out += ' '; });
}

// The result is still UTF-8, but holds only characters that exist in Latin-1. "É" is kept, "Œ"
// becomes "OE" and the euro sign becomes a blank.
std::string SoLatin1(std::string_view text) {
  return TraduzirUTF8(
      text,
      [](std::string& out, char32_t cp) {
        if ((cp >= 32 && cp <= 126) || cp == 8 || cp == 10 || cp == 13) {
          out += static_cast<char>(cp);
        } else if (cp >= 0xA0 && cp <= 0xFF) {
          // The two-byte UTF-8 form; for A0 to FF the first byte is C2 or C3.
          out += static_cast<char>(0xC0 | (cp >> 6));
          out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0xA0) {
          out += ' ';
        } else {
          out += SemAcento(cp);
        }
      },
      [](std::string& out, char) { out += ' '; });
}

// Works on bytes without harm to the meaning, because no byte of a multi-byte UTF-8 character
// looks like an ASCII digit.
std::string SomenteNumeros(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

// True only for one or more ASCII digits: signs, blanks and separators are refused, and the length
// is not limited.
bool EhNumerico(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The width counts characters, not bytes, so accented text lines up. Text that already reaches the
// width is returned whole and is not cut; "7" to width 3 with "0" gives "007".
std::string PreencherEsquerda(std::string_view text, int largura, char car) {
  std::size_t n = TamanhoUTF8(text);
  // A negative width has to be caught before the cast, which would turn it into a huge number.
  if (largura <= 0 || n >= static_cast<std::size_t>(largura)) return std::string(text);
  return std::string(static_cast<std::size_t>(largura) - n, car) + std::string(text);
}

std::string PreencherDireita(std::string_view text, int largura, char car) {
  std::size_t n = TamanhoUTF8(text);
  if (largura <= 0 || n >= static_cast<std::size_t>(largura)) return std::string(text);
  return std::string(text) + std::string(static_cast<std::size_t>(largura) - n, car);
}

std::string SubstituirTexto(std::string_view text, std::string_view de, std::string_view para) {
  // An empty search text is found at every position without moving forward, so the loop would not
  // end.
  if (de.empty()) return std::string(text);
  std::string out;
  std::size_t i = 0;
  // The search resumes after the match in the source, so inserted text is not searched again:
  // replacing "aa" by "b" in "aaa" gives "ba".
  for (std::size_t p; (p = text.find(de, i)) != std::string_view::npos; i = p + de.size()) {
    out.append(text.substr(i, p - i));
    out.append(para);
  }
  out.append(text.substr(i));
  return out;
}

std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

std::string TrimLeft(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && EhBranco(text[i])) ++i;
  return std::string(text.substr(i));
}

// Going back byte by byte cannot damage a character, as the bytes of multi-byte characters are all
// 0x80 or more and do not count as blank.
std::string TrimRight(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && EhBranco(text[n - 1])) --n;
  return std::string(text.substr(0, n));
}

// Takes the first `inicio` and the first `fim` after it, so both marks may be the same text. A
// missing mark gives an empty string, just like marks with nothing between them.
std::string TextoEntre(std::string_view text, std::string_view inicio, std::string_view fim) {
  std::size_t a = text.find(inicio);
  if (a == std::string_view::npos) return {};
  a += inicio.size();
  std::size_t b = text.find(fim, a);
  if (b == std::string_view::npos) return {};
  return std::string(text.substr(a, b - a));
}

std::string Maiusculas(std::string_view text) { return MapearCaracteres(text, Maiuscula); }
std::string Minusculas(std::string_view text) { return MapearCaracteres(text, Minuscula); }

int CompararTextoSemCaixa(std::string_view a, std::string_view b) {
  // The order is that of the UTF-8 bytes after upper-casing, so "É" comes after "Z". Only the sign
  // of the result has a meaning.
  return Maiusculas(a).compare(Maiusculas(b));
}

// --- XML text ----------------------------------------------------------------------------------

std::string CodificarEntidadesXML(std::string_view text) {
  // most fields have nothing to escape
  const std::size_t primeiro = text.find_first_of("&<>\"'");
  if (primeiro == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  out.append(text.substr(0, primeiro));
  // Every special character is escaped, even one that already belongs to an entity: "&lt;" becomes
  // "&amp;lt;". Text must therefore be encoded only once.
  for (char c : text.substr(primeiro)) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Decodes in a single pass, so "&amp;lt;" gives "&lt;" and not "<". The HTML names are accepted as
// well as the XML ones; whatever is not recognised stays as written.
std::string DecodificarEntidadesXML(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '&') {
      // The longest name or reference we know is short; a far ";" belongs to something else.
      std::size_t fim = text.find(';', i + 1);
      // A distance of 12 leaves at most 11 characters between "&" and ";".
      if (fim != std::string_view::npos && fim - i <= 12) {
        long long cp = ValorDaReferencia(text.substr(i + 1, fim - i - 1));
        if (cp >= 0) {
          AnexarUTF8(out, static_cast<char32_t>(cp));
          i = fim + 1;
          continue;
        }
      }
    }
    out += text[i++];
  }
  return out;
}

namespace {

// The names that an XML parser knows without a DTD.
bool EntidadeXml(std::string_view nome) {
  return nome == "amp" || nome == "lt" || nome == "gt" || nome == "quot" || nome == "apos";
}

// A character XML 1.0 lets a document hold.
bool CaractereXml(long long cp) {
  // Stricter than CodigoValido: U+0001, for instance, is a Unicode code point but may not appear
  // in an XML 1.0 document.
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
         (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

}  // namespace

namespace {

// The text declares itself (<?xml ... encoding="..."?> at its start) in an encoding other than
// UTF-8: a character decoded into it must be written as a reference, not as UTF-8 bytes.
bool DeclaraOutraCodificacao(std::string_view text) {
  // Skips a UTF-8 byte order mark, then any blanks, before looking for the declaration.
  std::size_t i = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  while (i < text.size() && EhBranco(text[i])) ++i;
  if (text.substr(i, 5) != "<?xml") return false;
  const std::size_t fim = text.find("?>", i);
  // Without the closing "?>" the declaration counts as empty, and the search for "encoding" then
  // fails.
  const std::string declaracao(text.substr(i, fim == std::string_view::npos ? 0 : fim - i));
  const std::size_t e = declaracao.find("encoding");
  if (e == std::string::npos) return false;
  const std::size_t a = declaracao.find_first_of("\"'", e);
  if (a == std::string::npos) return false;
  // The value ends at the same kind of quote that opened it.
  const std::size_t b = declaracao.find(declaracao[a], a + 1);
  if (b == std::string::npos) return false;
  std::string nome = declaracao.substr(a + 1, b - a - 1);
  for (char& c : nome) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // encoding="ISO-8859-1" answers true. A text that declares no encoding answered false above and
  // is treated as UTF-8.
  return nome != "utf-8" && nome != "utf8";
}

}  // namespace

// Prepares loosely written markup for an XML parser: HTML names become characters, references that
// the parser understands are left alone, and every other "&" is escaped. Tags are copied
// untouched.
std::string DecodificarEntidadesHtml(std::string_view text) {
  const bool referencias = DeclaraOutraCodificacao(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out += text[i];
      continue;
    }
    // "&name;" or "&#...;": letters, digits and "#" up to a near ";"
    std::size_t j = i + 1;
    // The scan stops at the first character that cannot belong to a reference, so the "&" in "a &
    // b; c" is not paired with the later ";".
    while (j < text.size() && j - i <= 12 &&
           (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '#'))
      ++j;
    // The last condition refuses "&;", which has no body.
    const bool entidade = j < text.size() && text[j] == ';' && j > i + 1;
    const std::string_view corpo = entidade ? text.substr(i + 1, j - i - 1) : std::string_view();
    const long long cp = entidade ? ValorDaReferencia(corpo) : -1;
    // The test of cp must come first: when no entity was found corpo is empty, and corpo[0] may
    // not be read. "&#1;" is refused here as no XML character and becomes "&amp;#1;", since only
    // the "&" is consumed.
    if (cp < 0 || (corpo[0] == '#' && !CaractereXml(cp))) {
      out += "&amp;";  // an "&" that starts nothing an XML parser reads is text
      continue;
    }
    // "&amp;" is copied as it is, while "&ccedil;" becomes "ç", or "&#231;" when the text declares
    // another encoding.
    if (corpo[0] == '#' || EntidadeXml(corpo))
      out.append(text.substr(i, j - i + 1));  // the parser reads these as they are
    else if (referencias)
      out += "&#" + std::to_string(cp) + ";";
    else
      AnexarUTF8(out, static_cast<char32_t>(cp));
    // Leaves i on the ";", which the loop's own increment then passes.
    i = j;
  }
  return out;
}

// --- Base64 ------------------------------------------------------------------------------------

std::string CodificarBase64(std::string_view bytes) {
  std::string out;
  // The exact size: four symbols for every three bytes begun, so 4 bytes need 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  auto b = [&](std::size_t k) {
    return static_cast<unsigned>(static_cast<unsigned char>(bytes[k]));
  };
  for (; i + 3 <= bytes.size(); i += 3) {
    // Three bytes form 24 bits, cut into four 6-bit indexes: "Man" gives "TWFu".
    unsigned v = (b(i) << 16) | (b(i + 1) << 8) | b(i + 2);
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += kBase64[(v >> 6) & 63];
    out += kBase64[v & 63];
  }
  std::size_t resto = bytes.size() - i;
  if (resto > 0) {
    // The bits that are missing at the end are zero. One leftover byte gives two symbols and "==",
    // two bytes give three symbols and "=".
    unsigned v = b(i) << 16;
    if (resto == 2) v |= b(i + 1) << 8;
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += resto == 2 ? kBase64[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

bool SoAlfabetoBase64(std::string_view text, bool padding) {
  // 3 covers both bits of the table, 1 only the alphabet proper. Just the bytes are checked, not
  // the length or the place of "="; blanks are refused and an empty text is accepted.
  const unsigned char aceitos = padding ? 3 : 1;
  bool todos = true;
  for (const char c : text)
    todos &= (kAlfabetoBase64.v[static_cast<unsigned char>(c)] & aceitos) != 0;
  return todos;
}

// Decodes standard Base64, ignoring blanks and line breaks, and raises EZUZaException on any other
// foreign byte or a wrong ending. Padding may be left out.
std::string DecodificarBase64(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3);
  unsigned acumulado = 0;
  int bits = 0, simbolos = 0, preenchimento = 0;
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (c == '=') {
      ++preenchimento;
      continue;
    }
    if (preenchimento > 0) Base64Invalido();  // data after the padding
    int v = ValorBase64(c);
    if (v < 0) Base64Invalido();
    // Only the lowest `bits` bits are still waiting to be written. Older ones move up and are
    // masked off or fall out of the unsigned value.
    acumulado = (acumulado << 6) | static_cast<unsigned>(v);
    bits += 6;
    ++simbolos;
    // Two symbols bring 12 bits: one byte is written and 4 bits wait for the next symbol.
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acumulado >> bits) & 0xFF);
    }
  }
  int resto = simbolos % 4;
  // A single leftover symbol carries 6 bits, too few for a byte.
  if (resto == 1) Base64Invalido();
  // If "=" is present it must complete a group of four: "TQ" and "TQ==" are both read, "TQ=" is
  // refused.
  if (preenchimento > 0 && (resto == 0 || resto + preenchimento != 4)) Base64Invalido();
  return out;
}

// --- Numbers -----------------------------------------------------------------------------------

std::string FormatarDecimal(const TDecimal& valor, int casas, char separador) {
  // A number of places outside 0 to kMaxScale is brought to the nearest limit and not refused.
  if (casas < 0) casas = 0;
  if (casas > TDecimal::kMaxScale) casas = TDecimal::kMaxScale;
  return valor.Format(casas, separador);
}

// Rounds on the decimal digits of the number, half away from zero, instead of leaving it to
// printf. The digits are split at the decimal point, cut to the wanted places, and a carry is
// added by hand.
std::string FormatarFloat(double valor, int casas, char separador) {
  if (casas < 0) casas = 0;
  if (casas > 20) casas = 20;
  // Infinity minus infinity is NaN, which differs from 0, so the second test catches infinities.
  // Both kinds are written as zero.
  if (!(valor == valor) || valor - valor != 0) valor = 0;  // NaN, infinity
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17e", valor);  // 18 significant digits
  std::string_view s = buf;
  bool negativo = s[0] == '-';
  if (negativo) s.remove_prefix(1);
  std::string digitos;
  std::size_t e = s.find('e');
  for (char c : s.substr(0, e))
    if (c != '.') digitos += c;
  int expoente = std::atoi(std::string(s.substr(e + 1)).c_str());
  // 1234.5 has exponent 3 and so 4 digits before the point. For 0.05 the exponent is -2 and the
  // value -1, which puts one extra zero in front of the fraction.
  int ponto = expoente + 1;  // digits before the decimal point
  std::string inteiro, fracao;
  int n = static_cast<int>(digitos.size());
  if (ponto <= 0) {
    inteiro = "0";
    fracao = std::string(static_cast<std::size_t>(-ponto), '0') + digitos;
  } else if (ponto >= n) {
    // The number has more whole digits than the 18 available, and zeros fill the rest.
    inteiro = digitos + std::string(static_cast<std::size_t>(ponto - n), '0');
  } else {
    inteiro = digitos.substr(0, static_cast<std::size_t>(ponto));
    fracao = digitos.substr(static_cast<std::size_t>(ponto));
  }
  // Looks at the first digit to be dropped, before the cut below removes it. The binary value
  // counts: 2.675 is stored as 2.67499999999999982 and gives 2.67 with two places.
  bool sobe =
      static_cast<int>(fracao.size()) > casas && fracao[static_cast<std::size_t>(casas)] >= '5';
  if (static_cast<int>(fracao.size()) > casas) fracao.resize(static_cast<std::size_t>(casas));
  fracao.append(static_cast<std::size_t>(casas) - fracao.size(), '0');
  std::string todos = inteiro + fracao;
  // Adds one to the last digit and carries over nines. 9.996 with two places is cut to "999",
  // turns into "000" and gets a "1" in front, which reads as 10.00.
  if (sobe) {
    int k = static_cast<int>(todos.size()) - 1;
    for (; k >= 0 && todos[static_cast<std::size_t>(k)] == '9'; --k)
      todos[static_cast<std::size_t>(k)] = '0';
    if (k < 0) {
      todos.insert(todos.begin(), '1');
    } else {
      ++todos[static_cast<std::size_t>(k)];
    }
  }
  // Counted from the end and after the carry, which may have made the text one digit longer.
  std::size_t ni = todos.size() - static_cast<std::size_t>(casas);
  std::string parteInteira = todos.substr(0, ni);
  std::size_t z = parteInteira.find_first_not_of('0');
  parteInteira = z == std::string::npos ? "0" : parteInteira.substr(z);
  std::string out = parteInteira;
  if (casas > 0) out += separador + todos.substr(ni);
  // A negative number that rounds to zero loses its sign: -0.001 with two places gives zero
  // without "-".
  if (negativo && todos.find_first_not_of('0') != std::string::npos) out.insert(out.begin(), '-');
  return out;
}

namespace {
// [-]digits[.digits]: the form the layouts write, which is its own normal form.
bool NumeroSimples(std::string_view s) {
  // Accepts "-12.50". Forms such as "+5", ".5", "5." and "1,5" are refused here and take the
  // slower way through NormalizarNumero.
  std::size_t i = !s.empty() && s[0] == '-' ? 1 : 0;
  const std::size_t inteiro = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  if (i == inteiro) return false;
  if (i == s.size()) return true;
  if (s[i] != '.') return false;
  const std::size_t fracao = ++i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  return i == s.size() && i > fracao;
}
}  // namespace

std::optional<TDecimal> LerDecimal(std::string_view text) {
  // a document's amounts are read by the thousand: the plain form needs no normalising copy
  const std::string_view t = TrimView(text);
  if (NumeroSimples(t)) return TDecimal::Parse(t);
  std::string n = NormalizarNumero(text);
  // Empty here means that the text holds no number.
  if (n.empty()) return std::nullopt;
  return TDecimal::Parse(n);
}

std::optional<int64_t> LerNumeroInteiro(std::string_view text, bool bits64) {
  // The text is not trimmed: a blank anywhere, like any other character that is no digit, gives no
  // value.
  std::size_t p = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
  // 19 digits are the most an int64_t can have. Leading zeros count towards them.
  if (p >= text.size() || text.size() - p > 19) return std::nullopt;
  for (std::size_t k = p; k < text.size(); ++k)
    if (text[k] < '0' || text[k] > '9') return std::nullopt;
  // strtoll sets errno only on failure, so an older value must be cleared first. The length check
  // still lets 19 nines through, and ERANGE then catches them.
  errno = 0;
  // The copy supplies the closing zero that strtoll needs and a string_view does not promise.
  long long v = std::strtoll(std::string(text).c_str(), nullptr, 10);
  if (errno == ERANGE) return std::nullopt;
  // Without bits64 the value must also fit in 32 bits.
  if (!bits64 &&
      (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()))
    return std::nullopt;
  return int64_t{v};
}

// Unreadable text and a real zero give the same answer; use LerDecimal where the difference
// matters.
TDecimal LerDecimalOuZero(std::string_view text) { return LerDecimal(text).value_or(TDecimal()); }

std::optional<double> LerFloat(std::string_view text) {
  std::string n = NormalizarNumero(text);
  if (n.empty()) return std::nullopt;
  double v = 0;
  // from_chars does not depend on the locale and expects "." and no leading "+", which is the form
  // NormalizarNumero delivers. A number too large for a double gives no value.
  auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), v);
  if (ec != std::errc() || p != n.data() + n.size()) return std::nullopt;
  return v;
}
