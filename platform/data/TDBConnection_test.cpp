#include "platform/data/TDBConnection.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/data/TSQLQuery.h"
#include "platform/data/testsupport/TempDatabase.h"

TEST(TDBConnection, EmbeddedEngineUsesAPerUserLockFolder) {
  std::string dir = TDBConnection::ConfigureEmbeddedEngine();
  EXPECT_FALSE(dir.empty());
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  TTempDatabase db;
  TSQLQuery q(db.Connection());
  q.SetSQL("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
  q.Open();
  EXPECT_TRUE(q.FieldByName("MON$REMOTE_PROTOCOL").IsNull()) << "served by a server, not embedded";
}

TEST(TDBConnection, MissingFileFailsWithTheEngineMessageAndStaysClosed) {
  TTempDatabase db;
  TDBConnection c;
  c.User_Name = "SYSDBA";
  c.Database = db.Folder() + "/nao-existe.fdb";
  try {
    c.Open();
    FAIL() << "opened a missing database";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("nao-existe.fdb"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(c.Connected());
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
    EXPECT_EQ(std::string(e.what()).rfind("Unable to complete network request to host \"127.0.0.1\"", 0), 0u)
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
  EXPECT_THROW(c.StartTransaction(), EDatabaseError);
  c.Rollback();
  TSQLQuery q(c);
  q.SetSQL("SELECT COUNT(*) AS N FROM T");
  q.Open();
  EXPECT_EQ(q.FieldByName("N").AsInteger(), 0);
}
