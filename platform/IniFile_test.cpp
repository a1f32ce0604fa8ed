/*
 * Checks how INI text is parsed, filtered, read as typed values, changed and written back. Each
 * test builds its own TIniFile, fills it from a string, a list of lines, single writes or a file,
 * and compares what the reads or GetText return. The disk test uses one fixed name in the
 * temporary folder, so it removes that file before and after its work.
 */
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Binary mode keeps the line ends as stored. A file that cannot be opened gives an empty string
// and no error, so the caller's comparison is what fails.
std::string LerTudo(const std::string& nome) {
  std::ifstream in(nome, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(TIniFile, ReadsSectionsAndKeysWithoutRegardToCase) {
  TIniFile ini;
  // One text covers a byte-order mark before a comment, blanks around the equals sign and after
  // the value, a duplicated key, a heading repeated in another case and a line with no equals
  // sign.
  ini.SetText(
      "\xEF\xBB\xBF; comment\r\n[NFe_SP_P]\r\nNfeStatusServico_4.00 = https://a \r\n"
      "usar=X\r\nusar=Y\r\n\r\n[nfe_sp_p]\r\nExtra=1\r\nsolto\r\n");
  EXPECT_EQ(ini.ReadString("NFE_SP_P", "nfestatusservico_4.00", "?"), "https://a");
  EXPECT_EQ(ini.ReadString("NFe_SP_P", "Usar", "?"), "X");   // first of duplicated keys wins
  EXPECT_EQ(ini.ReadString("NFe_SP_P", "Extra", "?"), "1");  // repeated heading merges
  // A line with no equals sign counts as a key whose value is empty: it exists, and reading it
  // gives that empty value and not the default.
  EXPECT_TRUE(ini.ValueExists("NFe_SP_P", "solto"));
  EXPECT_EQ(ini.ReadString("NFe_SP_P", "solto", "?"), "");
  EXPECT_EQ(ini.ReadString("Outra", "X", "padrão"), "padrão");
  EXPECT_EQ(ini.ReadSections(), std::vector<std::string>({"NFe_SP_P"}));
  EXPECT_EQ(ini.ReadSection("nfe_sp_p"),
            std::vector<std::string>({"NfeStatusServico_4.00", "usar", "usar", "Extra", "solto"}));
}

// Only the sections asked for, matched as names are (case, blanks around), a repeated heading
// merged; the others and their keys are not kept. Erasing a section leaves the rest reachable.
TEST(TIniFile, KeepsOnlyTheSectionsAskedFor) {
  const std::vector<std::string> linhas = {
      "\xEF\xBB\xBF[3550308]", "Nome=São Paulo", "[Betha]", "ProRecepcionar=https://b",
      "[ 4106902 ]",           "Nome=Curitiba",  "[betha]", "HomRecepcionar=https://h"};
  TIniFile ini;
  ini.SetStrings(linhas, {"4106902", "BETHA"});
  // The result follows the order and first spelling in the text, not those of the request, which
  // named 4106902 first and wrote BETHA.
  EXPECT_EQ(ini.ReadSections(), std::vector<std::string>({"Betha", "4106902"}));
  EXPECT_EQ(ini.ReadString("4106902", "Nome", "?"), "Curitiba");
  EXPECT_EQ(ini.ReadString("Betha", "HomRecepcionar", "?"), "https://h");
  EXPECT_FALSE(ini.SectionExists("3550308"));

  ini.SetStrings(linhas);
  EXPECT_EQ(ini.ReadString("3550308", "Nome", "?"), "São Paulo");
  // Betha stands between the other two sections, so a lookup left with stale positions would miss
  // 4106902 afterwards.
  ini.EraseSection("BETHA");
  EXPECT_FALSE(ini.SectionExists("Betha"));
  EXPECT_EQ(ini.ReadString("4106902", "Nome", "?"), "Curitiba");
  ini.WriteString("Nova", "K", "v");
  EXPECT_EQ(ini.ReadSections(), std::vector<std::string>({"3550308", "4106902", "Nova"}));
}

TEST(TIniFile, TypedValues) {
  TIniFile ini;
  ini.SetText("[S]\nN=42\nNeg=-7\nLixo=12a\nB1=1\nB0=0\nBt=True\nBf=false\nB5=5\n");
  struct Row {
    const char* name;
    const char* key;
    int64_t expected;
  } ints[] = {{"plain", "N", 42},
              {"negative", "Neg", -7},
              {"stray characters give default", "Lixo", 99},
              {"missing key gives default", "Nada", 99}};
  for (const auto& r : ints) {
    SCOPED_TRACE(r.name);
    // 99 appears nowhere in the text, so a returned default cannot pass for a parsed number; 12a
    // is refused whole and not read as 12.
    EXPECT_EQ(ini.ReadInteger("S", r.key, 99), r.expected);
  }
  // Except for the missing key, the default passed is the opposite of the expected value, so
  // falling back to it would fail the check.
  EXPECT_TRUE(ini.ReadBool("S", "B1", false));
  EXPECT_FALSE(ini.ReadBool("S", "B0", true));
  EXPECT_TRUE(ini.ReadBool("S", "Bt", false));
  EXPECT_FALSE(ini.ReadBool("S", "Bf", true));
  EXPECT_TRUE(ini.ReadBool("S", "B5", false));
  EXPECT_TRUE(ini.ReadBool("S", "Nada", true));
}

TEST(TIniFile, WritesAndRefusesWhatWouldBreakTheFormat) {
  TIniFile ini;
  ini.WriteString("DFe", "UF", "SP");
  ini.WriteInteger("DFe", "Timeout", 5000);
  ini.WriteBool("NFe", "Salvar", true);
  ini.WriteString("dfe", "uf", "BA");  // same key, other case: replaced in place
  EXPECT_EQ(ini.GetText(), "[DFe]\nUF=BA\nTimeout=5000\n\n[NFe]\nSalvar=1\n");

  struct Row {
    const char* name;
    const char* section;
    const char* key;
    const char* value;
    const char* message;
  } bad[] = {
      {"line break in value", "S", "K", "a\nb",
       "Valor com quebra de linha não pode ser gravado em arquivo INI"},
      {"equals sign in key", "S", "K=1", "v", "Nome de chave inválido para arquivo INI: \"K=1\""},
      {"bracket in section", "S]", "K", "v", "Nome de sessão inválido para arquivo INI: \"S]\""},
      {"empty key", "S", " ", "v", "Nome de chave inválido para arquivo INI: \" \""},
  };
  for (const auto& r : bad) {
    SCOPED_TRACE(r.name);
    try {
      ini.WriteString(r.section, r.key, r.value);
      ADD_FAILURE() << "no error";
    } catch (const EIniFileError& e) {
      EXPECT_EQ(std::string(e.what()), r.message);
    }
  }
  // The refused writes left nothing behind, not even section S, whose name was valid in three of
  // the four rows.
  EXPECT_EQ(ini.GetText(), "[DFe]\nUF=BA\nTimeout=5000\n\n[NFe]\nSalvar=1\n");

  ini.DeleteKey("DFe", "timeout");
  ini.EraseSection("nfe");
  EXPECT_EQ(ini.GetText(), "[DFe]\nUF=BA\n");
}

TEST(TIniFile, FileRoundTripReplacesTheWholeFile) {
  std::string nome = (std::filesystem::temp_directory_path() / "tessaly_inifile_test.ini").string();
  std::remove(nome.c_str());
  {
    TIniFile novo(nome);  // a missing file gives an empty INI
    EXPECT_TRUE(novo.ReadSections().empty());
    novo.WriteString("A", "x", "1");
    novo.UpdateFile();
  }
  TIniFile lido(nome);
  EXPECT_EQ(lido.ReadString("A", "X", ""), "1");
  lido.EraseSection("A");
  lido.WriteString("B", "y", "2");
  lido.UpdateFile();
  EXPECT_EQ(LerTudo(nome), "[B]\ny=2\n");
  std::remove(nome.c_str());

  TIniFile semNome;
  EXPECT_THROW(semNome.UpdateFile(), EIniFileError);
  // Constructing on an unreachable path raises nothing; the error comes from UpdateFile.
  TIniFile pastaInexistente("/nonexistent-dir/x.ini");
  EXPECT_THROW(pastaInexistente.UpdateFile(), EIniFileError);
}

}  // namespace
