/*
 * Checks the static helpers of TacUtils one subject at a time: rounding, masks, check digits,
 * document validation, text cleaning, the reversible cipher and the settings file. Five of the
 * tests walk a table of rows, and SCOPED_TRACE adds the row's name to a failure message, so that
 * name tells which case broke. The cipher and table tests depend on nothing but their arguments.
 * The settings test works on real files: it moves the settings folder for the calls that follow,
 * and ends by setting it again and deleting what it wrote.
 */
#include "app/core/acClassUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <chrono>
#include <filesystem>

// The power of ten comes first, the value second. At -2, 2.3449 is 234.49 cents, under the half,
// and stays 2.34, while 2.345 is 234.5 cents and becomes 2.35. Negative values mirror this. A
// positive exponent rounds above the units: 25 at 1 is 2.5 tens and gives 30.
TEST(TacUtils, kvRoundToHalvesAwayFromZeroOnTheExactValue) {
  struct Row {
    const char* name;
    int exp;
    const char* in;
    const char* out;
  };
  const Row rows[] = {
      {"below the half stays", -2, "2.344", "2.34"},
      {"0.49 of a cent is no half (old bias rounded it up)", -2, "2.3449", "2.34"},
      {"exact half goes up", -2, "2.345", "2.35"},
      {"exact half of an even cent goes up too", -2, "2.335", "2.34"},
      {"negative half goes away from zero", -2, "-2.345", "-2.35"},
      {"more places", -4, "1.23456", "1.2346"},
      {"to integers", 0, "2.5", "3"},
      {"to tens", 1, "25", "30"},
      {"already rounded", -2, "10.1", "10.1"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Values enter as decimal text because a binary double cannot hold 2.345 exactly, and the row
    // would then no longer sit on the half.
    EXPECT_EQ(TacUtils::kvRoundTo(r.exp, TDecimal::FromString(r.in)), TDecimal::FromString(r.out));
  }
}

// The mask depends on the length without punctuation: "529.982.247-25" already has 14 characters,
// as many as a bare CNPJ, yet must stay a CPF. Up to 11 digits take the CPF groups and 13 already
// take the CNPJ ones. Short input is not refused: "1234" fills 123, then 4, and the separators of
// the empty groups remain.
TEST(TacUtils, Masks) {
  struct Row {
    const char* name;
    std::string (*f)(const std::string&);
    const char* in;
    const char* out;
  };
  const Row rows[] = {
      {"CPF from 11 digits", TacUtils::MascaraCNPJ, "52998224725", "529.982.247-25"},
      {"CNPJ from 14 digits", TacUtils::MascaraCNPJ, "11222333000181", "11.222.333/0001-81"},
      {"CNPJ already punctuated", TacUtils::MascaraCNPJ, "11.222.333/0001-81",
       "11.222.333/0001-81"},
      {"CPF already punctuated", TacUtils::MascaraCNPJ, "529.982.247-25", "529.982.247-25"},
      {"13 characters are a CNPJ with a short group", TacUtils::MascaraCNPJ, "1122233300018",
       "11.222.333/0001-8"},
      {"short input leaves empty groups", TacUtils::MascaraCNPJ, "1234", "123.4.-"},
      {"CEP without hyphen", TacUtils::MascaraCEP, "01310100", "01310-100"},
      {"CEP with hyphen", TacUtils::MascaraCEP, "01310-100", "01310-100"},
      {"CEP with dots", TacUtils::MascaraCEP, "01.310.100", "01310-100"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.f(r.in), r.out);
  }
  EXPECT_EQ(TacUtils::MascaraCasasDecimais(2), "#,###,##0.00");
  EXPECT_EQ(TacUtils::MascaraCasasDecimais(5), "#,###,##0.00000");
  // A number of places with no mask answers an empty text instead of raising.
  EXPECT_EQ(TacUtils::MascaraCasasDecimais(6), "");
}

// Weights run from the rightmost digit, starting at 2 and going back to 2 after the highest. The
// digit is 11 minus the remainder, and a result of 10 or 11 becomes 0. For "112223330001" the sum
// is 102, the remainder 3 and the digit 8. With highest weight 4, ten ones weigh 2, 3, 4 three
// times and then 2: sum 29, remainder 7, digit 4.
TEST(TacUtils, CalculaModulo11) {
  struct Row {
    const char* name;
    const char* digits;
    int weight;
    const char* dv;
  };
  const Row rows[] = {
      {"remainder 0 gives 0", "0", 9, "0"},
      {"single digit", "1", 9, "9"},
      {"remainder 1 gives 0", "6", 9, "0"},
      {"remainder 10 gives 1", "5", 9, "1"},
      {"first CNPJ check digit", "112223330001", 9, "8"},
      {"second CNPJ check digit", "1122233300018", 9, "1"},
      {"weights restart after the highest", "1111111111", 4, "4"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(TacUtils::CalculaModulo11(r.digits, r.weight), r.dv);
  }
  // A character that is no digit raises, and the message quotes just that character, not the whole
  // text.
  try {
    TacUtils::CalculaModulo11("12a", 9);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(std::string(e.what()), "'a' não é um valor inteiro válido.");
  }
}

// The state matters to the IE rows: the same number passes as SP and fails as MG. "111.111.111-11"
// satisfies the check digit arithmetic, so repeated digits need a refusal of their own. An empty
// number counts as valid, also when it is empty only after its punctuation is dropped, so a caller
// that requires a document must test for that itself.
TEST(TacUtils, ValidaDocumento) {
  struct Row {
    const char* name;
    const char* number;
    const char* uf;
    TDocumento kind;
    bool ok;
  };
  const Row rows[] = {
      {"valid CNPJ with punctuation", "11.222.333/0001-81", "", TDocumento::dcCNPJ, true},
      {"wrong CNPJ check digit", "11.222.333/0001-82", "", TDocumento::dcCNPJ, false},
      {"valid CPF", "529.982.247-25", "", TDocumento::dcCPF, true},
      {"repeated digits are no CPF", "111.111.111-11", "", TDocumento::dcCPF, false},
      {"valid IE of SP", "110.042.490.114", "SP", TDocumento::dcIE, true},
      {"IE of SP checked as MG", "110.042.490.114", "MG", TDocumento::dcIE, false},
      {"empty number is valid", "", "SP", TDocumento::dcCNPJ, true},
      {"only punctuation is empty", "../-", "", TDocumento::dcCPF, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(TacUtils::ValidaDocumento(r.number, r.uf, r.kind), r.ok);
  }
}

// RemoveAcento also turns "&" into "e" and leaves "ñ" alone, so its result is not pure ASCII.
TEST(TacUtils, TextCleaning) {
  EXPECT_EQ(TacUtils::RemoveAcento("Ação & Companhia Ünica çÇ ñ"), "Acao e Companhia Unica cC ñ");
  EXPECT_EQ(TacUtils::RemoveCarecter("11.222.333/0001-81", "./-"), "11222333000181");
  EXPECT_EQ(TacUtils::RemoveCarecter("abc", ""), "abc");
  struct Row {
    const char* name;
    const char* text;
    int size;
    bool right;
    const char* pad;
    const char* out;
  };
  // Cleaning comes before sizing. The euro sign is three bytes in UTF-8 but must become one blank,
  // otherwise "A B" would not fit in 3. Padding on the left also decides which end is cut:
  // "CORACAO" at 4 keeps its last letters, "ACAO".
  const Row rows[] = {
      {"accents removed, blanks trimmed, padded on the right", "  ação  ", 6, true, "0", "ACAO00"},
      {"pad on the left keeps the last characters", "coração", 4, false, "0", "ACAO"},
      {"a pad that is no letter or digit becomes a blank", "x", 3, true, "*", "X  "},
      {"characters outside the list become blanks", "a€b", 3, true, " ", "A B"},
      {"allowed punctuation stays", "a-b/c", 5, true, " ", "A-B/C"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(TacUtils::FormataTexto(r.text, r.size, r.right, r.pad), r.out);
  }
  EXPECT_EQ(TacUtils::acertaTamanho("ab", 4, true), "ab  ");
  EXPECT_EQ(TacUtils::acertaTamanho("ab", 4, false), "  ab");
  // Unlike FormataTexto, acertaTamanho only pads; a longer text comes back whole.
  EXPECT_EQ(TacUtils::acertaTamanho("abcdef", 4, true), "abcdef");
  EXPECT_EQ(TacUtils::geraHex(10), "0A");
  EXPECT_EQ(TacUtils::geraHex(255), "FF");
}

TEST(TacUtils, CipherRoundTripsAndRefusesBadTexts) {
  const std::string plain = "Senha'123 çé";
  std::string a = TacUtils::CriptDecript("E", plain, "17");
  std::string b = TacUtils::CriptDecript("E", plain, "17");
  // The text has 12 characters but 14 bytes in UTF-8, so this length shows that the cipher works
  // per character: one hex pair for the offset, then one pair for each character.
  EXPECT_EQ(a.size(), 2 + 2 * 12u);
  EXPECT_EQ(TacUtils::CriptDecript("D", a, "17"), plain);
  EXPECT_EQ(TacUtils::CriptDecript("D", b, "17"), plain);
  // A wrong key is not detected, it merely gives another text; callers cannot take a result
  // without an exception as proof of the right key.
  EXPECT_NE(TacUtils::CriptDecript("D", a, "18"), plain);
  EXPECT_EQ(TacUtils::CriptDecript("e", plain, "17"), "");
  EXPECT_THROW(TacUtils::CriptDecript("D", "", "17"), EConvertError);
  // the empty text enciphers to its offset alone and comes back empty
  const std::string vazio = TacUtils::CriptDecript("E", "", "17");
  EXPECT_EQ(vazio.size(), 2u);
  EXPECT_EQ(TacUtils::CriptDecript("D", vazio, "17"), "");
  // The three refusals differ: half a hex pair, an offset that is not hex, and a valid offset
  // followed by a pair that is not hex.
  EXPECT_THROW(TacUtils::CriptDecript("D", "A", "17"), EConvertError);
  EXPECT_THROW(TacUtils::CriptDecript("D", "ZZ", "17"), EConvertError);
  EXPECT_THROW(TacUtils::CriptDecript("D", "ABZZ", "17"), EConvertError);
  EXPECT_THROW(TacUtils::CriptDecript("E", plain, ""), EConvertError);
}

TEST(TacUtils, SettingsLiveInAnOwnerOnlyFile) {
  auto dir = std::filesystem::temp_directory_path() / ("tessaly-cfg-" + std::to_string(getpid()));
  // The process id keeps parallel runs apart; this clears what an earlier run with the same id may
  // have left, since the first read expects no value.
  std::filesystem::remove_all(dir);
  TacUtils::SetPastaConfiguracao(dir.string());
  EXPECT_EQ(TacUtils::leKey(TacUtils::kCaminhoBaseDados, "NNN"), "NNN");
  TacUtils::escreveKey(TacUtils::kCaminhoBaseDados, "/dados/Base/TessalyNFe.fdb");
  TacUtils::escreveKey("nomeUsuario", "joão", "OutroPrograma");
  EXPECT_EQ(TacUtils::leKey(TacUtils::kCaminhoBaseDados, "NNN"), "/dados/Base/TessalyNFe.fdb");
  EXPECT_EQ(TacUtils::leKey("nomeUsuario", "", "OutroPrograma"), "joão");
  // The same name under a sub-key is a separate value, so the main application still gets its
  // default.
  EXPECT_EQ(TacUtils::leKey("nomeUsuario", "-"), "-");
  TacUtils::escreveKey("vazio", "");
  EXPECT_EQ(TacUtils::leKey("vazio", "NNN"), "") << "an empty value is not a missing one";
  struct stat st {};
  ASSERT_EQ(::stat(TacUtils::ArquivoConfiguracao().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(TacUtils::ArquivoConfiguracao(), (dir / "Korvalis" / "TessalyNFe.ini").string());
  // the same value again leaves the file as it was (each start writes a few of them)
  const std::string arquivo = TacUtils::ArquivoConfiguracao();
  // Moving the time back an hour makes any rewrite visible, however coarse the file system's clock
  // is.
  const auto antiga = std::filesystem::last_write_time(arquivo) - std::chrono::hours(1);
  std::filesystem::last_write_time(arquivo, antiga);
  ::chmod(arquivo.c_str(), 0644);
  TacUtils::escreveKey("nomeUsuario", "joão", "OutroPrograma");
  TacUtils::escreveKey(TacUtils::kCaminhoBaseDados, "/dados/Base/TessalyNFe.fdb");
  EXPECT_EQ(std::filesystem::last_write_time(arquivo), antiga);
  ASSERT_EQ(::stat(arquivo.c_str(), &st), 0);
  // The mode was loosened to 0644 above, so writing an unchanged value must still bring back 0600.
  // Changing the mode does not touch the modification time, which is why both checks can hold
  // together.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  TacUtils::escreveKey(TacUtils::kCaminhoBaseDados, "/outra/TessalyNFe.fdb");
  EXPECT_NE(std::filesystem::last_write_time(arquivo), antiga);
  EXPECT_EQ(TacUtils::leKey(TacUtils::kCaminhoBaseDados, "NNN"), "/outra/TessalyNFe.fdb");
  TacUtils::SetPastaConfiguracao("");
  std::filesystem::remove_all(dir);
}
