#pragma once
// Test helper: a program folder in a temporary directory with its own settings and a database
// built from the suite's scripts (built once per test program, copied for each test).

#include <filesystem>
#include <string>

class TSuiteFolder {
 public:
  TSuiteFolder();  // empty program folder, settings inside it
  ~TSuiteFolder();
  const std::filesystem::path& Folder() const { return dir_; }
  // A copy of the scripted database at `path` (made with the suite's Script folder).
  static void CopySuiteDatabase(const std::filesystem::path& path);

 private:
  std::filesystem::path dir_;
};
