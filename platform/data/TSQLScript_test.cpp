/*
 * Checks the splitting of scripts with tables of input and expected result, without a database.
 * One table covers texts that split into statements, the other covers scripts that must be
 * refused, with the exact message.
 */
#include "platform/data/TSQLScript.h"

#include <gtest/gtest.h>

TEST(TSQLScript, Split) {
  struct Row {
    const char* name;
    const char* text;
    std::vector<std::string> statements;
  };
  // In the quotes row the ";" after the closing parenthesis is the only one that ends a statement,
  // and the comments behind it add none. The lower-case "set names" shows that commands are
  // recognised in any case, and ";;" that empty statements vanish.
  const Row rows[] = {
      {"plain statements",
       "CREATE TABLE A (X INTEGER);\nINSERT INTO A VALUES (1);",
       {"CREATE TABLE A (X INTEGER)", "INSERT INTO A VALUES (1)"}},
      {"last statement without terminator",
       "SELECT 1 FROM RDB$DATABASE",
       {"SELECT 1 FROM RDB$DATABASE"}},
      {"terminator inside quotes and comments",
       "INSERT INTO A VALUES ('a;b''c;'); -- x;y\n/* ; */",
       {"INSERT INTO A VALUES ('a;b''c;')"}},
      {"set term around a procedure body",
       "SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN X = 1; END^\nSET TERM ; ^\nSELECT 1 FROM "
       "RDB$DATABASE;",
       {"CREATE PROCEDURE P AS BEGIN X = 1; END", "SELECT 1 FROM RDB$DATABASE"}},
      {"tool commands are dropped",
       "SET SQL DIALECT 3;\nset names utf8;\nSET AUTODDL ON;\nSELECT 2 FROM RDB$DATABASE;",
       {"SELECT 2 FROM RDB$DATABASE"}},
      {"only comments and blanks", "-- nada\n\n/* nada */\n ;;", {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(TSQLScript::Split(r.text), r.statements);
  }
}

TEST(TSQLScript, RefusesScriptsThatCannotRunAsOneTransaction) {
  struct Row {
    const char* name;
    const char* text;
    const char* message;
  };
  // The message quotes the normalised command, so "commit work" is reported in capitals. In the
  // unterminated quote row the final ";" belongs to the open text and ends nothing.
  const Row rows[] = {
      {"own commit", "CREATE TABLE A (X INTEGER);\ncommit work;",
       "Comando não permitido em script: COMMIT WORK"},
      {"own rollback", "ROLLBACK;", "Comando não permitido em script: ROLLBACK"},
      {"unterminated quote", "INSERT INTO A VALUES ('x);",
       "Texto entre aspas não terminado no script."},
      {"unterminated comment", "SELECT 1 /* FROM", "Comentário não terminado no script."},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    try {
      // One refused statement discards the whole result, including the valid CREATE TABLE before
      // the commit.
      TSQLScript::Split(r.text);
      FAIL();
    } catch (const ESQLScript& e) {
      EXPECT_EQ(std::string(e.what()), r.message);
    }
  }
}
