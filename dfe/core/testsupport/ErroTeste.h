#pragma once
// Asserts that a call raises EZEVaVArException with exactly the given text.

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

}  // namespace teste
