/*
 * Turns model values into the text printed on the documents, and reads two inputs back, a date
 * text and a logo. The document-number and telephone functions first strip the input to its
 * digits, so punctuation already present does no harm, then pad or measure them and cut them into
 * groups. A digit count that fits no printed form comes back as bare digits instead of raising an
 * error. The functions share no state and can be called in any order.
 */
#include "dfe/core/DANFeFormatacao.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ZUZaUtil.h"
#include "platform/report/ReportFormat.h"
#include "platform/report/ReportImage.h"

std::string DANFeCNPJ(std::string_view doc) {
  std::string d = PreencherEsquerda(SomenteNumeros(doc), 14, '0');
  // Longer input is returned as bare digits, since the fixed cuts below would drop its tail.
  // Thirteen digits, 1234567000195, are padded and print as 01.234.567/0001-95.
  if (d.size() > 14) return d;
  return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" +
         d.substr(12, 2);
}

std::string DANFeCPF(std::string_view doc) {
  std::string d = PreencherEsquerda(SomenteNumeros(doc), 11, '0');
  if (d.size() > 11) return d;
  return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9, 2);
}

std::string DANFeCNPJouCPF(std::string_view doc) {
  std::string d = SomenteNumeros(doc);
  if (d.empty()) return {};
  // Counts of 12, 13 or more than 14 also go to DANFeCPF, which returns them without punctuation.
  return d.size() == 14 ? DANFeCNPJ(d) : DANFeCPF(d);
}

std::string DANFeCEP(int cep) {
  std::string d = std::to_string(cep < 0 ? -cep : cep);
  // Up to five digits are taken as the prefix alone, six or more as a full code that lost its
  // leading zeros. So 1310 becomes 01310 and then 01310-000, while 1310100 becomes 01310100 and
  // then 01310-100.
  if (d.size() < 5) d = PreencherEsquerda(d, 5, '0');
  if (d.size() == 5)
    d = PreencherDireita(d, 8, '0');
  else
    d = PreencherEsquerda(d, 8, '0');
  return d.substr(0, 5) + "-" + d.substr(d.size() - 3);
}

std::string DANFeFone(std::string_view fone) {
  std::string d = SomenteNumeros(fone);
  // Leading zeros go first, because the mask is chosen by the count of digits left: 01134567890
  // becomes ten digits and prints as (11)3456-7890. A number of only zeros prints as nothing.
  size_t z = d.find_first_not_of('0');
  d = z == std::string::npos ? std::string() : d.substr(z);
  if (d.empty()) return {};
  const char* mask = nullptr;
  switch (d.size()) {
    case 9:
      mask = "*****-****";
      break;
    case 10:
      mask = "(**)****-****";
      break;
    case 11:
      mask = "(**)*****-****";
      break;
    case 12:
      mask = "+**(**)****-****";
      break;
    case 13:
      mask = "+**(**)*****-****";
      break;
    default:
      if (d.size() <= 8) {
        // Short numbers are filled with spaces to match the eight stars of the mask; the final
        // Trim removes them, so 2345678 prints as 234-5678.
        d = PreencherEsquerda(d, 8, ' ');
        mask = "****-****";
      }
      break;
  }
  if (!mask) return d;
  std::string out;
  size_t k = 0;
  // Each star consumes one digit, so a mask must have exactly as many stars as d has characters.
  for (const char* p = mask; *p; ++p) out += (*p == '*') ? d[k++] : *p;
  return Trim(out);
}

std::string DANFeData(const TDateTime& d) { return FormatarDataHoraMascara(d, "dd/mm/yyyy"); }
std::string DANFeDataHora(const TDateTime& d) {
  return FormatarDataHoraMascara(d, "dd/mm/yyyy hh:nn:ss");
}
std::string DANFeMoeda(const TDecimal& v) {
  // most of an item's amounts are zero
  return v.IsZero() ? std::string("0,00") : FormatarNumeroMascara(v, ",0.00");
}
std::string DANFeMascara(const TDecimal& v, int casas) {
  return FormatarNumeroMascara(v, casas <= 0 ? std::string(",0") : ",0." + std::string(casas, '0'));
}

std::string SubstituirTodos(std::string s, std::string_view de, std::string_view para) {
  if (de.empty()) return s;
  return SubstituirTexto(s, de, para);
}

std::string RemoverAcentosMaiusculas(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    char32_t c = 0;
    size_t n = LerUTF8(s, i, c);
    // Counting an unread byte as one keeps the loop moving, so it ends on malformed text too.
    if (n == 0) n = 1;
    i += n;
    if (c < 128) {
      char a = static_cast<char>(c);
      if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
      // Other ASCII characters are dropped, not replaced: "São João/SP" becomes "SAO JOAOSP".
      if (a == ' ' || a == '\'' || a == '-' || (a >= '0' && a <= '9') || (a >= 'A' && a <= 'Z'))
        out += a;
      continue;
    }
    // A non-ASCII character outside the ranges below, such as Æ, leaves this space in its place.
    char r = ' ';
    if (c == U'Ý' || c == U'ý' || c == U'ÿ')
      r = 'Y';
    else if ((c >= U'À' && c <= U'Å') || (c >= U'à' && c <= U'å'))
      r = 'A';
    else if (c == U'Ç' || c == U'ç')
      r = 'C';
    else if ((c >= U'È' && c <= U'Ë') || (c >= U'è' && c <= U'ë'))
      r = 'E';
    else if ((c >= U'Ì' && c <= U'Ï') || (c >= U'ì' && c <= U'ï'))
      r = 'I';
    else if (c == U'Ñ' || c == U'ñ')
      r = 'N';
    else if ((c >= U'Ò' && c <= U'Ö') || (c >= U'ò' && c <= U'ö'))
      r = 'O';
    else if ((c >= U'Ù' && c <= U'Ü') || (c >= U'ù' && c <= U'ü'))
      r = 'U';
    out += r;
  }
  return out;
}

TDateTime LerDataHoraBR(std::string_view s) {
  int d = 0, m = 0, y = 0, h = 0, n = 0, sec = 0;
  // sscanf needs a terminated string, which a string_view does not promise.
  std::string t(s);
  int lidos = std::sscanf(t.c_str(), "%d/%d/%d %d:%d:%d", &d, &m, &y, &h, &n, &sec);
  // Either the date alone or the full time is accepted; "05/03/2024 10:20" reads five numbers and
  // gives the zero date.
  if (lidos != 3 && lidos != 6) return {};
  if (!TDateTime::IsValidDate(y, m, d) || h < 0 || h > 23 || n < 0 || n > 59 || sec < 0 || sec > 59)
    return {};
  return TDateTime::EncodeDateTime(y, m, d, h, n, sec);
}

std::string BytesDoLogo(const std::string& logo) {
  // The image test comes first so that raw image bytes are not tried as a path.
  if (TReportImage::IsImageData(logo) || !std::filesystem::is_regular_file(logo)) return logo;
  std::ifstream f(logo, std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}
