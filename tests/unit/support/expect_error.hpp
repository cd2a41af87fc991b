// Asserts that an action raises the framework's error of one kind with one
// whole message.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "lumo/error.hpp"

namespace lumo::testing_support {

inline void expectError(const std::function<void()>& action, ErrorKind kind, const std::string& message) {
  try {
    action();
    ADD_FAILURE() << "no error, expected " << message;
  } catch (const Error& e) {
    EXPECT_EQ(errorKindName(e.kind()), std::string(errorKindName(kind))) << e.what();
    EXPECT_EQ(std::string(e.what()), message);
  }
}

}  // namespace lumo::testing_support
