#pragma once
// Text and number helpers of the utility pack that the document layer is written on: UTF-8 and
// Windows-1252 text, accent removal, digits, filling, trimming, XML entities, Base64, and the
// decimal texts of the layouts. Every text is UTF-8 unless a name says Win1252. The functions
// keep no state. Only the Base64 decoder raises (EZUZaException, with the operator's text);
// everything else answers with a neutral value.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Decimal.h"

class EZUZaException : public std::runtime_error {
 public:
  explicit EZUZaException(const std::string& msg) : std::runtime_error(msg) {}
};

// --- Encodings ---------------------------------------------------------------------------------

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF). The empty text is valid.
bool UTF8Valido(std::string_view bytes);
// Windows-1252 bytes to UTF-8. The five bytes the code page leaves undefined (81, 8D, 8F, 90, 9D)
// become the C1 control of the same number, so no byte is lost.
std::string Win1252ParaUTF8(std::string_view bytes);
// UTF-8 to Windows-1252; a character the code page lacks, and each malformed byte, becomes "?".
std::string UTF8ParaWin1252(std::string_view text);
// Bytes of unknown origin to UTF-8: kept when valid UTF-8, otherwise read as Windows-1252.
std::string TextoParaUTF8(std::string_view bytes);
// The UTF-8 encoding of one code point (empty for a surrogate or a value past U+10FFFF).
std::string CodigoParaUTF8(char32_t cp);
// Reads one strict UTF-8 character at s[i] (no overlong form, no surrogate); returns its length,
// or 0 for a malformed or cut sequence.
std::size_t LerUTF8(std::string_view s, std::size_t i, char32_t& cp);
// Appends the UTF-8 bytes of a code point (no check that it is a valid one).
void AnexarUTF8(std::string& out, char32_t cp);
// Number of characters (code points) of a UTF-8 text; a malformed byte counts as one.
std::size_t TamanhoUTF8(std::string_view text);

// --- Text --------------------------------------------------------------------------------------

// Accented letters become their base letters (á → a, Ç → C, Æ → AE, ß → ss, º → o), typographic
// quotes and dashes their ASCII forms; every other character outside printable ASCII, except
// backspace, line feed and carriage return, becomes one blank.
std::string RemoverAcentos(std::string_view text);
// The text within ISO-8859-1 (what the fiscal layouts' free texts take): its letters, accented
// ones included, stay; what lies beyond becomes as RemoverAcentos makes it (typographic quotes
// and dashes their ASCII forms, Œ → OE, any other character one blank).
std::string SoLatin1(std::string_view text);
// Only the digits 0-9 of the text.
std::string SomenteNumeros(std::string_view text);
// True when the text is not empty and holds only the digits 0-9.
bool EhNumerico(std::string_view text);
// Filled with `car` on the left (right) up to `largura` characters; a longer text is returned
// unchanged.
std::string PreencherEsquerda(std::string_view text, int largura, char car = ' ');
std::string PreencherDireita(std::string_view text, int largura, char car = ' ');
// Every occurrence of `de` replaced by `para`, case-sensitively, left to right, without
// rescanning replaced text. An empty `de` changes nothing.
std::string SubstituirTexto(std::string_view text, std::string_view de, std::string_view para);
// Leading and/or trailing control characters and blanks (bytes up to and including the blank)
// removed.
std::string Trim(std::string_view text);
// Trim's rule as a view of the same text, without a copy.
inline std::string_view TrimView(std::string_view text) {
  std::size_t i = 0, n = text.size();
  while (i < n && static_cast<unsigned char>(text[i]) <= ' ') ++i;
  while (n > i && static_cast<unsigned char>(text[n - 1]) <= ' ') --n;
  return text.substr(i, n - i);
}
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
// The text after the first `inicio` and before the next `fim`; empty when either is missing.
std::string TextoEntre(std::string_view text, std::string_view inicio, std::string_view fim);
// Upper and lower case of ASCII and of the Latin letters of Windows-1252 (ç ↔ Ç, ã ↔ Ã, ...);
// other characters are kept.
std::string Maiusculas(std::string_view text);
std::string Minusculas(std::string_view text);
// Comparison that ignores letter case as Maiusculas folds it: <0, 0 or >0.
int CompararTextoSemCaixa(std::string_view a, std::string_view b);
inline bool TextoIgualSemCaixa(std::string_view a, std::string_view b) {
  return CompararTextoSemCaixa(a, b) == 0;
}

// --- XML text ----------------------------------------------------------------------------------

// Escapes the five XML specials: & < > " and the apostrophe (as "&#39;").
std::string CodificarEntidadesXML(std::string_view text);
// Decodes each entity once, left to right ("&amp;lt;" gives "&lt;"): the five XML entities, the
// named entities of HTML 4 ("&ccedil;", "&Otilde;", "&nbsp;", "&euro;", ...) and decimal or
// hexadecimal character references, which give the Unicode character they name. A reference that
// is malformed, unknown or names no character (zero, a surrogate, past U+10FFFF) stays as it is.
std::string DecodificarEntidadesXML(std::string_view text);
// A text made readable by an XML parser without changing what it says, before it is parsed: the
// named entities of HTML 4 that XML does not define ("&ccedil;", "&atilde;", "&nbsp;", ...)
// become their characters; the five XML entities and the character references stay as they are
// (so escaped markup stays text and nothing is decoded twice); an "&" that starts none of these
// becomes "&amp;". A text already readable comes back unchanged. A document that declares an
// encoding other than UTF-8 (ISO-8859-1) gets each such character as a character reference
// ("&#231;"), which its parser reads as that character.
std::string DecodificarEntidadesHtml(std::string_view text);

// --- Base64 (standard alphabet, "=" padding) ---------------------------------------------------

std::string CodificarBase64(std::string_view bytes);
// Every character in the alphabet ("=" counting too where `padding`), one table look-up a
// character: true for an empty text.
bool SoAlfabetoBase64(std::string_view text, bool padding = false);
// Blanks and line breaks are skipped and missing padding is tolerated; any other character
// outside the alphabet, or a stray "=", raises EZUZaException("Conteúdo Base64 inválido").
std::string DecodificarBase64(std::string_view text);

// --- Numbers -----------------------------------------------------------------------------------

// Fixed point with exactly `casas` decimals (0 to 10), ties away from zero, `separador` as the
// decimal separator, no thousands separator ("-3.00", "1234,50").
std::string FormatarDecimal(const TDecimal& valor, int casas, char separador = '.');
// The same for a binary number, judged on its decimal form of 18 significant digits (so 2.675,
// held as 2.67499999999999982, gives "2.67"). Infinity and NaN give "0" with the decimals.
std::string FormatarFloat(double valor, int casas, char separador = '.');
// Reads a decimal in which "." and "," both count as separator and only the last one does
// ("1.234,56" and "1,234.56" are 1234.56). Surrounding blanks and one leading sign are allowed;
// anything else, or no digit at all, gives nullopt.
std::optional<TDecimal> LerDecimal(std::string_view text);
// A whole number written as an optional sign and 1 to 19 digits, nothing else (no blanks), that
// fits 64 bits, or 32 when `bits64` is false; nullopt otherwise.
std::optional<int64_t> LerNumeroInteiro(std::string_view text, bool bits64 = true);
// As LerDecimal, 0 for text that is not a number.
TDecimal LerDecimalOuZero(std::string_view text);
// As LerDecimal, as a binary number with all the digits of the text (for the few values the model
// keeps as floating point).
std::optional<double> LerFloat(std::string_view text);
