#pragma once
// Test helper: a program folder of the updater's own, with its own settings and "Script"
// folder, for the tests of the updater's data module and of its window.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/core/acClassUtils.h"
#include "platform/data/TDBConnection.h"
#include "platform/data/TSQLQuery.h"

namespace fs = std::filesystem;

// A program folder of its own with its own settings, as an installation has.
class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("tessaly-script-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "Script");
    TacUtils::SetPathEXE(dir_.string());
    TacUtils::SetPastaConfiguracao((dir_ / "config").string());
  }
  void TearDown() override {
    TacUtils::SetPathEXE("");
    TacUtils::SetPastaConfiguracao("");
    fs::remove_all(dir_);
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / "Script" / name) << text;
  }
  void CopySuiteScripts() {
    for (const auto& e : fs::directory_iterator(fs::path(TESSALY_SOURCE_DIR) / "Script"))
      if (e.path().extension() == ".sql")
        fs::copy_file(e.path(), dir_ / "Script" / e.path().filename(),
                      fs::copy_options::overwrite_existing);
  }
  std::vector<std::string> Left() {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(dir_ / "Script"))
      v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  }
  int64_t Count(TDBConnection& c, const std::string& sql) {
    TSQLQuery q(c);
    q.SetSQL(sql);
    q.Open();
    return q.Rows().at(0).at(0).AsInteger();
  }
  fs::path dir_;
  std::vector<std::string> log_;
};
