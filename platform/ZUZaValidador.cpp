/*
 * Checks Brazilian registration numbers and GTINs, returning an error text that is empty for a
 * valid number. The CPF, CNPJ, IE and SUFRAMA checks first strip punctuation into a plain digit
 * string, then test its length and compare its check digits with weighted sums reduced modulo 9,
 * 10 or 11. State registrations go through a table that maps the state acronym to its rule, with
 * São Paulo's rural form chosen outside the table. GTINs skip the stripping and must be all
 * digits. The digit helpers do no bounds checks, so length tests have to come before them.
 */
#include "platform/ZUZaValidador.h"

#include <array>
#include <initializer_list>

#include "platform/ZUZaUtil.h"

namespace {

// The digits of a document written with punctuation; nullopt-like empty flag for other chars.
bool Digitos(std::string_view text, std::string& out) {
  out.clear();
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      out += c;
    } else if (c != '.' && c != '-' && c != '/' && c != ' ') {
      return false;
    }
  }
  return true;
}

// Meaningful only when `s[i]` is a digit and `i` is within range; neither is checked here.
int D(std::string_view s, std::size_t i) { return s[i] - '0'; }

// Sum of the digits by weights 2, 3, ... `pesoMaximo`, 2, 3, ... taken from the right.
int SomaCiclica(std::string_view d, int pesoMaximo) {
  int soma = 0, peso = 2;
  for (std::size_t i = d.size(); i-- > 0;) {
    soma += D(d, i) * peso;
    peso = peso < pesoMaximo ? peso + 1 : 2;
  }
  return soma;
}

// Weights go left to right from the first digit. `d` needs at least as many digits as there are
// weights; further digits are ignored, so callers can pass the check digits along.
int SomaPesos(std::string_view d, std::initializer_list<int> pesos) {
  int soma = 0;
  std::size_t i = 0;
  for (int p : pesos) soma += D(d, i++) * p;
  return soma;
}

// The usual modulo-11 digit: 0 when the remainder is 0 or 1, else 11 - remainder.
int Mod11(int soma) {
  int r = soma % 11;
  // A remainder of 1 would give 10, which does not fit in one digit, so it shares 0 with remainder
  // 0.
  return r < 2 ? 0 : 11 - r;
}

// Needs a non-empty text because it reads `d[0]`. Such numbers need their own test: eleven ones,
// for instance, satisfy the CPF arithmetic.
bool TodosIguais(std::string_view d) { return d.find_first_not_of(d[0]) == std::string_view::npos; }

bool Prefixo(std::string_view d, std::initializer_list<const char*> prefixos) {
  for (const char* p : prefixos)
    if (d.substr(0, 2) == p) return true;
  return false;
}

// Two check digits, each over everything before it, by cyclic weights.
bool DoisDigitos(std::string_view d, int pesoMaximo) {
  std::size_t n = d.size();
  std::string base(d.substr(0, n - 2));
  int dv1 = Mod11(SomaCiclica(base, pesoMaximo));
  int dv2 = Mod11(SomaCiclica(base + char('0' + dv1), pesoMaximo));
  return D(d, n - 2) == dv1 && D(d, n - 1) == dv2;
}

bool UmDigito(std::string_view d) {
  return D(d, d.size() - 1) == Mod11(SomaCiclica(d.substr(0, d.size() - 1), 9));
}

bool IE_AC(std::string_view d) { return d.size() == 13 && Prefixo(d, {"01"}) && DoisDigitos(d, 9); }
bool IE_DF(std::string_view d) { return d.size() == 13 && Prefixo(d, {"07"}) && DoisDigitos(d, 9); }

bool IE_AL(std::string_view d) {
  if (d.size() != 9 || !Prefixo(d, {"24"})) return false;
  // Multiplying by 10 modulo 11 yields 11 minus the remainder directly. For 24000004 the sum is
  // 58, and 580 % 11 gives 8.
  int dv = SomaCiclica(d.substr(0, 8), 9) * 10 % 11;
  return D(d, 8) == (dv == 10 ? 0 : dv);
}

