/*
 * Drives TDBConnection mostly against temporary databases of the embedded engine, plus one server
 * location that cannot be reached. The failed opens check both the message raised and that the
 * connection stays closed. The last two tests form one scenario in two processes: the final test
 * starts this same executable again, filtered to its partner test, and hands over the database
 * path in an environment variable. Both sides insert into separate key ranges, so the row counts
 * show whether a write got lost.
 */
#include "platform/data/TDBConnection.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <cstdlib>
#include <filesystem>

#include "platform/data/TSQLQuery.h"
#include "platform/data/testsupport/TempDatabase.h"
#include "platform/testsupport/AmbienteFilho.h"

TEST(TDBConnection, EmbeddedEngineUsesAPerUserLockFolder) {
  std::string dir = TDBConnection::ConfigureEmbeddedEngine();
  EXPECT_FALSE(dir.empty());
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  TTempDatabase db;
  TSQLQuery q(db.Connection());
  q.SetSQL(
      "SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = "
      "CURRENT_CONNECTION");
  q.Open();
  // The engine reports a null protocol for an attachment made inside the process and a name such
  // as TCPv4 for one that came over the network.
  EXPECT_TRUE(q.FieldByName("MON$REMOTE_PROTOCOL").IsNull()) << "served by a server, not embedded";
}

