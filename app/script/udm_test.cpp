/*
 * Runs the updater's data module on temporary program folders and checks the three things it
 * leaves behind: the database, the files still in the folder and the log. The tests fill the
 * "Script" folder, connect, apply the scripts and then ask the engine's own tables what was
 * created. Connecting comes first, since it also creates the default database that the scripts
 * need. As a script that ran is deleted, a second run needs its files written again, and Left()
 * shows which ones are still waiting.
 */
#include "app/script/udm.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/core/acClassUtils.h"
#include "app/script/ScriptsEmbutidos.h"
#include "app/script/testsupport/ScriptTeste.h"
#include "platform/data/TSQLQuery.h"

TEST_F(ScriptTest, CreatesTheDefaultDatabaseAndAppliesTheSuiteScriptsTwice) {
  CopySuiteScripts();
  script::Tdm dm([this](const std::string& l) { log_.push_back(l); });
  ASSERT_TRUE(dm.VerificaConexaoBancoDados());
  EXPECT_TRUE(fs::exists(dir_ / "Base" / "TessalyNFe.fdb"));
  EXPECT_EQ(dm.ExecutaScripts(), 0) << ::testing::PrintToString(log_);
  EXPECT_TRUE(Left().empty());
  EXPECT_EQ(log_.at(0), "INICIANDO CONEXÃO COM O BANCO DE DADOS...");
  // "NNN" is the default given when the settings hold no location; it is logged before the path of
  // the default file takes its place.
  EXPECT_EQ(log_.at(1), "CAMINHO DO BANCO DE DADOS... NNN");

  auto& c = dm.FDConexao;
  EXPECT_EQ(Count(c, "SELECT COUNT(*) FROM UF"), 28);
  EXPECT_EQ(Count(c, "SELECT COUNT(*) FROM MUNICIPIOS_IBGE"), 5571);
  EXPECT_EQ(
      Count(
          c,
          "SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME STARTING WITH 'GERA_ID_'"),
      48);  // GERA_ID_NF_EXPORTACAO, GERA_ID_INTEG_TRANSP and GERA_ID_NFS_OCORRENCIAS joined
  TStoredProc sp(c);
  sp.StoredProcName = "GERA_ID_UF";
  sp.ExecProc();
  // The script's 28 states lead to 29 as the next key. The call only takes the number and adds no
  // row, so UF still counts 28 below.
  EXPECT_EQ(sp.FirstOutput().AsInteger(), 29) << "keys continue after the states of the script";

  // an update of the same scripts changes nothing
  CopySuiteScripts();
  // Emptied so that a failure of the second run prints that run's messages alone.
  log_.clear();
  EXPECT_EQ(dm.ExecutaScripts(), 0) << ::testing::PrintToString(log_);
  EXPECT_EQ(Count(c, "SELECT COUNT(*) FROM UF"), 28);
  EXPECT_EQ(Count(c, "SELECT COUNT(*) FROM MUNICIPIOS_IBGE"), 5571);
  sp.ExecProc();
  // The key goes on from 29 to 30: running the scripts again did not set the sequence back.
  EXPECT_EQ(sp.FirstOutput().AsInteger(), 30);
}

TEST_F(ScriptTest, BrokenScriptIsRolledBackKeptAndReportedAndTheLaterOnesWait) {
  Write("0001_a.sql", "CREATE TABLE A (A_ID INTEGER);\n");
  // The first statement is valid and the second names a domain that doesn't exist. Both share the
  // file's transaction, so table B has to vanish with the failure of BB.
  Write("0002_b.sql", "CREATE TABLE B (B_ID INTEGER);\nCREATE TABLE BB (X NAO_EXISTE);\n");
  Write("0003_c.sql", "CREATE TABLE C (C_ID INTEGER);\n");
  Write("notas.txt", "CREATE TABLE D (D_ID INTEGER);\n");
  // A folder whose name ends in ".sql" passes the test on the extension and is left out only
  // because it is not a regular file.
  fs::create_directories(dir_ / "Script" / "pasta.sql");
  script::Tdm dm([this](const std::string& l) { log_.push_back(l); });
  ASSERT_TRUE(dm.VerificaConexaoBancoDados());
  EXPECT_EQ(dm.ExecutaScripts(), 1);
  EXPECT_EQ(Left(),
            (std::vector<std::string>{"0002_b.sql", "0003_c.sql", "notas.txt", "pasta.sql"}));
  // Asks the engine's catalogue whether a table exists. The names are given in capitals, as the
  // engine stores unquoted names that way.
  auto has = [&](const char* t) {
    return Count(
        dm.FDConexao,
        std::string("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '") + t + "'");
  };
  EXPECT_EQ(has("A"), 1);
  EXPECT_EQ(has("B"), 0) << "the good statement of the broken file was undone";
  EXPECT_EQ(has("C"), 0) << "a later change waits for the broken one";
  EXPECT_EQ(has("D"), 0);
  const std::vector<std::string> expected = {
      "INICIANDO CONEXÃO COM O BANCO DE DADOS...",
      "CAMINHO DO BANCO DE DADOS... NNN",
      "BANCO DE DADOS CRIADO... " + (dir_ / "Base" / "TessalyNFe.fdb").string(),
      "BANCO DE DADOS CONECTADO... ",
      "PROCESSANDO ARQUIVO: 0001_a.sql",
      "SUCESSO NO PROCESSO DO SCRIPT: 0001_a.sql",
      "PROCESSANDO ARQUIVO: 0002_b.sql",
      "ERRO AO EXECUTAR SCRIPT: 0002_b.sql - unsuccessful metadata update - CREATE TABLE BB "
      "failed - SQL error code = -607 - Invalid command - Specified domain or source column "
      "NAO_EXISTE does not exist",
  };
  // The whole log is compared, so it also proves what is absent: 0003_c.sql, notas.txt and
  // pasta.sql were never started.
  EXPECT_EQ(log_, expected);

  // repaired, the next run applies it and the one after it
  Write("0002_b.sql", "CREATE TABLE B (B_ID INTEGER);\n");
  // 0001_a.sql ran and was deleted the first time, so this run begins with the repaired file and
  // doesn't try to create table A again.
  log_.clear();
  EXPECT_EQ(dm.ExecutaScripts(), 0);
  EXPECT_EQ(has("B"), 1);
  EXPECT_EQ(has("C"), 1);
  EXPECT_EQ(Left(), (std::vector<std::string>{"notas.txt", "pasta.sql"}));
}