bool IE_AP(std::string_view d) {
  if (d.size() != 9 || !Prefixo(d, {"03"})) return false;
  long n = std::stol(std::string(d.substr(0, 8)));
  // The number's range decides `p`, added to the sum, and `dd`, the digit used when the
  // subtraction gives 11. For 03019002 the sum 79 plus 9 is 88, remainder 0, so the digit is 1
  // rather than 0.
  int p = 0, dd = 0;
  if (n >= 3000001 && n <= 3017000) {
    p = 5;
  } else if (n >= 3017001 && n <= 3019022) {
    p = 9;
    dd = 1;
  }
  int dv = 11 - (p + SomaCiclica(d.substr(0, 8), 9)) % 11;
  if (dv == 10) dv = 0;
  if (dv == 11) dv = dd;
  return D(d, 8) == dv;
}

bool IE_AM(std::string_view d) {
  if (d.size() != 9) return false;
  int soma = SomaCiclica(d.substr(0, 8), 9);
  // Differs from plain `Mod11` only when the sum is 0: eight zeros give 11, which no digit equals,
  // so an all-zero number fails.
  return D(d, 8) == (soma < 11 ? 11 - soma : Mod11(soma));
}

bool IE_BA(std::string_view d) {
  if (d.size() != 8 && d.size() != 9) return false;
  // the first digit (8 digits) or the second (9) chooses modulo 10 or 11
  char tipo = d[d.size() == 8 ? 0 : 1];
  bool mod10 = tipo != '6' && tipo != '7' && tipo != '9';
  auto digito = [&](int soma) {
    if (!mod10) return Mod11(soma);
    int r = soma % 10;
    return r == 0 ? 0 : 10 - r;
  };
  std::string base(d.substr(0, d.size() - 2));
  // The last digit is computed first, and the one before it then covers the base plus that last
  // digit. For 12345663 the sum 77 gives 3, then 1234563 sums to 104 and gives 6.
  int dv2 = digito(SomaCiclica(base, 9));
  int dv1 = digito(SomaCiclica(base + char('0' + dv2), 9));
  return D(d, d.size() - 2) == dv1 && D(d, d.size() - 1) == dv2;
}

bool IE_Simples(std::string_view d) { return d.size() == 9 && UmDigito(d); }
bool IE_MA(std::string_view d) { return Prefixo(d, {"12"}) && IE_Simples(d); }
bool IE_PA(std::string_view d) { return Prefixo(d, {"15"}) && IE_Simples(d); }
bool IE_MS(std::string_view d) { return Prefixo(d, {"28", "50"}) && IE_Simples(d); }

bool IE_GO(std::string_view d) {
  if (d.size() != 9) return false;
  int uf = D(d, 0) * 10 + D(d, 1);
  if (uf != 10 && uf != 11 && uf != 15 && (uf < 20 || uf > 29)) return false;
  std::string_view base = d.substr(0, 8);
  // This one base accepts either 0 or 1 as its check digit, so it must be handled before the
  // general rule, which gives only 0.
  if (base == "11094402") return d[8] == '0' || d[8] == '1';
  int r = SomaCiclica(base, 9) % 11;
  long n = std::stol(std::string(base));
  // Remainder 1 gives 1 inside the numeric range and 0 outside it: 10103105 sums to 45 and takes
  // 1, while 10200000 sums to 23 and takes 0.
  int dv = r == 0 ? 0 : r == 1 ? (n >= 10103105 && n <= 10119997 ? 1 : 0) : 11 - r;
  return D(d, 8) == dv;
}

bool IE_MT(std::string_view d) {
  if (d.empty() || d.size() > 11) return false;
  std::string v = PreencherEsquerda(d, 11, '0');
  return UmDigito(v);
}