TEST(TDBConnection, MissingFileFailsWithTheEngineMessageAndStaysClosed) {
  TTempDatabase db;
  TDBConnection c;
  c.User_Name = "SYSDBA";
  // The folder is that of an existing temporary database, so just the file is missing.
  c.Database = db.Folder() + "/nao-existe.fdb";
  try {
    c.Open();
    FAIL() << "opened a missing database";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("nao-existe.fdb"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(c.Connected());
  // The failed open must not create the file as a side effect.
  EXPECT_FALSE(std::filesystem::exists(db.Folder() + "/nao-existe.fdb"));
}

TEST(TDBConnection, ServerLocationGoesToTheNetworkNotToTheEmbeddedEngine) {
  TDBConnection c;
  c.User_Name = "SYSDBA";
  c.Database = "127.0.0.1/1:/dados/TessalyNFe.fdb";  // nothing listens on port 1
  try {
    c.Open();
    FAIL();
  } catch (const EDatabaseError& e) {
    // rfind with position 0 can match only at the start of the text, so the message has to begin
    // with the network error.
    EXPECT_EQ(
        std::string(e.what()).rfind("Unable to complete network request to host \"127.0.0.1\"", 0),
        0u)
        << e.what();
  }
  EXPECT_FALSE(c.Connected());
}

TEST(TDBConnection, CreatingOverAnExistingFileFails) {
  TTempDatabase db;
  EXPECT_THROW(TDBConnection::CreateDatabase(db.Path(), "SYSDBA", ""), EDatabaseError);
}

TEST(TDBConnection, DatabaseDefaultsToWin1252) {
  TTempDatabase db;
  TSQLQuery q(db.Connection());
  q.SetSQL("SELECT TRIM(RDB$CHARACTER_SET_NAME) AS CS FROM RDB$DATABASE");
  q.Open();
  EXPECT_EQ(q.FieldByName("CS").AsString(), "WIN1252");
}

TEST(TDBConnection, LocationKinds) {
  struct Row {
    const char* name;
    const char* location;
    bool remote;
  };
  // A single letter before the first colon counts as a drive, while "servidor:C:\\..." is remote
  // because its first colon ends a host name.
  const Row rows[] = {
      {"absolute local path", "/opt/tessaly/Base/TessalyNFe.fdb", false},
      {"relative local path", "./Base/TessalyNFe.fdb", false},
      {"windows drive is not a host", "C:\\Tessaly\\Base\\TessalyNFe.fdb", false},
      {"host and path", "servidor:/dados/TessalyNFe.fdb", true},
      {"host, port and path", "192.168.0.10/3051:/dados/TessalyNFe.fdb", true},
      {"host with windows path", "servidor:C:\\dados\\TessalyNFe.fdb", true},
      {"no colon at all", "TessalyNFe.fdb", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(TDBConnection::IsRemoteLocation(r.location), r.remote);
  }
}

TEST(TDBConnection, TransactionRollbackUndoesEveryStatement) {
  TTempDatabase db({"CREATE TABLE T (T_ID INTEGER NOT NULL PRIMARY KEY)"});
  auto& c = db.Connection();
  c.StartTransaction();
  TSQLQuery::Exec(c, "INSERT INTO T VALUES (1)", {});
  TSQLQuery::Exec(c, "INSERT INTO T VALUES (2)", {});
  // The refused second start must leave the first transaction open: the Rollback below still has
  // to undo both inserts and bring the count to 0.
  EXPECT_THROW(c.StartTransaction(), EDatabaseError);
  c.Rollback();
  TSQLQuery q(c);
  q.SetSQL("SELECT COUNT(*) AS N FROM T");
  q.Open();
  EXPECT_EQ(q.FieldByName("N").AsInteger(), 0);
}

// Several programs of the suite hold the embedded database open at once: a second process
// writes and reads the file while this one has it open and writes too.
namespace {
constexpr int kLinhasPorProcesso = 40;

void InsereLinhas(TDBConnection& c, int inicio) {
  // No transaction is open here, so each insert commits on its own and the other process can see
  // it at once.
  for (int i = 0; i < kLinhasPorProcesso; ++i)
    TSQLQuery::Exec(c, "INSERT INTO T (T_ID) VALUES (?)", {TDBValue::Integer(inicio + i)});
}

int Conta(TDBConnection& c) {
  TSQLQuery q(c);
  q.SetSQL("SELECT COUNT(*) AS N FROM T");
  q.Open();
  return static_cast<int>(q.FieldByName("N").AsInteger());
}
}  // namespace

// The other process's half: runs only when started by the test below.
TEST(TDBConnectionOutroProcesso, EscreveELe) {
  // The variable works as a switch: an ordinary run of all tests does not set it and skips this
  // half.
  const char* base = std::getenv("TESSALY_TESTE_BASE_COMPARTILHADA");
  if (!base) GTEST_SKIP() << "started by TwoProcessesWriteAndReadOneEmbeddedFile";
  TDBConnection c;
  c.User_Name = "SYSDBA";
  c.Password = "masterkey";
  c.Database = base;
  c.Open();
  EXPECT_GE(Conta(c), 1);  // the first process's row is visible
  InsereLinhas(c, 1000);
  // A lower bound, since the other process may still be inserting: 1 initial row plus 40 of its
  // own gives 41, and up to 40 more may be there.
  EXPECT_GE(Conta(c), kLinhasPorProcesso + 1);
}

TEST(TDBConnection, TwoProcessesWriteAndReadOneEmbeddedFile) {
  TTempDatabase db(
      {"CREATE TABLE T (T_ID INTEGER NOT NULL PRIMARY KEY)", "INSERT INTO T VALUES (0)"});
  auto& c = db.Connection();
  QProcess outro;
  QProcessEnvironment env = AmbienteDoFilho();
  env.insert("TESSALY_TESTE_BASE_COMPARTILHADA", QString::fromStdString(db.Path()));
  outro.setProcessEnvironment(env);
  outro.setProcessChannelMode(QProcess::MergedChannels);
  // The /proc/self/exe link resolves to the running test binary, so no path has to be configured.
  outro.start(QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string()),
              {"--gtest_filter=TDBConnectionOutroProcesso.EscreveELe"});
  ASSERT_TRUE(outro.waitForStarted(10000));
  InsereLinhas(c, 1);  // while the other process writes
  ASSERT_TRUE(outro.waitForFinished(120000));
  const std::string saida = outro.readAll().toStdString();
  EXPECT_EQ(outro.exitCode(), 0) << saida;
  // The exit code alone proves too little: a skipped test also ends with 0, but then reports 0
  // tests passed.
  EXPECT_NE(saida.find("[  PASSED  ] 1 test"), std::string::npos) << saida;
  // Key 0, keys 1 to 40 from this process and 1000 to 1039 from the other: 81 rows.
  EXPECT_EQ(Conta(c), 2 * kLinhasPorProcesso + 1);
}
