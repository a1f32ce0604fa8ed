/*
 * Checks the country table and the two lookups built on it. One test walks the rows and takes each
 * code to its letters and back, one compares the letters with the ISO list installed on the
 * machine, and one runs written-out cases, most of them texts and codes that must find nothing.
 * The table is read directly from its internal header, so a wrong row and a wrong lookup can be
 * told apart.
 */
#include "nfse/tables/PaisesISO.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "nfse/tables/internal/TabelasGeradas.h"

namespace nfse_tabelas {
namespace {

TEST(PaisesISO, EveryCountryBothWays) {
  std::set<std::int32_t> codigos;
  std::set<std::string> siglas;
  for (const TPais& p : kPaises) {
    const std::string sigla(p.ISO, 2);
    SCOPED_TRACE(p.CodigoBACEN);
    EXPECT_EQ(CodigoPaisToSiglaISO(p.CodigoBACEN), sigla);
    EXPECT_EQ(SiglaISOToCodigoPais(sigla), p.CodigoBACEN);
    EXPECT_EQ(SiglaISOToCodigoPais(CodigoPaisToSiglaISO(p.CodigoBACEN)), p.CodigoBACEN);
    // The insertion reports false for a value already in the set, so a code or a pair of letters
    // used by two rows fails here.
    EXPECT_TRUE(codigos.insert(p.CodigoBACEN).second);
    EXPECT_TRUE(siglas.insert(sigla).second);
  }
  EXPECT_EQ(codigos.size(), 248u);
  // The set is ordered, so its first and last elements are the smallest and largest codes.
  EXPECT_GE(*codigos.begin(), 132);
  EXPECT_LE(*codigos.rbegin(), 8907);
}

// The ISO column is the whole ISO 3166-1 alpha-2 list of Debian's iso-codes, less AX.
TEST(PaisesISO, IsoColumnIsTheIsoCodesListLessAland) {
  std::ifstream f("/usr/share/iso-codes/json/iso_3166-1.json");
  ASSERT_TRUE(f) << "iso-codes (tools/install-deps.sh) não instalado";
  std::stringstream texto;
  texto << f.rdbuf();
  const std::string json = texto.str();
  std::set<std::string> iso;
  const std::regex alpha2("\"alpha_2\"\\s*:\\s*\"([A-Z]{2})\"");
  for (auto it = std::sregex_iterator(json.begin(), json.end(), alpha2);
       it != std::sregex_iterator(); ++it) {
    // Group 1 holds the two letters without the quotes around them.
    iso.insert((*it)[1]);
  }
  ASSERT_EQ(iso.size(), 249u);
  // The erase returns how many elements it removed, so 1 proves AX was in the list; 249 less 1
  // leaves the 248 of the table.
  ASSERT_EQ(iso.erase("AX"), 1u);
  std::set<std::string> tabela;
  for (const TPais& p : kPaises) tabela.insert(std::string(p.ISO, 2));
  EXPECT_EQ(tabela, iso);
}

TEST(PaisesISO, Cases) {
  struct TCaso {
    const char* nome;
    std::int32_t codigo;
    const char* sigla;
  } codigos[] = {
      {"Brazil", 1058, "BR"},
      {"Bosnia, after Bonaire in the published order", 981, "BA"},
      {"Bonaire", 990, "BQ"},
      {"San Marino", 6971, "SM"},
      {"Sint Maarten", 6980, "SX"},
      {"Fiji", 8702, "FJ"},
      {"Wallis and Futuna", 8753, "WF"},
      {"Curacao", 200, "CW"},
      {"United Kingdom", 6289, "GB"},
      {"Timor-Leste", 7951, "TL"},
      {"first", 132, "AF"},
      {"last", 8907, "ZM"},
      // No fallback code: the writer leaves out what it cannot name.
      {"zero", 0, ""},
      {"negative", -1, ""},
      {"no such code", 1, ""},
      {"Aland is not in the table", 153, ""},
      {"withdrawn Netherlands Antilles", 477, ""},
      {"the old Curacao code", 2003, ""},
  };
  for (const TCaso& c : codigos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(CodigoPaisToSiglaISO(c.codigo), c.sigla);
  }
  struct TCasoSigla {
    const char* nome;
    // A std::string, not a char pointer: the case with a nul inside keeps its length of 2, where a
    // pointer would end at the nul and repeat the one-letter case.
    std::string sigla;
    std::int32_t codigo;
  } siglas[] = {
      {"Brazil", "BR", 1058},
      {"ZZ is no country", "ZZ", -1},
      {"empty", "", -1},
      {"small letters", "br", -1},
      {"leading blank", " BR", -1},
      {"trailing blank", "BR ", -1},
      {"three letters", "BRA", -1},
      {"Aland", "AX", -1},
      {"UK is no ISO code", "UK", -1},
      {"one letter", "B", -1},
      {"a nul inside", std::string("B\0", 2), -1},
  };
  for (const TCasoSigla& c : siglas) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(SiglaISOToCodigoPais(c.sigla), c.codigo);
  }
  // A code that is no country's does not come back as one.
  EXPECT_EQ(SiglaISOToCodigoPais(CodigoPaisToSiglaISO(1)), -1);
}

}  // namespace
}  // namespace nfse_tabelas
