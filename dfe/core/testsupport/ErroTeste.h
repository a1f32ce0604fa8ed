#pragma once
// Error helpers of the core tests: a call's EZEVaVArException asserted by its exact text, or
// that text returned for a table to compare.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dfe/core/ZEVaVArException.h"

namespace teste {

// Fails the test when `f` returns normally or the message differs; any other exception
// propagates and fails the test too.
inline void EsperarErro(const std::function<void()>& f, const std::string& msg) {
  try {
    f();
    ADD_FAILURE() << "no error, expected: " << msg;
  } catch (const EZEVaVArException& e) {
    EXPECT_EQ(std::string(e.what()), msg);
  }
}

// The text of the EZEVaVArException `f` raises, or "(nenhuma falha)" when it returns normally.
inline std::string Falha(const std::function<void()>& f) {
  try {
    f();
  } catch (const EZEVaVArException& e) {
    return e.what();
  }
  return "(nenhuma falha)";
}

}  // namespace teste
