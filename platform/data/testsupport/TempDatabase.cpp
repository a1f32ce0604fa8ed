/*
 * Makes a throwaway database in a new temporary folder, runs the caller's statements over the
 * connection it keeps, and removes the folder on destruction.
 */
#include "platform/data/testsupport/TempDatabase.h"

#include <QDir>
#include <cstdlib>
#include <filesystem>

#include "platform/data/TSQLQuery.h"

TTempDatabase::TTempDatabase(const std::vector<std::string>& sql) {
  std::string tmpl = QDir::tempPath().toStdString() + "/tessaly-db-test-XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  // mkdtemp writes the final name over the X's, so it needs a writable, zero-terminated buffer.
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  folder_ = buf.data();
  path_ = folder_ + "/test.fdb";
  TDBConnection::CreateDatabase(path_, "SYSDBA", "masterkey", false);
  conn_ = Connect();
  for (const auto& s : sql) TSQLQuery::Exec(*conn_, s, {});
}

TTempDatabase::~TTempDatabase() {
  // Closed first, so this connection no longer holds the file being removed.
  conn_.reset();
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

std::unique_ptr<TDBConnection> TTempDatabase::Connect() const {
  auto c = std::make_unique<TDBConnection>();
  c->User_Name = "SYSDBA";
  c->Password = "masterkey";
  c->Database = path_;
  c->Open();
  return c;
}
