#include "app/core/testsupport/SuiteDatabase.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/core/acClassUtils.h"
#include "platform/data/TDBConnection.h"
#include "platform/data/TSQLScript.h"

namespace fs = std::filesystem;

namespace {
std::atomic<int> g_serial{0};

const fs::path& Template() {
  static const fs::path path = [] {
    fs::path dir = fs::temp_directory_path() / ("tessaly-suite-db-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path db = dir / "modelo.fdb";
    TDBConnection::CreateDatabase(db.string(), "SYSDBA", "");
    TDBConnection c;
    c.User_Name = "SYSDBA";
    c.Database = db.string();
    c.Open();
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(fs::path(TESSALY_SOURCE_DIR) / "Script")) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      std::ifstream in(f);
      std::stringstream ss;
      ss << in.rdbuf();
      c.StartTransaction();
      TSQLScript::Execute(c, ss.str());
      c.Commit();
    }
    c.Close();
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(fs::temp_directory_path() / ("tessaly-suite-db-" + std::to_string(getpid())), ec);
    });
    return db;
  }();
  return path;
}
}  // namespace

TSuiteFolder::TSuiteFolder() {
  dir_ = fs::temp_directory_path() /
         ("tessaly-prog-" + std::to_string(getpid()) + "-" + std::to_string(++g_serial));
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  TacUtils::SetPathEXE(dir_.string());
  TacUtils::SetPastaConfiguracao((dir_ / "config").string());
}

TSuiteFolder::~TSuiteFolder() {
  TacUtils::SetPathEXE("");
  TacUtils::SetPastaConfiguracao("");
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

void TSuiteFolder::CopySuiteDatabase(const fs::path& path) {
  fs::create_directories(path.parent_path());
  fs::copy_file(Template(), path, fs::copy_options::overwrite_existing);
}
