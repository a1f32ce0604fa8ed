#pragma once
// The environment of a test program started again as a helper process of one of its tests. The
// test runner may split a program into shards through GoogleTest's variables; the helper runs
// one named test and must not inherit the parent's share, or it would find no test to run.

#include <QProcessEnvironment>

inline QProcessEnvironment AmbienteDoFilho() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("GTEST_TOTAL_SHARDS");
  env.remove("GTEST_SHARD_INDEX");
  return env;
}
