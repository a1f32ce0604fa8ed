// The updater builds the suite's database on the embedded file and on a server database that the
// installation made for the suite's account; every object it creates belongs to that account.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/core/acClassUtils.h"
#include "app/script/udm.h"
#include "platform/data/TSQLQuery.h"
#include "platform/data/testsupport/BaseTeste.h"

namespace fs = std::filesystem;

namespace {

int64_t Count(TDBConnection& c, const std::string& sql) {
  TSQLQuery q(c);
  q.SetSQL(sql);
  q.Open();
  return q.Rows().at(0).at(0).AsInteger();
}

// Runs the updater once for each kind of database given by GetParam(), with a program folder and
// settings of its own. The database is made before the updater connects, so Tdm finds its location
// in the settings.
class ScriptBases : public TTesteBase {
 protected:
  void SetUp() override {
    TTesteBase::SetUp();
    // A skip in the base class only leaves its own SetUp, so this one has to return as well; base_
    // then stays null.
    if (IsSkipped()) return;
    dir_ = fs::temp_directory_path() / ("tessaly-script-bases-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "Script");
    TacUtils::SetPathEXE(dir_.string());
    TacUtils::SetPastaConfiguracao((dir_ / "config").string());
    for (const auto& e : fs::directory_iterator(fs::path(TESSALY_SOURCE_DIR) / "Script"))
      if (e.path().extension() == ".sql")
        fs::copy_file(e.path(), dir_ / "Script" / e.path().filename());
    // what the installation does: an empty database of the account, its place in the settings
    base_ = std::make_unique<TBaseTeste>(GetParam(), "TessalyNFe.fdb");
    base_->Cria();
    // Written after the configuration folder was moved into dir_ and before the test's Tdm reads
    // the location and connects.
    TacUtils::escreveKey(TacUtils::kCaminhoBaseDados, base_->Local());
    TacUtils::escreveKey(TacUtils::kUsuarioBanco, base_->Usuario());
    TacUtils::GravaSenhaBanco(base_->Senha());
  }
  void TearDown() override {
    TacUtils::SetPathEXE("");
    TacUtils::SetPastaConfiguracao("");
    // TearDown also runs after a skipped SetUp, when dir_ is still empty. With the error code, a
    // removal that fails doesn't throw.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
  std::unique_ptr<TBaseTeste> base_;
  std::vector<std::string> log_;
};

TEST_P(ScriptBases, BuildsTheDatabaseOwnedByTheSuitesAccount) {
  script::Tdm dm([this](const std::string& l) { log_.push_back(l); });
  ASSERT_TRUE(dm.VerificaConexaoBancoDados()) << ::testing::PrintToString(log_);
  EXPECT_EQ(log_.at(1), "CAMINHO DO BANCO DE DADOS... " + base_->Local());
  EXPECT_EQ(dm.ExecutaScripts(), 0) << ::testing::PrintToString(log_);
  // A script is deleted only after it ran, so an empty folder means that none was left out.
  EXPECT_TRUE(fs::is_empty(dir_ / "Script"));

  auto& c = dm.FDConexao;
  EXPECT_EQ(Count(c, "SELECT COUNT(*) FROM UF"), 28);
  EXPECT_EQ(Count(c, "SELECT COUNT(*) FROM MUNICIPIOS_IBGE"), 5571);
  // A system flag of zero or null marks the objects the scripts made; those with another owner are
  // counted and must be none.
  EXPECT_EQ(Count(c,
                  "SELECT COUNT(*) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                  "AND RDB$OWNER_NAME <> 'TESSALY'"),
            0);
  EXPECT_EQ(Count(c,
                  "SELECT COUNT(*) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                  "AND RDB$OWNER_NAME <> 'TESSALY'"),
            0);
  // Without this, the two zero counts above would also pass on a database with no tables.
  EXPECT_GT(Count(c, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
            50);
  // The engine leaves the remote protocol null for an embedded connection, so the count is 1 only
  // when this connection goes through a server. That proves the test used the kind of database it
  // was given.
  EXPECT_EQ(Count(c,
                  "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = "
                  "CURRENT_CONNECTION AND MON$REMOTE_PROTOCOL IS NOT NULL"),
            GetParam() == TTipoBase::Servidor ? 1 : 0);
}

TESSALY_BASES_EMBUTIDA_E_SERVIDOR(ScriptBases);

}  // namespace
