#pragma once
// The suite's scripts applied, in name order, one transaction per file, to a database a bench
// made: the same database the programs work on.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/data/TDBConnection.h"
#include "platform/data/TSQLScript.h"

namespace banco_bench {

inline void AplicarScripts(TDBConnection& c) {
  namespace fs = std::filesystem;
  std::vector<fs::path> scripts;
  for (const auto& e : fs::directory_iterator(fs::path(TESSALY_SOURCE_DIR) / "Script"))
    if (e.path().extension() == ".sql") scripts.push_back(e.path());
  std::sort(scripts.begin(), scripts.end());
  for (const auto& f : scripts) {
    std::ifstream in(f);
    std::stringstream ss;
    ss << in.rdbuf();
    c.StartTransaction();
    TSQLScript::Execute(c, ss.str());
    c.Commit();
  }
}

}  // namespace banco_bench
