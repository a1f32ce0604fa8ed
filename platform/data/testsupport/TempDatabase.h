#pragma once
// Test helper: a fresh embedded database in a temporary folder, removed with the object.

#include <memory>
#include <string>

#include "platform/data/TDBConnection.h"

class TTempDatabase {
 public:
  // Creates the folder and an empty database in it; `sql` statements run first (each
  // committed on its own).
  explicit TTempDatabase(const std::vector<std::string>& sql = {});
  ~TTempDatabase();

  const std::string& Folder() const { return folder_; }
  const std::string& Path() const { return path_; }
  TDBConnection& Connection() { return *conn_; }
  // Another connection to the same database (a second user).
  std::unique_ptr<TDBConnection> Connect() const;

 private:
  std::string folder_;
  std::string path_;
  std::unique_ptr<TDBConnection> conn_;
};
