/*
 * Holds the tables and small pure functions behind the fiscal documents: state, country, service
 * and municipality codes, check digits, access-key readers, XML text preparation and number
 * reading. The functions share constant tables but no changing state, so they can be called in any
 * order. Numero and Parte cut fields out of a text by 1-based position, and the key readers rest
 * on them, usually after SomenteNumeros has dropped punctuation. ValidarChaveAcesso joins several
 * of the others: digit, state, month and holder's document.
 */
#include "dfe/xml/pcnAuxiliar.h"

#include <array>
#include <cstdlib>

#include "platform/ZUZaUtil.h"
#include "platform/ZUZaValidador.h"

namespace {

struct Estado {
  const char* sigla;
  int codigo;
};
// In the order of the layouts' state table; 90 and 91 are further codes of "DF".
constexpr std::array<Estado, 27> kEstados = {{
    {"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53},
    {"ES", 32}, {"GO", 52}, {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15},
    {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22}, {"RJ", 33}, {"RN", 24}, {"RS", 43},
    {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17},
}};

// BACEN country codes accepted without the check-digit test.
constexpr std::string_view kPaises =
    "|9946|0132|7560|0175|0230|0370|0400|0418|0434|0477|0531|0590|0639|0647|0655|0698|0728|0736"
    "|0779|0809|9950|0817|0833|0850|0876|0884|2291|0906|0973|0990|0981|1015|1058|1082|1112|0310"
    "|1155|1198|1279|1457|1414|1490|1511|1546|1376|1538|7889|1589|1600|1635|5118|7412|1651|1694"
    "|1732|1775|8885|1830|1872|1902|1937|1961|1988|1953|1996|2003|2321|7838|2356|2402|6874|2445"
    "|2399|2437|2470|2461|2453|2496|2518|7544|2534|2550|2593|8702|2674|2712|1619|2755|2810|2852"
    "|2895|2917|2933|2976|3018|3050|3093|3131|3174|1504|3379|3255|3298|3344|3310|3417|3450|3514"
    "|3557|3573|3611|3654|3727|3697|3751|3794|3832|3867|3913|3999|1508|3964|4030|4111|4200|4235"
    "|4260|4278|4316|4340|4383|4405|4421|4456|4472|4499|4502|4525|4553|4588|4618|4642|4677|3595"
    "|4723|4740|4766|4774|4855|4880|4885|4936|0930|4995|4901|5053|4944|4952|4979|4985|5010|5070"
    "|5088|5177|5215|5258|5282|5312|5355|5380|5428|5487|5568|9970|5665|5738|5754|5780|5800|5452"
    "|5762|5860|5894|5932|5991|6033|6114|6076|9903|6238|6254|6289|6408|6475|6602|6700|6750|6769"
    "|6858|6781|6777|6904|6912|6971|7102|7153|6955|6980|6998|0699|7005|7200|7056|7285|7358|7370"
    "|7315|7447|7480|7501|7595|7600|7641|7676|7706|7722|7765|7803|7919|7820|7951|8001|8109|8052"
    "|8150|8206|8230|8249|8273|8281|8311|8338|8451|8478|5517|8486|8508|8583|8630|8664|8737|8907"
    "|6653|8958|";

// Service-list items, ranges of integers (1.01 as 101).
struct Faixa {
  // Both ends are inclusive; a single item has de equal to ate.
  int de, ate;
};
// The gaps are items that are refused: 714 and 715 fall between {701, 713} and {716, 722}. The
// lookup scans every range, so the order has no effect on the result.
constexpr Faixa kListaServico[] = {
    {101, 108},   {201, 201},   {302, 305},   {401, 423},   {501, 509},   {601, 605},
    {701, 713},   {716, 722},   {801, 802},   {901, 903},   {1001, 1010}, {1101, 1104},
    {1201, 1217}, {1302, 1305}, {1401, 1413}, {1501, 1518}, {1601, 1601}, {1701, 1706},
    {1708, 1724}, {1801, 1801}, {1901, 1901}, {2001, 2003}, {2101, 2101}, {2201, 2201},
    {2301, 2301}, {2401, 2401}, {2501, 2504}, {2601, 2601}, {2701, 2701}, {2801, 2801},
    {2901, 2901}, {3001, 3001}, {3101, 3101}, {3201, 3201}, {3301, 3301}, {3401, 3401},
    {3501, 3501}, {3601, 3601}, {3701, 3701}, {3801, 3801}, {3901, 3901}, {4001, 4001},
};

// Municipality codes that IBGE issued with a check digit that does not hold.
constexpr std::string_view kMunicipiosExcecao =
    "|2201919|2202251|2201988|2611533|3117836|3152131|4305871|5203939|5203962|";

// Held as integers, so leading zeros are gone: 0 stands for 00000000 and 1234567 for 01234567.
// Don't write the zeros in, as C++ would read such a literal as octal.
constexpr std::array<int, 20> kProibidos8 = {0,        11111111, 22222222, 33333333, 44444444,
                                             55555555, 66666666, 77777777, 88888888, 99999999,
                                             12345678, 23456789, 34567890, 45678901, 56789012,
                                             67890123, 78901234, 89012345, 90123456, 1234567};
constexpr std::array<int, 20> kProibidos7 = {
    0,       1111111, 2222222, 3333333, 4444444, 5555555, 6666666, 7777777, 8888888, 9999999,
    1234567, 2345678, 3456789, 4567890, 5678901, 6789012, 7890123, 8901234, 9012345, 123456};

// Digits [pos, pos + n) of a text (1-based), as an integer; 0 when missing or not numeric.
int Numero(std::string_view d, std::size_t pos, std::size_t n) {
  // The test on pos comes first because pos - 1 would wrap round for 0. The whole field must be
  // present, unlike in Parte; the longest one read here has nine digits, which fits an int.
  if (pos < 1 || d.size() < pos - 1 + n) return 0;
  std::string_view parte = d.substr(pos - 1, n);
  if (!EhNumerico(parte)) return 0;
  return std::atoi(std::string(parte).c_str());
}

// A text that ends inside the field gives the shorter piece, and one that ends before it gives an
// empty string.
std::string Parte(std::string_view d, std::size_t pos, std::size_t n) {
  if (pos < 1 || d.size() < pos) return {};
  return std::string(d.substr(pos - 1, n));
}

// Only the blank character is merged, not tabs or line breaks. A run at the start shrinks to one
// blank, which the later trim removes.
std::string ColapsarBrancos(std::string s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

// In UTF-8 every byte of a character beyond ASCII is 0x80 or more, so looking at single bytes is
// enough.
bool SoASCII(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// What Trim removes: control characters and blanks.
bool EhBranco(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool SoBrancos(std::string_view s) {
  for (char c : s)
    if (!EhBranco(c)) return false;
  return true;
}

// The tail is cut first, so the erase at the front has fewer bytes to move. A text of blanks alone
// is already empty by then.
void ApararNoLugar(std::string& t) {
  std::size_t n = t.size();
  while (n > 0 && EhBranco(t[n - 1])) --n;
  t.resize(n);
  std::size_t i = 0;
  while (i < t.size() && EhBranco(t[i])) ++i;
  t.erase(0, i);
}

}  // namespace

// --- States ------------------------------------------------------------------------------------

std::string SiglaDoCodigoUF(int CodigoUF) {
  // These two must be answered before the table, which knows only 53 for "DF". The way back is not
  // symmetric: "DF" gives 53.
  if (CodigoUF == 90 || CodigoUF == 91) return "DF";
  for (const auto& e : kEstados)
    if (e.codigo == CodigoUF) return e.sigla;
  return {};
}

// The match is exact and case-sensitive; 0 means not found, and no state has that code.
int CodigoDaSiglaUF(std::string_view SiglaUF) {
  for (const auto& e : kEstados)
    if (SiglaUF == e.sigla) return e.codigo;
  return 0;
}

bool CodigoUFValido(int CodigoUF) { return !SiglaDoCodigoUF(CodigoUF).empty(); }

// "EX" is accepted here only; CodigoDaSiglaUF still gives 0 for it.
bool UFValida(std::string_view SiglaUF) { return SiglaUF == "EX" || CodigoDaSiglaUF(SiglaUF) != 0; }

// --- XML text ----------------------------------------------------------------------------------

namespace {
// the printable ASCII a simple text takes as it stands (a blank apart)
struct TLivresXML {
  // One entry for each byte value, so any unsigned char is a valid index. Control characters, the
  // blank and bytes from 0x80 up stay false and are judged by TextoXMLSimples.
  bool tem[256] = {};
  constexpr TLivresXML() {
    for (int c = 0x21; c <= 0x7E; ++c)
      tem[c] = c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
  }
};
constexpr TLivresXML kLivresXML;
}  // namespace

bool TextoXMLSimples(std::string_view Texto, bool AcimaDeASCII) {
  // Refusing a blank at either end also guarantees that the look back at p[i - 1] below never
  // happens for the first byte.
  if (Texto.empty() || Texto.front() == ' ' || Texto.back() == ' ') return false;
  const auto* p = reinterpret_cast<const unsigned char*>(Texto.data());
  for (size_t i = 0; i < Texto.size(); ++i) {
    if (kLivresXML.tem[p[i]]) continue;
    // a blank inside, not after another (the first byte is none)
    if (p[i] == ' ' && p[i - 1] != ' ') continue;
    if (AcimaDeASCII && p[i] >= 0x80) continue;
    return false;
  }
  return true;
}

std::string PrepararTextoXML(bool RetirarEspacos, std::string_view Texto, bool RetirarAcentos,
                             bool SubstituirQuebrasLinha, std::string_view QuebraLinha) {
  // Most fields are such: every step below gives them back as they are, so one look at them
  // does.
  if (TextoXMLSimples(Texto)) return std::string(Texto);
  std::string t = RetirarAcentos ? RemoverAcentos(Texto) : std::string(Texto);
  // the layouts' character repertoire: what Windows-1252 lacks becomes "?" (ASCII has it all,
  // and the round trip would give it back unchanged)
  if (!SoASCII(t)) t = Win1252ParaUTF8(UTF8ParaWin1252(t));
  // Entities are encoded before the line breaks are replaced, so QuebraLinha goes in exactly as
  // the caller gives it and is not escaped.
  t = CodificarEntidadesXML(t);
  if (RetirarEspacos) t = ColapsarBrancos(std::move(t));
  // A text made only of blanks and breaks is left to the trim and ends up empty; without this test
  // "\r\n" would become ";".
  if (SubstituirQuebrasLinha && !SoBrancos(t) && t.find_first_of("\r\n") != std::string::npos) {
    // The pair goes first so that it counts as one break: "l1\r\nl2" gives "l1;l2", while
    // replacing "\r" first would give two separators.
    t = SubstituirTexto(SubstituirTexto(t, "\r\n", "\n"), "\r", "\n");
    if (QuebraLinha != "\n") t = SubstituirTexto(t, "\n", QuebraLinha);
  }
  // Trimming comes last, after breaks have become visible text: with ";" as QuebraLinha, "a\r\n"
  // ends as "a;".
  ApararNoLugar(t);
  return t;
}

std::string DecodificarTextoXML(std::string_view Texto) {
  std::size_t inicio = Texto.find("<![CDATA[");
  if (inicio == std::string_view::npos) return Trim(DecodificarEntidadesXML(Texto));
  // a CDATA section is taken literally: only its markers go
  std::string t(Texto);
  // Nine is the length of the opening marker. The search for the closing one then starts where the
  // content now begins, so an earlier "]]>" is not taken for it.
  t.erase(inicio, 9);
  std::size_t fim = t.find("]]>", inicio);
  if (fim != std::string::npos) t.erase(fim, 3);
  return Trim(t);
}

// --- Check digits and codes --------------------------------------------------------------------

bool CalcularDigitoChaveAcesso(int& Digito, std::string_view Chave) {
  // Set before the length test, so the caller gets 0 and not an unset value when the key is too
  // short.
  Digito = 0;
  std::string d = SomenteNumeros(Chave);
  if (d.size() < 43) return false;
  // The weights run 2 to 9 from the rightmost digit and start again, which makes 43 in all, one
  // for each digit before the check digit.
  static constexpr char kPesos[] = "4329876543298765432987654329876543298765432";
  int soma = 0;
  for (std::size_t i = 0; i < 43; ++i) soma += (d[i] - '0') * (kPesos[i] - '0');
  int r = soma % 11;
  // Remainders 0 and 1 would give 11 and 10, which are no single digit, so both become 0. A
  // remainder of 4 gives 7.
  Digito = r < 2 ? 0 : 11 - r;
  // With more than 43 digits the result is false, although Digito has been worked out from the
  // first 43. That is why ValidarChaveAcesso cuts the last digit off before calling.
  return d.size() == 43;
}

bool ValidarChaveAcesso(std::string_view Chave) {
  std::string d = SomenteNumeros(Chave);
  if (d.size() != 44) return false;
  int digito;
  if (!CalcularDigitoChaveAcesso(digito, d.substr(0, 43)) || digito != d[43] - '0') return false;
  if (!CodigoUFValido(Numero(d, 1, 2))) return false;
  if (!ValidarAAMM(d.substr(2, 4))) return false;
  // CNPJCPFDaChave decides from the model, series and emission type which document the key holds;
  // for a full key the length, 11 or 14, tells which.
  std::string doc = CNPJCPFDaChave(d);
  return doc.size() == 11 ? CPFValido(doc) : CNPJValido(doc);
}

// Only the month is checked, so any two digits pass as the year: "2312" is valid and "2313" is
// not.
bool ValidarAAMM(std::string_view AAMM) {
  if (AAMM.size() != 4 || !EhNumerico(AAMM)) return false;
  int mes = Numero(AAMM, 3, 2);
  return mes >= 1 && mes <= 12;
}

// Three results: 1 for a listed code, 0 for one not listed whose check digit holds, -1 for a
// refusal.
int ValidarCodigoPais(int CodigoPais) {
  if (CodigoPais < 0) return -1;
  // Pads to the four places the table uses, so 132 is looked up as "0132".
  std::string c = "0000" + std::to_string(CodigoPais);
  c = c.substr(c.size() - 4);
  if (kPaises.find("|" + c + "|") != std::string_view::npos) return 1;
  // For 1007, which is not listed, the sum is 4, and 11 - 4 = 7 matches the last digit, so the
  // result is 0; 1008 gives -1.
  int s = 4 * (c[0] - '0') + 3 * (c[1] - '0') + 2 * (c[2] - '0');
  int r = s % 11;
  // Remainders 0 and 1 make 11 - r two characters long, which the comparison below can never
  // match; a final "0" is the digit for them.
  if (r < 2 && c[3] == '0') return 0;
  return std::to_string(11 - r) == c.substr(3) ? 0 : -1;
}

bool CodigoListaServicoValido(int Codigo) {
  for (const auto& f : kListaServico)
    if (Codigo >= f.de && Codigo <= f.ate) return true;
  return false;
}

bool CodigoMunicipioValido(int CodigoMunicipio) {
  if (CodigoMunicipio == 9999999) return true;
  std::string c = std::to_string(CodigoMunicipio);
  // The first six digits pick out an exception, and then only the listed seventh digit will do:
  // 2201919 passes, and every other code starting with 220191 fails, even one whose computed digit
  // holds.
  if (kMunicipiosExcecao.find("|" + c.substr(0, 6)) != std::string_view::npos)
    return kMunicipiosExcecao.find("|" + c + "|") != std::string_view::npos;
  if (c.size() != 7 || !EhNumerico(c)) return false;
  if (!CodigoUFValido(Numero(c, 1, 2)) || c.substr(2, 4) == "0000") return false;
  static constexpr int kPesos[] = {1, 2, 1, 2, 1, 2};
  // For 3550308 the products are 3, 10, 5, 0, 3 and 0. The 10 counts as 1 + 0, the sum is 12, and
  // 10 - 2 = 8 is the seventh digit.
  int soma = 0;
  for (int i = 0; i < 6; ++i) {
    int p = (c[static_cast<std::size_t>(i)] - '0') * kPesos[i];
    soma += p >= 10 ? p / 10 + p % 10 : p;
  }
  int s = soma % 10;
  return (s == 0 ? 0 : 10 - s) == c[6] - '0';
}

bool InscricaoSuframaValida(std::string_view Inscricao) {
  std::string d = SomenteNumeros(Inscricao);
  if (d.size() < 9) return false;
  int soma = 0;
  // Weights 9 down to 2 go over the first eight digits. For 100000002 the sum is 9, and 11 - 9 = 2
  // is the ninth digit.
  for (int i = 0; i < 8; ++i) soma += (d[static_cast<std::size_t>(i)] - '0') * (9 - i);
  int dv = 11 - soma % 11;
  if (dv > 9) dv = 0;
  return dv == d[8] - '0';
}

bool ModeloNFReferenciadaValido(int Modelo, double Versao) {
  // The small margin keeps a 4.00 that floating-point arithmetic left slightly low from being
  // taken for an older version, which accepts model 1 only.
  if (Versao < 4.00 - 1e-6) return Modelo == 1;
  return Modelo == 1 || Modelo == 2;
}

// The validators return a message, and an empty one means the value passed; the wrappers below
// turn that into a bool in the same way.
bool CPFValido(std::string_view CPF) { return ValidarCPF(CPF).empty(); }
bool CNPJValido(std::string_view CNPJ) { return ValidarCNPJ(CNPJ).empty(); }

bool CNPJCPFValido(std::string_view Documento) {
  // Digits are counted without punctuation, so a formatted CPF of 14 characters is still checked
  // as a CPF.
  return SomenteNumeros(Documento).size() > 11 ? CNPJValido(Documento) : CPFValido(Documento);
}

bool InscricaoEstadualValida(std::string_view IE, std::string_view SiglaUF) {
  return ValidarIE(IE, SiglaUF).empty();
}

bool GTINValido(std::string_view GTIN) { return ValidarGTIN(GTIN).empty(); }
bool PrefixoGTINValido(std::string_view GTIN) { return ValidarPrefixoGTIN(GTIN).empty(); }

// For a width other than 7 or 8 the only rule is that the code must differ from the document
// number.
bool CodigoNumericoPermitido(int CodigoNumerico, int NumeroDocumento, int Digitos) {
  if (CodigoNumerico == NumeroDocumento) return false;
  if (Digitos == 8) {
    for (int p : kProibidos8)
      if (CodigoNumerico == p) return false;
  } else if (Digitos == 7) {
    for (int p : kProibidos7)
      if (CodigoNumerico == p) return false;
  }
  return true;
}

// --- Access-key readers ------------------------------------------------------------------------

std::string ModeloDaChave(std::string_view Chave) { return Parte(Chave, 21, 2); }

int CodigoUFDaChave(std::string_view Chave) { return Numero(SomenteNumeros(Chave), 1, 2); }

int SerieDaChave(std::string_view Chave) {
  std::string d = SomenteNumeros(Chave);
  // Model 59 has a nine-digit field at position 23, where the other models have three digits.
  return Parte(d, 21, 2) == "59" ? Numero(d, 23, 9) : Numero(d, 23, 3);
}

int CodigoNumericoDaChave(std::string_view Chave) {
  std::string d = SomenteNumeros(Chave);
  std::string modelo = Parte(d, 21, 2);
  // The field starts at a different place for each model but always ends at position 43, just
  // before the check digit: 37 + 7, 38 + 6 and 36 + 8 all make 44.
  if (modelo == "66") return Numero(d, 37, 7);
  if (modelo == "59") return Numero(d, 38, 6);
  return Numero(d, 36, 8);
}

int TipoEmissaoDaChave(std::string_view Chave) {
  std::string d = SomenteNumeros(Chave);
  // The 0 for model 59 is the same value Numero gives when the key is too short, so a caller can't
  // tell the two apart.
  return Parte(d, 21, 2) == "59" ? 0 : Numero(d, 35, 1);
}

int DigitoDaChave(std::string_view Chave) {
  std::string d = SomenteNumeros(Chave);
  return d.empty() ? 0 : d.back() - '0';
}

std::string CNPJCPFDaChave(std::string_view Chave) {
  std::string d = SomenteNumeros(Chave);
  std::string modelo = Parte(d, 21, 2);
  // Both are views of one 14-digit field at positions 7 to 20: the CPF is its last 11 digits, from
  // position 10.
  std::string cnpj = Parte(d, 7, 14), cpf = Parte(d, 10, 11);
  int serie = Numero(d, 23, 3);
  int tpEmis = Numero(d, 35, 1);
  if (modelo == "55" || modelo == "65") {
    // With emission type 3 the series is not consulted; the digit at position 30 decides, and "2"
    // means a CPF.
    if (tpEmis == 3) return Parte(d, 30, 1) == "2" ? cpf : cnpj;
    return serie >= 910 && serie <= 969 ? cpf : cnpj;
  }
  if (modelo == "57") return tpEmis == 3 ? cpf : cnpj;
  if (modelo == "58") return serie >= 920 && serie <= 969 ? cpf : cnpj;
  return cnpj;
}

// --- Numbers -----------------------------------------------------------------------------------

TDecimal LerDecimalCampo(std::string_view Texto) {
  // A sign, up to 18 digits in all and at most 10 after a point fit a 64-bit mantissa exactly;
  // the general reader gives the same mantissa and places for them.
  std::size_t i = 0;
  const bool negativo = !Texto.empty() && Texto[0] == '-';
  if (negativo || (!Texto.empty() && Texto[0] == '+')) i = 1;
  int64_t mantissa = 0;
  // A casas of -1 means that no point has been seen yet; from the point on it counts the decimal
  // places.
  int digitos = 0, casas = -1;
  for (; i < Texto.size(); ++i) {
    const char c = Texto[i];
    if (c >= '0' && c <= '9') {
      // Leading zeros count too. Each fallback hands over the whole Texto, so what was read so far
      // is simply dropped.
      if (++digitos > 18) return LerDecimalOuZero(Texto);
      mantissa = mantissa * 10 + (c - '0');
      if (casas >= 0) ++casas;
    } else if (c == '.' && casas < 0 && digitos > 0) {
      casas = 0;
    } else {
      return LerDecimalOuZero(Texto);
    }
  }
  // Catches what the loop lets through: no digits at all, a point with nothing after it such as
  // "5.", or too many places.
  if (digitos == 0 || casas == 0 || casas > TDecimal::kMaxScale) return LerDecimalOuZero(Texto);
  // "-12.50" arrives here as mantissa 1250 with 2 places and becomes -1250 at scale 2, so the
  // final zero is kept.
  return TDecimal::FromUnscaled(negativo ? -mantissa : mantissa, casas < 0 ? 0 : casas);
}

// --- Text functions ----------------------------------------------------------------------------

int PosicaoTextoAPartirDe(std::string_view SubTexto, std::string_view Texto, int Inicio) {
  // Positions are 1-based and 0 means not found; an Inicio below 1 searches from the start.
  // Looking for "b" in "abcabc" from 3 gives 5.
  if (SubTexto.empty() || Inicio > static_cast<int>(Texto.size())) return 0;
  std::size_t de = Inicio < 1 ? 0 : static_cast<std::size_t>(Inicio - 1);
  std::size_t p = Texto.find(SubTexto, de);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

bool TextoIniciaComItemDaLista(std::string_view Texto, std::string_view Lista) {
  // "|item" is looked for in "|Texto": the item starts the text or follows a "|" inside it.
  // Compared in place, since every group a generator opens asks this.
  const bool barraNoTexto = Texto.find('|') != std::string_view::npos;
  auto contem = [Texto, barraNoTexto](std::string_view item) {
    // Calling front() needs both views to be non-empty, which the tests below ensure before each
    // call. Comparing one character first makes most mismatches cheap.
    if (Texto.front() == item.front() && Texto.starts_with(item)) return true;
    if (!barraNoTexto) return false;
    for (std::size_t k = Texto.find('|'); k != std::string_view::npos; k = Texto.find('|', k + 1))
      if (Texto.substr(k + 1).starts_with(item)) return true;
    return false;
  };
  if (Texto.empty()) return false;  // "|" alone holds no non-empty item
  std::size_t i = Lista.find('|');
  if (i == std::string_view::npos) return false;
  // An item counts only between two bars, so "|det|prod|" holds two and "|det" none. With that
  // list "detalhe" matches, since an item need only begin the text.
  for (std::size_t j = i + 1; j < Lista.size(); ++j) {
    if (Lista[j] != '|') continue;
    std::string_view item = Lista.substr(i + 1, j - i - 1);
    if (!item.empty() && contem(item)) return true;
    // The bar that closes one item also opens the next.
    i = j;
  }
  return false;
}

bool TextoNumerico(std::string_view Texto) { return EhNumerico(Texto); }

std::string IntParaTextoComZeros(int Numero, int Largura) {
  std::string t = std::to_string(Numero);
  if (Largura < 0) Largura = 0;
  auto n = static_cast<std::size_t>(Largura);
  // A number that is too long keeps its last digits: 12345 at width 3 gives "345", while 7 gives
  // "007".
  if (t.size() > n) return t.substr(t.size() - n);
  return std::string(n - t.size(), '0') + t;
}
