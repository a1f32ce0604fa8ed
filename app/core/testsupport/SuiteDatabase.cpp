#include "app/core/testsupport/SuiteDatabase.h"

#include <fcntl.h>
#include <sys/file.h>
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

// Built once for every test process of this build (each test runs in a process of its own):
// the first one builds it under a file lock, the others copy it.
fs::path BuildTemplate(const fs::path& db) {
  // built by the suite's own account, as the updater does: it owns every object
  TDBConnection::CreateDatabase(db.string(), TacUtils::kUsuarioBancoPadrao, "", false);
  TDBConnection c;
  c.User_Name = TacUtils::kUsuarioBancoPadrao;
  c.Database = db.string();
  c.Open();
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(fs::path(TESSALY_SOURCE_DIR) / "Script"))
    if (e.path().extension() == ".sql") files.push_back(e.path());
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
  return db;
}

const fs::path& Template() {
  static const fs::path path = [] {
    std::string all = std::string("owner ") + TacUtils::kUsuarioBancoPadrao + '\n';
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(fs::path(TESSALY_SOURCE_DIR) / "Script"))
      if (e.path().extension() == ".sql") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      std::ifstream in(f);
      std::stringstream ss;
      ss << in.rdbuf();
      all += f.filename().string() + '\n' + ss.str();
    }
    fs::path dir = fs::path(TESSALY_BINARY_DIR) / "testcache";
    fs::create_directories(dir);
    fs::path db = dir / ("suite-" + std::to_string(std::hash<std::string>{}(all)) + ".fdb");
    int fd = ::open((dir / "lock").c_str(), O_CREAT | O_RDWR, 0600);
    if (fd >= 0) ::flock(fd, LOCK_EX);
    if (!fs::exists(db)) {
      fs::path tmp = dir / ("building-" + std::to_string(getpid()) + ".fdb");
      fs::remove(tmp);
      try {
        BuildTemplate(tmp);
      } catch (...) {
        // a failing script must not leave the lock held: the next test would wait on it forever
        if (fd >= 0) ::close(fd);
        throw;
      }
      fs::rename(tmp, db);
    }
    if (fd >= 0) ::close(fd);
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
