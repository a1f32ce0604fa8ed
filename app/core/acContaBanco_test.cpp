/*
 * Checks how the database account is kept, going through the public TacUtils calls and then
 * looking at the settings file and the key file on disk. Each test gets a fixture of its own and
 * expects settings with no account in them at the start. The path helpers ask TacUtils for the
 * location at every call, so they follow the folder in force.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/core/acClassUtils.h"
#include "app/core/testsupport/SuiteDatabase.h"

namespace fs = std::filesystem;

namespace {

std::string Conteudo(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ContaBancoTest : public ::testing::Test {
 protected:
  fs::path Ini() const { return TacUtils::ArquivoConfiguracao(); }
  // Has to match the file name used by the routine that makes the key, or the removals below would
  // miss the real file.
  fs::path Chave() const { return Ini().parent_path() / "chave-local"; }
  TSuiteFolder folder_;
};

}  // namespace

TEST_F(ContaBancoTest, TheAccountIsTheSuitesOwnUnlessTheInstallationNamesAnother) {
  EXPECT_EQ(TacUtils::UsuarioBanco(), "TESSALY");
  EXPECT_EQ(TacUtils::SenhaBanco(), "");  // embedded: none
  TacUtils::escreveKey(TacUtils::kUsuarioBanco, "FATURAMENTO");
  EXPECT_EQ(TacUtils::UsuarioBanco(), "FATURAMENTO");
}

TEST_F(ContaBancoTest, ThePasswordIsKeptOnlyInProtectedForm) {
  TacUtils::GravaSenhaBanco("s3nha-do-servidor");
  const std::string ini = Conteudo(Ini());
  // Reads the raw file, since leKey alone could not show whether the clear text is left elsewhere
  // in it.
  EXPECT_EQ(ini.find("s3nha-do-servidor"), std::string::npos) << ini;
  EXPECT_NE(ini.find("senhaBancoDados=protegida:v1:"), std::string::npos) << ini;
  EXPECT_EQ(TacUtils::SenhaBanco(), "s3nha-do-servidor");

  struct stat st {};
  ASSERT_EQ(::stat(Chave().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(fs::file_size(Chave()), 32u);

  // the same password written twice gives two different texts
  const std::string antes = TacUtils::leKey(TacUtils::kSenhaBanco, "");
  TacUtils::GravaSenhaBanco("s3nha-do-servidor");
  EXPECT_NE(TacUtils::leKey(TacUtils::kSenhaBanco, ""), antes);
}

TEST_F(ContaBancoTest, APasswordWrittenInClearIsUsedAndProtectedAtOnce) {
  TacUtils::escreveKey(TacUtils::kSenhaBanco, "escrita-pelo-instalador");
  EXPECT_EQ(TacUtils::SenhaBanco(), "escrita-pelo-instalador");
  EXPECT_EQ(Conteudo(Ini()).find("escrita-pelo-instalador"), std::string::npos);
  // The first read replaced the clear value, so this one goes through deciphering and proves that
  // the replacement can be read back.
  EXPECT_EQ(TacUtils::SenhaBanco(), "escrita-pelo-instalador");
}

TEST_F(ContaBancoTest, AProtectedPasswordWithoutItsKeyIsRefusedWithTheReason) {
  const std::string esperado =
      "A senha do banco de dados das configurações não pode ser lida neste computador; grave-a "
      "novamente.";
  struct Row {
    const char* name;
    std::function<void()> estraga;
  };
  // The first two rows fail at the tag comparison, the third at the length check: "AAAA" decodes
  // to 3 bytes, fewer than the 28 of nonce and tag.
  const Row rows[] = {
      {"key file replaced (another user's folder copied here)",
       [&] {
         fs::remove(Chave());
         // 32 bytes long on purpose: the file is accepted as a key, and only the tag reveals that
         // it is the wrong one.
         std::ofstream(Chave(), std::ios::binary) << std::string(32, 'x');
       }},
      {"text altered",
       [&] {
         std::string v = TacUtils::leKey(TacUtils::kSenhaBanco, "");
         // The text for "segredo" ends in one "=", so the third character from the end carries six
         // real bits of the tag. The choice between A and B guarantees a change.
         v[v.size() - 3] = v[v.size() - 3] == 'A' ? 'B' : 'A';
         TacUtils::escreveKey(TacUtils::kSenhaBanco, v);
       }},
      {"text cut short", [&] { TacUtils::escreveKey(TacUtils::kSenhaBanco, "protegida:v1:AAAA"); }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Drops the key left by the previous row; storing the password then makes a new one, so each
    // row starts from a readable value.
    fs::remove(Chave());
    TacUtils::GravaSenhaBanco("segredo");
    r.estraga();
    try {
      TacUtils::SenhaBanco();
      FAIL() << "read a password it cannot have";
    } catch (const EacUtils& e) {
      EXPECT_EQ(std::string(e.what()), esperado);
    }
  }
}
