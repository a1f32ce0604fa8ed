#include "programs/script/uprincipal.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <filesystem>
#include <fstream>

#include "app/core/acClassUtils.h"
#include "platform/data/TSQLQuery.h"

namespace fs = std::filesystem;

namespace {

// A program folder of its own with its own settings, as an installation has.
class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("tessaly-script-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "Script");
    TacUtils::SetPathEXE(dir_.string());
    TacUtils::SetPastaConfiguracao((dir_ / "config").string());
  }
  void TearDown() override {
    TacUtils::SetPathEXE("");
    TacUtils::SetPastaConfiguracao("");
    fs::remove_all(dir_);
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / "Script" / name) << text;
  }
  void CopySuiteScripts() {
    for (const auto& e : fs::directory_iterator(fs::path(TESSALY_SOURCE_DIR) / "Script"))
      if (e.path().extension() == ".sql")
        fs::copy_file(e.path(), dir_ / "Script" / e.path().filename(),
                      fs::copy_options::overwrite_existing);
  }
  std::vector<std::string> Left() {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(dir_ / "Script"))
      v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  }
  int64_t Count(TDBConnection& c, const std::string& sql) {
    TSQLQuery q(c);
    q.SetSQL(sql);
    q.Open();
    return q.Rows().at(0).at(0).AsInteger();
  }
  fs::path dir_;
  std::vector<std::string> log_;
};

}  // namespace

TEST_F(ScriptTest, WithoutAConnectionNoFileIsTouched) {
  TacUtils::escreveKey(TacUtils::kCaminhoBaseDados, (dir_ / "nao" / "existe.fdb").string());
  Write("0001_a.sql", "CREATE TABLE A (A_ID INTEGER);\n");
  script::TfrmPrincipal form;
  form.EsperaFinalMs = 0;
  EXPECT_EQ(form.Executa(), -1);
  EXPECT_EQ(form.edtScript->toPlainText().toStdString(),
            "INICIANDO CONEXÃO COM O BANCO DE DADOS...\nCAMINHO DO BANCO DE DADOS... " +
                (dir_ / "nao" / "existe.fdb").string());
  EXPECT_EQ(Left(), std::vector<std::string>{"0001_a.sql"});
  EXPECT_FALSE(fs::exists(dir_ / "nao"));
}
