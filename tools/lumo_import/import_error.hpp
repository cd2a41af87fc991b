// The importer's one kind of failure: a line naming the file and what is
// wrong with it. Nothing is written once one is raised.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace lumo_import {

class ImportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raises "<file>: <reason>".
[[noreturn]] inline void fail(const std::string& file, const std::string& reason) {
  throw ImportError(file + ": " + reason);
}

// "1 cell", "2 cells": a count and its noun, made plural with an "s".
inline std::string counted(uint64_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace lumo_import