// A folder an earlier update emptied (it deletes what it ran) still gives the main program's new
// database every script: those the program carries fill what the folder lacks, and a file the
// folder does hold runs in its place and is deleted.
TEST_F(ScriptTest, TheProgramsOwnScriptsBuildTheDatabaseTheFolderNoLongerHolds) {
  ASSERT_FALSE(script::ScriptsEmbutidos().empty());
  // the program's copies are the suite's scripts, byte for byte and in order
  std::vector<std::string> nomes;
  for (const auto& e : fs::directory_iterator(fs::path(TESSALY_SOURCE_DIR) / "Script"))
    if (e.path().extension() == ".sql") nomes.push_back(e.path().filename().string());
  // A directory is listed in no fixed order, while the program's copies come in name order; the
  // comparison by position needs both sorted alike.
  std::sort(nomes.begin(), nomes.end());
  // The loop below uses one index for both lists, so different sizes have to stop the test here.
  ASSERT_EQ(nomes.size(), script::ScriptsEmbutidos().size());
  for (size_t i = 0; i < nomes.size(); ++i) {
    const auto& s = script::ScriptsEmbutidos()[i];
    SCOPED_TRACE(nomes[i]);
    EXPECT_EQ(s.Nome, nomes[i]);
    std::ifstream f(fs::path(TESSALY_SOURCE_DIR) / "Script" / nomes[i], std::ios::binary);
    EXPECT_EQ(s.Texto, std::string(std::istreambuf_iterator<char>(f), {}));
  }

  // the folder holds its own copy of the states' script, with one state more
  std::string estados = script::ScriptsEmbutidos().at(6).Texto;
  // Position 6 is the seventh script. The name is checked so that a script inserted before it
  // fails here and not in the state counts further down.
  ASSERT_EQ(script::ScriptsEmbutidos().at(6).Nome, "0007_dados_estados.sql");
  Write("0007_dados_estados.sql",
        estados +
            "\nUPDATE OR INSERT INTO UF (UF_ID, UF_SIGLA, UF_NOME, UF_COD_IBGE) VALUES "
            "(99, 'ZZ', 'ESTADO DA PASTA', 99) MATCHING (UF_ID);\n");
  script::Tdm dm([this](const std::string& l) { log_.push_back(l); });
  ASSERT_TRUE(dm.VerificaConexaoBancoDados());
  EXPECT_EQ(dm.ExecutaScriptsDoPrograma(), 0) << ::testing::PrintToString(log_);
  // The folder held only the states' file, which ran and was deleted; the program's own copies run
  // from memory and leave no files.
  EXPECT_TRUE(Left().empty());
  auto& c = dm.FDConexao;
  // The program's copy alone would give 28 states. The 29th, ZZ, exists only in the folder's file,
  // so that one ran in place of the copy.
  EXPECT_EQ(Count(c, "SELECT COUNT(*) FROM UF"), 29);
  EXPECT_EQ(Count(c, "SELECT COUNT(*) FROM MUNICIPIOS_IBGE"), 5571);
  EXPECT_EQ(Count(c, "SELECT COUNT(*) FROM USUARIO"), 0);  // the users' table is there
  // The log names the source of a script: "ARQUIVO" for a file of the folder, "SCRIPT DO PROGRAMA"
  // for a copy the program carries. One of each shows that both were used in the same run.
  EXPECT_NE(std::find(log_.begin(), log_.end(), "PROCESSANDO ARQUIVO: 0007_dados_estados.sql"),
            log_.end());
  EXPECT_NE(std::find(log_.begin(), log_.end(),
                      "PROCESSANDO SCRIPT DO PROGRAMA: 0008_dados_municipios.sql"),
            log_.end());
}