bool IE_MG(std::string_view d) {
  if (d.size() != 13) return false;
  // first digit: a 0 goes in after the municipality code, weights 1 and 2, digits of products
  std::string x = std::string(d.substr(0, 3)) + "0" + std::string(d.substr(3, 8));
  int soma = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    int p = D(x, i) * (i % 2 == 0 ? 1 : 2);
    // Adds the two decimal digits of each product, so 9 * 2 = 18 counts as 9. For 062.307.904/0081
    // the total is 32 and the first digit 8.
    soma += p / 10 + p % 10;
  }
  int dv1 = (10 - soma % 10) % 10;
  // The second digit runs over the number without the inserted 0, followed by the computed first
  // digit.
  int dv2 = Mod11(SomaCiclica(std::string(d.substr(0, 11)) + char('0' + dv1), 11));
  return D(d, 11) == dv1 && D(d, 12) == dv2;
}

bool IE_PR(std::string_view d) { return d.size() == 10 && DoisDigitos(d, 7); }

bool IE_PE(std::string_view d) {
  if (d.size() == 9) return DoisDigitos(d, 9);
  if (d.size() != 14) return false;
  // registrations of the former 14-digit register
  int dv = 11 - SomaPesos(d, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2}) % 11;
  if (dv > 9) dv -= 10;
  return D(d, 13) == dv;
}

bool IE_RJ(std::string_view d) {
  return d.size() == 8 && D(d, 7) == Mod11(SomaCiclica(d.substr(0, 7), 7));
}

bool IE_RN(std::string_view d) {
  if ((d.size() != 9 && d.size() != 10) || !Prefixo(d, {"20"})) return false;
  int dv = SomaCiclica(d.substr(0, d.size() - 1), 10) * 10 % 11;
  return D(d, d.size() - 1) == (dv == 10 ? 0 : dv);
}

bool IE_RS(std::string_view d) { return d.size() == 10 && UmDigito(d); }

bool IE_RO(std::string_view d) {
  int dv;
  if (d.size() == 9) {  // former layout: municipality code, then the company
    // The three municipality digits stay out of the sum. For 101625213 the digits 62521 sum to 74,
    // remainder 8, digit 3.
    dv = 11 - SomaPesos(d.substr(3), {6, 5, 4, 3, 2}) % 11;
  } else if (d.size() == 14) {
    dv = 11 - SomaCiclica(d.substr(0, 13), 9) % 11;
  } else {
    return false;
  }
  if (dv >= 10) dv -= 10;
  return D(d, d.size() - 1) == dv;
}

bool IE_RR(std::string_view d) {
  return d.size() == 9 && Prefixo(d, {"24"}) &&
         D(d, 8) == SomaPesos(d, {1, 2, 3, 4, 5, 6, 7, 8}) % 9;
}

bool IE_SP(std::string_view d, bool rural) {
  if (d.size() != 12) return false;
  // The final `% 10` turns a remainder of 10 into 0: 11004249 sums to 164, remainder 10, so the
  // ninth digit is 0.
  int dv1 = SomaPesos(d, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10;
  if (D(d, 8) != dv1) return false;
  if (rural) return true;  // P + 8 digits, check digit, 3 digits
  return D(d, 11) == SomaPesos(d, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}) % 11 % 10;
}

bool IE_TO(std::string_view d) {
  if (d.size() == 9) return UmDigito(d);
  if (d.size() != 11) return false;
  // former layout: digits 3-4 are the kind of company and stay out of the check
  std::string_view tipo = d.substr(2, 2);
  if (tipo != "01" && tipo != "02" && tipo != "03" && tipo != "99") return false;
  return UmDigito(std::string(d.substr(0, 2)) + std::string(d.substr(4)));
}

