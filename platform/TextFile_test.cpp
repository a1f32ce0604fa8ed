/*
 * Writes byte sequences to files in a folder of its own and checks what the loaders make of them:
 * encodings, line ends and errors. The fixture creates the folder before each test and removes it
 * with its contents afterwards, so no test sees another's files.
 */
#include "platform/TextFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("textfile_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    auto p = (dir_ / name).string();
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // the path is handed to a loader.
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  std::filesystem::path dir_;
};

TEST_F(TextFileTest, EncodingChosenByByteOrderMarkOrContent) {
  struct Row {
    const char* name;
    std::string bytes;
    std::string text;
  };
  // Strings holding zero bytes give their length, or they would end at the first one. Literals are
  // split before a letter such as a, which would otherwise be taken into the hex escape in front
  // of it.
  const Row rows[] = {
      {"utf-8 mark dropped",
       "\xEF\xBB\xBF"
       "ação",
       "ação"},
      {"utf-16 le with a surrogate pair", std::string("\xFF\xFE\xE7\x00\x3D\xD8\x00\xDE", 8),
       "ç\xF0\x9F\x98\x80"},
      {"utf-16 be",
       std::string("\xFE\xFF\x00\xE7\x00"
                   "a",
                   6),
       "ça"},
      {"utf-16 lone surrogate and odd byte",
       std::string("\xFF\xFE\x00\xD8"
                   "a\x00"
                   "b",
                   7),
       "\xEF\xBF\xBD"
       "a\xEF\xBF\xBD"},
      {"no mark, valid utf-8 stays", "São Paulo", "São Paulo"},
      {"no mark, windows-1252 bytes", "S\xE3o Paulo \x80", "São Paulo €"},
      {"empty file", "", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CarregarTextoArquivo(Write("f.txt", row.bytes)), row.text);
  }
}

TEST_F(TextFileTest, Utf16FromIconvReadsBack) {
  const std::string texto = "Inscrição: 123\r\nÓrgão\n";
  auto src = Write("src.txt", texto);
  auto dst = (dir_ / "le.txt").string();
  // iconv writes no mark for UTF-16LE, so printf puts FF FE, in octal, at the head of the file
  // first.
  std::string cmd = "printf '\\377\\376' > '" + dst + "' && iconv -f UTF-8 -t UTF-16LE '" + src +
                    "' >> '" + dst + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(CarregarTextoArquivo(dst), texto);
}

TEST_F(TextFileTest, LinesEndAtCrLfLfOrCr) {
  auto p = Write("l.txt", "a\r\nb\nc\rd\r\n\r\ne");
  EXPECT_EQ(CarregarLinhasArquivo(p), (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
  EXPECT_EQ(CarregarTextoArquivoCRLF(p), "a\r\nb\r\nc\r\nd\r\n\r\ne\r\n");
  EXPECT_EQ(DividirLinhas("x\r\n"), std::vector<std::string>{"x"}) << "last break adds no line";
  EXPECT_EQ(DividirLinhas("\n"), std::vector<std::string>{""});
  EXPECT_TRUE(DividirLinhas("").empty());
}

TEST_F(TextFileTest, MissingOrUnreadableFileRaises) {
  auto missing = (dir_ / "nao_existe.txt").string();
  try {
    CarregarLinhasArquivo(missing);
    ADD_FAILURE() << "no error";
  } catch (const ETextFile& e) {
    EXPECT_EQ(std::string(e.what()), "Arquivo não encontrado: " + missing);
  }
  try {
    CarregarTextoArquivo(dir_.string());
    ADD_FAILURE() << "no error";
  } catch (const ETextFile& e) {
    EXPECT_EQ(std::string(e.what()), "Não foi possível ler o arquivo: " + dir_.string());
  }
}

}  // namespace
