/*
 * Runs the validators over tables of sample numbers and compares the exact error text, with an
 * empty text meaning valid. Rows are tried in a loop under a trace label, and the checks are
 * non-fatal, so one failing row does not hide the others. State registrations use their own row
 * type, because their expected error is built from the acronym. The tests share no state and can
 * run in any order.
 */
#include "platform/ZUZaValidador.h"

#include <gtest/gtest.h>

namespace {

// Shared by the tests whose validators take a single text; `name` serves only as the label shown
// when a row fails.
struct Row {
  const char* name;
  const char* doc;
  std::string erro;  // empty: valid
};

// Each error row stops at a different step. The letter row has eleven characters but fails while
// the digits are extracted, before the length is looked at. Eleven ones give sums of 54 and 65,
// both with remainder 10 and digit 1, so only the equal-digits test rejects them.
TEST(Validador, CPF) {
  const Row rows[] = {
      {"valid digits", "52998224725", ""},
      {"valid with punctuation", "529.982.247-25", ""},
      {"valid with leading zeros", "00000000191", ""},
      {"wrong second digit", "52998224724", "CPF inválido"},
      {"wrong first digit", "52998224715", "CPF inválido"},
      {"all digits equal pass the arithmetic", "11111111111", "CPF inválido"},
      {"short", "5299822472", "CPF deve ter 11 dígitos"},
      {"letters", "5299822472X", "CPF inválido"},
      {"empty", "", "CPF não informado"},
  };
  for (const auto& row : rows) {
    // Attaches the row's name to a failure, since the expectation's line is the same for every
    // row.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ValidarCPF(row.doc), row.erro);
  }
}

// Fourteen zeros sum to 0 and would yield the check digits 00, so that row depends on the
// equal-digits test. The CPF row shows that a wrong length gets its own message rather than the
// general one.
TEST(Validador, CNPJ) {
  const Row rows[] = {
      {"valid digits", "11222333000181", ""},
      {"valid with punctuation", "11.222.333/0001-81", ""},
      {"valid with leading zeros", "00000000000191", ""},
      {"wrong second digit", "11222333000182", "CNPJ inválido"},
      {"wrong first digit", "11222333000171", "CNPJ inválido"},
      {"all zeros", "00000000000000", "CNPJ inválido"},
      {"a CPF is not a CNPJ", "52998224725", "CNPJ deve ter 14 dígitos"},
      {"empty", "", "CNPJ não informado"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ValidarCNPJ(row.doc), row.erro);
  }
}

// Valid rows aim at the branches of each rule, such as the AP ranges, the GO exception, both PE
// and RO layouts and the short MT form. Invalid rows mostly alter one thing: 0200482300194 for AC
// has correct check digits for its base and fails on its prefix alone, and 29040227836 for TO
// fails only on its company kind 04.
TEST(Validador, InscricaoEstadualOfEveryState) {
  struct IE {
    const char* uf;
    const char* ie;
    // Only a verdict is needed, because a rejected row can produce just one message, the one
    // naming its state.
    bool valida;
  };
  const IE rows[] = {
      {"AC", "01.004.823/001-12", true}, {"AC", "0100482300113", false},
      {"AC", "0200482300194", false},    {"AC", "010048230011", false},
      {"AL", "240000048", true},         {"AL", "243123450", true},
      {"AL", "240000049", false},        {"AL", "250000040", false},
      {"AP", "030123459", true},         {"AP", "030175005", true},
      {"AP", "030190021", true},         {"AP", "030200008", true},
      {"AP", "030123458", false},        {"AP", "040123456", false},
      {"AM", "041458710", true},         {"AM", "999999990", true},
      {"AM", "041458711", false},        {"BA", "123456-63", true},
      {"BA", "61234557", true},          {"BA", "1000003-06", true},
      {"BA", "161234500", true},         {"BA", "101234522", true},
      {"BA", "12345664", false},         {"BA", "61234567", false},
      {"BA", "161234522", false},        {"CE", "06000001-5", true},
      {"CE", "069123454", true},         {"CE", "069123455", false},
      {"DF", "07300001001-09", true},    {"DF", "0741349800113", true},
      {"DF", "0730000100108", false},    {"DF", "0830000100172", false},
      {"ES", "082145229", true},         {"ES", "082145228", false},
      {"GO", "10.987.654-7", true},      {"GO", "101031051", true},
      {"GO", "102000000", true},         {"GO", "110944020", true},
      {"GO", "110944021", true},         {"GO", "151234566", true},
      {"GO", "201234564", true},         {"GO", "109876546", false},
      {"GO", "101031050", false},        {"GO", "129876542", false},
      {"MA", "120000385", true},         {"MA", "121043762", true},
      {"MA", "120000384", false},        {"MA", "130000388", false},
      {"MT", "0013000001-9", true},      {"MT", "1300008", true},
      {"MT", "00130000018", false},      {"MT", "1300001", false},
      {"MS", "283115947", true},         {"MS", "501234560", true},
      {"MS", "283115948", false},        {"MS", "293115940", false},
      {"MG", "062.307.904/0081", true},  {"MG", "4320311210213", true},
      {"MG", "0623079040091", false},    {"MG", "0623079040082", false},
      {"PA", "15-999999-5", true},       {"PA", "151584028", true},
      {"PA", "159999994", false},        {"PA", "169999998", false},
      {"PB", "06000001-5", true},        {"PB", "161234569", true},
      {"PB", "161234568", false},        {"PR", "123.45678-50", true},
      {"PR", "9012345663", true},        {"PR", "1234567851", false},
      {"PR", "1234567840", false},       {"PE", "0321418-40", true},
      {"PE", "123456797", true},         {"PE", "18.1.001.0000004-9", true},
      {"PE", "18100100000014", true},    {"PE", "032141841", false},
      {"PE", "032141850", false},        {"PE", "18100100000048", false},
      {"PI", "012345679", true},         {"PI", "193016567", true},
      {"PI", "012345678", false},        {"RJ", "99.999.99-3", true},
      {"RJ", "81012342", true},          {"RJ", "99999994", false},
      {"RN", "20.040.040-1", true},      {"RN", "20.0.040.040-0", true},
      {"RN", "201234564", true},         {"RN", "2012345670", true},
      {"RN", "200400402", false},        {"RN", "210400404", false},
      {"RS", "224/3658792", true},       {"RS", "2243658793", false},
      {"RO", "101.62521-3", true},       {"RO", "0000000062521-3", true},
      {"RO", "101625214", false},        {"RO", "00000000625214", false},
      {"RR", "24006628-1", true},        {"RR", "240082668", true},
      {"RR", "240066282", false},        {"RR", "250066283", false},
      {"SC", "251.040.852", true},       {"SC", "251040853", false},
      {"SP", "110.042.490.114", true},   {"SP", "P-01100424.3/002", true},
      {"SP", "110042491114", false},     {"SP", "110042490115", false},
      {"SP", "P-01100424.4/002", false}, {"SP", "P011004243", false},
      {"SE", "27123456-3", true},        {"SE", "271234564", false},
      {"TO", "29.01.022783-6", true},    {"TO", "29990227836", true},
      {"TO", "290227836", true},         {"TO", "29010227837", false},
      {"TO", "29040227836", false},      {"TO", "290227837", false},
  };
  for (const auto& row : rows) {
    // State and number together identify the row, since a state appears several times.
    SCOPED_TRACE(std::string(row.uf) + " " + row.ie);
    std::string erro = ValidarIE(row.ie, row.uf);
    if (row.valida) {
      EXPECT_EQ(erro, "");
    } else {
      // Works with the acronym as written in the table because the rows are in upper case, the
      // form the validator puts in its message.
      EXPECT_EQ(erro, std::string("Inscrição Estadual inválida para ") + row.uf);
    }
  }
}

// These cases concern the steps around the state rules: the acronym lookup, the exemption word,
// empty input and the rural letter.
TEST(Validador, InscricaoEstadualSpecialCases) {
  EXPECT_EQ(ValidarIE("ISENTO", "SP"), "");
  EXPECT_EQ(ValidarIE(" isento ", "MG"), "") << "exempt in any case";
  EXPECT_EQ(ValidarIE("240000048", "al"), "") << "state acronym in lower case";
  EXPECT_EQ(ValidarIE("", "SP"), "Inscrição Estadual não informada");
  // The number is valid for São Paulo, so the error can come only from the acronym, which is
  // echoed as it was given.
  EXPECT_EQ(ValidarIE("110042490114", "EX"), "UF inválida para a Inscrição Estadual: EX");
  EXPECT_EQ(ValidarIE("110042490114", ""), "UF inválida para a Inscrição Estadual: ");
  // One letter away from the exemption word, it is treated as a number and refused at its first
  // letter.
  EXPECT_EQ(ValidarIE("ISENTA", "SP"), "Inscrição Estadual inválida para SP");
  EXPECT_EQ(ValidarIE("P-01100424.3/002", "RJ"), "Inscrição Estadual inválida para RJ")
      << "the rural P belongs to São Paulo only";
  // It has 12 digits, while the RJ rule takes exactly 8.
  EXPECT_EQ(ValidarIE("110042490114", "RJ"), "Inscrição Estadual inválida para RJ")
      << "another state's registration";
}

// The eight-digit row becomes 012345679 before checking: the first eight digits sum to 112,
// remainder 2, digit 9. Nine zeros would pass that arithmetic and are refused for being all equal.
// A seven-digit number gets no zero added and fails on length.
TEST(Validador, SUFRAMA) {
  const Row rows[] = {
      {"valid", "100636209", ""},
      {"valid with punctuation", "20.018.230-7", ""},
      {"eight digits, the leading zero left out", "12345679", ""},
      {"wrong check digit", "100636208", "Inscrição SUFRAMA inválida"},
      {"all digits equal", "000000000", "Inscrição SUFRAMA inválida"},
      {"short", "1006362", "Inscrição SUFRAMA deve ter 9 dígitos"},
      {"letters", "10063620A", "Inscrição SUFRAMA inválida"},
      {"empty", "", "Inscrição SUFRAMA não informada"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ValidarSUFRAMA(row.doc), row.erro);
  }
}

// The swapped row exchanges a neighbouring 1 and 5. Their weights differ by 2, so the sum moves by
// 8 and the check digit no longer fits; neighbours that differ by 5 would move it by 10 and go
// unnoticed. The letter row has 13 characters, which shows that the digits-only test comes before
// the length test.
TEST(Validador, GTIN) {
  const Row rows[] = {
      {"GTIN-13", "7894900011517", ""},
      {"GTIN-8", "78910003", ""},
      {"GTIN-12", "036000291452", ""},
      {"GTIN-14", "17891000315504", ""},
      {"wrong check digit", "7894900011518", "Dígito verificador do GTIN inválido"},
      {"swapped digits", "7894900015117", "Dígito verificador do GTIN inválido"},
      {"eleven digits", "78949000115", "GTIN deve ter 8, 12, 13 ou 14 dígitos"},
      {"letter", "789490001151A", "GTIN deve conter apenas dígitos"},
      {"SEM GTIN is not a number", "SEM GTIN", "GTIN deve conter apenas dígitos"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ValidarGTIN(row.doc), row.erro);
  }
}

// Covers how the prefix is located as well as the table lookup. The GTIN-12 036000291452 is read
// as 0036000291452, prefix 003, and 212345678909 as prefix 021, which lies in a gap. The prefixes
// 381 and 140 sit just past the end of a range, so they would catch a range that is one too wide.
TEST(Validador, PrefixoGTIN) {
  const Row rows[] = {
      {"brazil", "7894900011517", ""},
      {"isbn", "9780306406157", ""},
      {"bulgaria", "3800123456787", ""},
      {"upc of a GTIN-12", "036000291452", ""},
      {"GTIN-8 of brazil", "78910003", ""},
      {"GTIN-14 skips its indicator", "17891000315504", ""},
      {"GTIN-14 holding a GTIN-8", "10000078910000", ""},
      {"unassigned prefix", "3810123456786", "Prefixo do GTIN inválido"},
      {"in-store prefix 020", "0201234567899", "Prefixo do GTIN inválido"},
      {"GTIN-12 for restricted circulation", "212345678909", "Prefixo do GTIN inválido"},
      {"GTIN-8 starting with 2", "20012342", "Prefixo do GTIN inválido"},
      {"GTIN-8 starting with 0", "01234565", "Prefixo do GTIN inválido"},
      {"unassigned 140", "1401234567892", "Prefixo do GTIN inválido"},
      {"not a GTIN", "78949", "GTIN deve ter 8, 12, 13 ou 14 dígitos"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Check digits play no part in these results, so a failure here points to the prefix reading
    // or to the range table.
    EXPECT_EQ(ValidarPrefixoGTIN(row.doc), row.erro);
  }
}

}  // namespace