struct RegraIE {
  const char* uf;
  // Receives at least one digit and no punctuation; each rule has to check the length itself
  // before indexing.
  bool (*valida)(std::string_view);
};
// These two give `IE_SP` the one-argument shape that the table's function pointer needs.
bool IE_SPNormal(std::string_view d) { return IE_SP(d, false); }
bool IE_SPRural(std::string_view d) { return IE_SP(d, true); }

constexpr std::array<RegraIE, 27> kRegras = {{
    {"AC", IE_AC},      {"AL", IE_AL}, {"AP", IE_AP},      {"AM", IE_AM},      {"BA", IE_BA},
    {"CE", IE_Simples}, {"DF", IE_DF}, {"ES", IE_Simples}, {"GO", IE_GO},      {"MA", IE_MA},
    {"MT", IE_MT},      {"MS", IE_MS}, {"MG", IE_MG},      {"PA", IE_PA},      {"PB", IE_Simples},
    {"PR", IE_PR},      {"PE", IE_PE}, {"PI", IE_Simples}, {"RJ", IE_RJ},      {"RN", IE_RN},
    {"RS", IE_RS},      {"RO", IE_RO}, {"RR", IE_RR},      {"SC", IE_Simples}, {"SP", IE_SPNormal},
    {"SE", IE_Simples}, {"TO", IE_TO},
}};

// GS1 prefixes (first three digits of the GTIN-13 form) of member organisations, ISSN and ISBN.
struct Faixa {
  int de, ate;
};
// Both ends of each range are included, and the gaps are what gets rejected, such as 20 to 29 or
// 140 to 299.
constexpr Faixa kPrefixosGS1[] = {
    {0, 19},    {30, 39},   {60, 139},  {300, 380}, {383, 383}, {385, 385}, {387, 387}, {389, 390},
    {400, 440}, {450, 471}, {474, 489}, {490, 509}, {520, 521}, {528, 531}, {535, 535}, {539, 549},
    {560, 560}, {569, 579}, {590, 590}, {594, 594}, {599, 601}, {603, 609}, {611, 611}, {613, 613},
    {615, 631}, {640, 649}, {680, 681}, {690, 709}, {729, 746}, {750, 750}, {754, 755}, {759, 771},
    {773, 773}, {775, 775}, {777, 780}, {784, 784}, {786, 786}, {789, 790}, {800, 850}, {858, 860},
    {865, 865}, {867, 881}, {883, 885}, {888, 888}, {890, 890}, {893, 894}, {896, 896}, {899, 919},
    {930, 950}, {955, 955}, {958, 958}, {960, 969}, {977, 979},
};

bool PrefixoAtribuido(int p) {
  for (const auto& f : kPrefixosGS1)
    if (p >= f.de && p <= f.ate) return true;
  return false;
}

}  // namespace

std::string ValidarCPF(std::string_view cpf) {
  std::string d;
  if (!Digitos(cpf, d)) return "CPF inválido";
  if (d.empty()) return "CPF não informado";
  if (d.size() != 11) return "CPF deve ter 11 dígitos";
  if (TodosIguais(d)) return "CPF inválido";
  // With a maximum of 11 the weights do not wrap over nine or ten digits. For 529982247 the sum is
  // 295, remainder 9, digit 2. The second sum uses the typed tenth digit, which is harmless
  // because the first comparison already fails if it is wrong.
  int dv1 = Mod11(SomaCiclica(d.substr(0, 9), 11));
  int dv2 = Mod11(SomaCiclica(d.substr(0, 10), 11));
  if (D(d, 9) != dv1 || D(d, 10) != dv2) return "CPF inválido";
  return {};
}

std::string ValidarCNPJ(std::string_view cnpj) {
  std::string d;
  if (!Digitos(cnpj, d)) return "CNPJ inválido";
  if (d.empty()) return "CNPJ não informado";
  if (d.size() != 14) return "CNPJ deve ter 14 dígitos";
  if (TodosIguais(d)) return "CNPJ inválido";
  if (!DoisDigitos(d, 9)) return "CNPJ inválido";
  return {};
}

