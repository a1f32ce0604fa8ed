/*
 * Tests the conversion between IBGE and TOM codes and the generated tables beneath it.
 * ParesDosDados reads the pairs from the CSV files without using those tables, which gives the
 * tests a second source to compare with. Some tests go through every pair, state and slot; others
 * fix totals and ranges as literal numbers, so that an error shared by data and tables would still
 * show. The last three hold single cases for the edges of each direction and for the texts that
 * must raise.
 */
#include "nfse/tables/MunicipiosTOM.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include "nfse/tables/ENFSeConversaoException.h"
#include "nfse/tables/internal/TabelasGeradas.h"

namespace nfse_tabelas {
namespace {

// The pairs as the reference data give them (data/siafi), read here on a path of their own.
std::map<int, std::string> ParesDosDados() {
  const auto ler = [](const std::string& nome) {
    std::ifstream f(std::string(TESSALY_SOURCE_DIR) + "/data/siafi/" + nome);
    EXPECT_TRUE(f) << nome;
    std::map<int, std::string> pares;
    std::string linha;
    std::getline(f, linha);  // header
    while (std::getline(f, linha)) {
      const std::size_t a = linha.find(','), b = linha.find(',', a + 1);
      // The second field is kept as text, because its leading zeros are part of the TOM code; as a
      // number "0033" would be 33. A row without a second comma works too: `b` is then npos and
      // substr stops at the end of the line.
      pares[std::stoi(linha.substr(0, a))] = linha.substr(a + 1, b - a - 1);
    }
    return pares;
  };
  std::map<int, std::string> pares = ler("municipios_tom.csv");
  EXPECT_EQ(pares.size(), 5571u);
  for (const auto& [ibge, tom] : ler("municipios_tom_ajustes.csv")) {
    // An adjustment with an empty TOM code takes the municipality out; any other adds it or
    // replaces its code. The order matters, as the adjustments act on the 5,571 pairs read first
    // and leave the 5,570 the tests expect.
    if (tom.empty()) {
      pares.erase(ibge);
    } else {
      pares[ibge] = tom;
    }
  }
  return pares;
}

TEST(MunicipiosTOM, EveryPairBothWays) {
  const std::map<int, std::string> pares = ParesDosDados();
  ASSERT_EQ(pares.size(), 5570u);
  std::set<std::string> usados;
  for (const auto& [ibge, tom] : pares) {
    SCOPED_TRACE(ibge);
    ASSERT_EQ(tom.size(), 4u);
    EXPECT_EQ(CodIBGEToCodSIAFI(ibge), tom);
    EXPECT_EQ(CodSIAFIToCodIBGE(tom), std::to_string(ibge));
    usados.insert(tom);
  }
  // Every number without a municipality must give "-1". The slots 0 to 9997 are 9,998, less 5,570
  // used leaves 4,428; two municipalities sharing a TOM code would leave more.
  int livres = 0;
  for (int n = 0; n <= 9997; ++n) {
    char tom[5];
    std::snprintf(tom, sizeof tom, "%04d", n);
    if (usados.count(tom)) continue;
    ++livres;
    EXPECT_EQ(CodSIAFIToCodIBGE(tom), "-1") << tom;
  }
  EXPECT_EQ(livres, 4428);
}

// Checks the slices that the search by state depends on. A wrong bound would send a code to
// another state's rows and lose it.
TEST(MunicipiosTOM, PartsOfTheStates) {
  struct TParte {
    int uf, de, ate, quantidade;
  } partes[] = {
      {11, 1100015, 1101807, 52},  {12, 1200013, 1200807, 22},  {13, 1300029, 1304401, 62},
      {14, 1400027, 1400704, 15},  {15, 1500107, 1508407, 144}, {16, 1600055, 1600808, 16},
      {17, 1700251, 1722107, 139}, {21, 2100055, 2114007, 217}, {22, 2200053, 2211704, 224},
      {23, 2300101, 2314102, 184}, {24, 2400109, 2415008, 167}, {25, 2500106, 2517407, 223},
      {26, 2600054, 2616506, 185}, {27, 2700102, 2709400, 102}, {28, 2800100, 2807600, 75},
      {29, 2900108, 2933604, 417}, {31, 3100104, 3172202, 853}, {32, 3200102, 3205309, 78},
      {33, 3300100, 3306305, 92},  {35, 3500105, 3557303, 645}, {41, 4100103, 4128807, 399},
      {42, 4200051, 4220000, 295}, {43, 4300034, 4323804, 497}, {50, 5000203, 5008404, 79},
      {51, 5100102, 5108956, 141}, {52, 5200050, 5222302, 246}, {53, 5300108, 5300108, 1},
  };
  const std::map<int, std::string> pares = ParesDosDados();
  std::size_t inicio = 0;
  for (std::size_t i = 0; i < std::size(partes); ++i) {
    const TParte& p = partes[i];
    SCOPED_TRACE(p.uf);
    const TParteUF& g = kPartesUF[i];
    EXPECT_EQ(g.CodigoUF, p.uf);
    EXPECT_EQ(g.De, p.de);
    EXPECT_EQ(g.Ate, p.ate);
    EXPECT_EQ(g.Quantidade, p.quantidade);
    // The parts must follow each other without gap or overlap, each starting at the sum of the
    // sizes before it: 0, then 52, then 52 + 22 = 74.
    EXPECT_EQ(g.Inicio, inicio);
    inicio += static_cast<std::size_t>(p.quantidade);
    int n = 0, menor = 9999999, maior = 0;
    for (const auto& [ibge, tom] : pares) {
      // The first two of the seven digits are the state: 3550308 / 100000 = 35.
      if (ibge / 100000 != p.uf) continue;
      ++n;
      menor = std::min(menor, ibge);
      maior = std::max(maior, ibge);
    }
    EXPECT_EQ(n, p.quantidade);
    EXPECT_EQ(menor, p.de);
    EXPECT_EQ(maior, p.ate);
  }
  // Together the parts must cover the whole municipality table, with no rows left over at its end.
  EXPECT_EQ(inicio, kQuantidadeMunicipios);
}

// From Papagaios (Minas Gerais) on: rows, IBGE codes and TOM codes of each state.
TEST(MunicipiosTOM, TomCodesOfTheSouthernStates) {
  struct TFaixa {
    // `de` is the lowest IBGE code counted. It cuts only state 31, where 305 of the 853 rows
    // remain; with 0 a state counts whole.
    int uf, de, linhas, ibgeDe, ibgeAte, tomDe, tomAte;
  } faixas[] = {
      {31, 3146909, 305, 3146909, 3172202, 680, 5443}, {32, 0, 78, 3200102, 3205309, 758, 6011},
      {33, 0, 92, 3300100, 3306305, 770, 6009},        {35, 0, 645, 3500105, 3557303, 790, 7273},
      {41, 0, 399, 4100103, 4128807, 830, 9983},       {42, 0, 295, 4200051, 4220000, 886, 9991},
      {43, 0, 497, 4300034, 4323804, 952, 9829},       {50, 0, 79, 5000203, 5008404, 141, 9997},
      {51, 0, 141, 5100102, 5108956, 89, 9937},        {52, 0, 246, 5200050, 5222302, 31, 9995},
      {53, 0, 1, 5300108, 5300108, 9701, 9701},
  };
  int total = 0;
  for (const TFaixa& f : faixas) {
    SCOPED_TRACE(f.uf);
    int linhas = 0, ibgeDe = 9999999, ibgeAte = 0, tomDe = 9999, tomAte = 0;
    for (const TMunicipioTOM& m : kMunicipios) {
      if (m.IBGE / 100000 != f.uf || m.IBGE < f.de) continue;
      ++linhas;
      ibgeDe = std::min(ibgeDe, m.IBGE);
      ibgeAte = std::max(ibgeAte, m.IBGE);
      tomDe = std::min(tomDe, static_cast<int>(m.TOM));
      tomAte = std::max(tomAte, static_cast<int>(m.TOM));
    }
    EXPECT_EQ(linhas, f.linhas);
    EXPECT_EQ(ibgeDe, f.ibgeDe);
    EXPECT_EQ(ibgeAte, f.ibgeAte);
    EXPECT_EQ(tomDe, f.tomDe);
    EXPECT_EQ(tomAte, f.tomAte);
    total += linhas;
  }
  EXPECT_EQ(total, 2778);
}

// The seventh digit is computed from the first six, with weights 1 and 2 in turn and the digits of
// each product added. For 3550308 that is 3 + (1 + 0) + 5 + 0 + 3 + 0 = 12, and 10 - 2 = 8, its
// last digit. The nine listed codes break the rule and must stay as they are.
TEST(MunicipiosTOM, CheckDigitHoldsForAllButNine) {
  const std::set<int> fora = {2201919, 2201988, 2202251, 2611533, 3117836,
                              3152131, 4305871, 5203939, 5203962};
  int foraDaRegra = 0;
  for (const TMunicipioTOM& m : kMunicipios) {
    const std::string s = std::to_string(m.IBGE);
    int soma = 0;
    for (int i = 0; i < 6; ++i) {
      const int p = (s[i] - '0') * (i % 2 == 0 ? 1 : 2);
      soma += p / 10 + p % 10;
    }
    // The outer remainder turns 10 into 0: the digits of 4220000 add up to 4 + 4 + 2 = 10, and its
    // last digit is 0.
    const bool confere = (10 - soma % 10) % 10 == s[6] - '0';
    EXPECT_EQ(confere, !fora.count(m.IBGE)) << m.IBGE;
    if (!confere) ++foraDaRegra;
  }
  // Needed besides the loop, which would not notice a listed code missing from the table.
  EXPECT_EQ(foraDaRegra, 9);
}

// Covers the first and last rows of parts, where a search goes wrong first, and the codes without
// a municipality. Of those, 1 to 9999 come back as plain text, so 33 gives "33" while municipality
// 1100015 gives "0033"; 0, 10000 and negative numbers give nothing. 1101808 lies just past the
// range that ends at 1101807.
TEST(MunicipiosTOM, IbgeToTomCases) {
  struct TCaso {
    const char* nome;
    std::int32_t ibge;
    const char* tom;
  } casos[] = {
      {"first entry keeps its zeros", 1100015, "0033"},
      {"smallest TOM code", 1100106, "0001"},
      {"largest TOM code", 5003157, "9997"},
      {"Federal District", 5300108, "9701"},
      {"Sao Paulo", 3550308, "7107"},
      {"Rio de Janeiro", 3304557, "6001"},
      {"largest code of its part", 4220000, "1192"},
      {"smallest code of its part", 4300034, "1118"},
      {"Mojui dos Campos", 1504752, "1190"},
      {"Pescaria Brava", 4212650, "1194"},
      {"Pinto Bandeira", 4314548, "1160"},
      {"Paraiso das Aguas", 5006275, "1196"},
      {"Caldazinha", 5204557, "0031"},
      {"Porto Alegre", 4314902, "8801"},
      {"Barrocas", 2903276, "3077"},
      {"check digit off the rule", 2201919, "2287"},
      {"check digit off the rule, Brejo do Piaui", 2201988, "0284"},
      {"check digit off the rule, Canavieira", 2202251, "2247"},
      {"check digit off the rule, Quixaba", 2611533, "2637"},
      {"check digit off the rule, Conego Marinho", 3117836, "0590"},
      {"check digit off the rule, Ponto Chique", 3152131, "0692"},
      {"check digit off the rule, Coronel Barros", 4305871, "6055"},
      {"check digit off the rule, Buriti de Goias", 5203939, "0063"},
      {"check digit off the rule, Buritinopolis", 5203962, "0061"},
      {"small code gives itself", 33, "33"},
      {"one", 1, "1"},
      {"largest small code", 9999, "9999"},
      {"10000 is neither", 10000, ""},
      {"zero", 0, ""},
      {"negative", -1, ""},
      {"smallest integer", INT32_MIN, ""},
      {"address abroad", 9999999, ""},
      {"inside a range, no municipality", 1100016, ""},
      {"between two ranges", 1101808, ""},
      {"left out of the table", 5101837, ""},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(CodIBGEToCodSIAFI(c.ibge), c.tom);
  }
}

// Every spelling of 33 must lead to the same municipality, yet "-33" must not. The two numbers
// past 32 and 64 bits are 2^32 + 33 and 2^64 + 33: a conversion that wrapped around would read
// both as 33 and answer 1100015 instead of "-1". Free slots, slot 0 and numbers past the last slot
// all give "-1" without raising.
TEST(MunicipiosTOM, TomToIbgeCases) {
  struct TCaso {
    const char* nome;
    std::string tom;
    const char* ibge;
  } casos[] = {
      {"four digits", "0033", "1100015"},
      {"no leading zeros", "33", "1100015"},
      {"leading blank", " 33", "1100015"},
      {"plus sign", "+33", "1100015"},
      {"many leading zeros", "0000000000000000000000033", "1100015"},
      {"smallest", "0001", "1100106"},
      {"Federal District", "9701", "5300108"},
      {"largest", "9997", "5003157"},
      {"Balneario Rincao", "1192", "4220000"},
      {"Caldazinha three ways", "031", "5204557"},
      {"Sao Paulo", "7107", "3550308"},
      {"Porto Alegre", "8801", "4314902"},
      {"Papagaios", "4937", "3146909"},
      {"Rio de Janeiro", "6001", "3304557"},
      {"Vitoria", "5705", "3205309"},
      {"Curitiba", "7535", "4106902"},
      {"Florianopolis", "8105", "4205407"},
      {"Campo Grande", "9051", "5002704"},
      {"Cuiaba", "9067", "5103403"},
      {"Goiania", "9373", "5208707"},
      {"keys in the reverse order of the codes", "1194", "4212650"},
      {"check digit off the rule", "0692", "3152131"},
      {"check digit off the rule, Coronel Barros", "6055", "4305871"},
      {"check digit off the rule, Buriti de Goias", "0063", "5203939"},
      {"check digit off the rule, Buritinopolis", "0061", "5203962"},
      {"slot 0", "0", "-1"},
      {"slot 0 in four digits", "0000", "-1"},
      {"empty slot", "0319", "-1"},
      {"free since Barrocas moved", "1110", "-1"},
      {"free since its municipality is out", "1182", "-1"},
      {"empty slot 1106", "1106", "-1"},
      {"empty slot 1198", "1198", "-1"},
      {"past the last slot", "9998", "-1"},
      {"9999", "9999", "-1"},
      {"10000", "10000", "-1"},
      {"minus one", "-1", "-1"},
      {"negative code of a slot", "-33", "-1"},
      {"minus zero", "-0", "-1"},
      {"past 32 bits", "4294967329", "-1"},  // 2^32 + 33: its low bits name no slot here
      {"past 64 bits", "18446744073709551649", "-1"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(CodSIAFIToCodIBGE(c.tom), c.ibge);
  }
}

// Blanks are allowed only in front, so " 33" is read but "33 " and "33\n" raise. A sign needs a
// digit after it, and hexadecimal forms are refused.
TEST(MunicipiosTOM, TextsThatAreNoIntegerAreRefused) {
  for (const std::string texto : {"", " ", "33 ", "abc", "3a", "$21", "0x21", "x21", "+", "-",
                                  "+-33", "3 3", "33\n", "1.5"}) {
    SCOPED_TRACE("[" + texto + "]");
    try {
      CodSIAFIToCodIBGE(texto);
      // Reached only when nothing was raised. It records the failure and lets the loop go on to
      // the other texts.
      ADD_FAILURE() << "aceito";
    } catch (const ENFSeConversaoException& e) {
      // The message must quote the text exactly as given, blanks and line break included.
      EXPECT_EQ(e.what(), "'" + texto + "' não é um valor inteiro válido.");
    }
  }
}

}  // namespace
}  // namespace nfse_tabelas