std::string ValidarIE(std::string_view ie, std::string_view uf) {
  std::string sigla = Maiusculas(Trim(uf));
  const RegraIE* regra = nullptr;
  for (const auto& r : kRegras)
    if (sigla == r.uf) regra = &r;
  // The state is settled first, so even "ISENTO" fails with an unknown acronym.
  if (!regra) return "UF inválida para a Inscrição Estadual: " + std::string(uf);
  std::string texto = Trim(ie);
  if (Maiusculas(texto) == "ISENTO") return {};
  if (texto.empty()) return "Inscrição Estadual não informada";
  // Only São Paulo drops the "P"; for another state the letter stays in the text and `Digitos`
  // refuses it.
  bool rural = sigla == "SP" && (texto[0] == 'P' || texto[0] == 'p');
  std::string d;
  if (!Digitos(rural ? std::string_view(texto).substr(1) : std::string_view(texto), d) || d.empty())
    return "Inscrição Estadual inválida para " + sigla;
  bool ok = rural ? IE_SPRural(d) : regra->valida(d);
  if (!ok) return "Inscrição Estadual inválida para " + sigla;
  return {};
}

std::string ValidarSUFRAMA(std::string_view suframa) {
  std::string d;
  if (!Digitos(suframa, d)) return "Inscrição SUFRAMA inválida";
  if (d.empty()) return "Inscrição SUFRAMA não informada";
  // Must come before the length test, which would otherwise refuse eight digits.
  if (d.size() == 8) d = "0" + d;  // written without its leading zero
  if (d.size() != 9) return "Inscrição SUFRAMA deve ter 9 dígitos";
  if (TodosIguais(d) || D(d, 8) != Mod11(SomaCiclica(d.substr(0, 8), 9)))
    return "Inscrição SUFRAMA inválida";
  return {};
}

std::string ValidarGTIN(std::string_view gtin) {
  std::string t = Trim(gtin);
  if (!EhNumerico(t)) return "GTIN deve conter apenas dígitos";
  if (t.size() != 8 && t.size() != 12 && t.size() != 13 && t.size() != 14)
    return "GTIN deve ter 8, 12, 13 ou 14 dígitos";
  // weights 3 and 1 alternate from the digit left of the check digit
  int soma = 0;
  // `i` starts just left of the check digit, and anchoring the weights there lets one loop serve
  // all four lengths. For 78910003 the sum is 57, so the check digit is 3.
  for (std::size_t i = t.size() - 1, k = 0; i-- > 0; ++k) soma += D(t, i) * (k % 2 == 0 ? 3 : 1);
  if (D(t, t.size() - 1) != (10 - soma % 10) % 10) return "Dígito verificador do GTIN inválido";
  return {};
}

std::string ValidarPrefixoGTIN(std::string_view gtin) {
  std::string t = Trim(gtin);
  if (!EhNumerico(t) || (t.size() != 8 && t.size() != 12 && t.size() != 13 && t.size() != 14))
    return "GTIN deve ter 8, 12, 13 ou 14 dígitos";
  // every GTIN is read in its shortest form: a GTIN-14's indicator digit, and the zeros that pad
  // a GTIN-12 or GTIN-8 to 13 digits, are not part of the prefix
  std::string v = PreencherEsquerda(t, 14, '0').substr(1);
  bool gtin8 = v.substr(0, 5) == "00000";
  std::string prefixo = gtin8 ? v.substr(5, 3) : v.substr(0, 3);
  int p = std::stoi(prefixo);
  // GTIN-8 numbers starting with 0 or 2 are for restricted circulation
  if (gtin8 && (prefixo[0] == '0' || prefixo[0] == '2')) return "Prefixo do GTIN inválido";
  if (!PrefixoAtribuido(p)) return "Prefixo do GTIN inválido";
  return {};
}
