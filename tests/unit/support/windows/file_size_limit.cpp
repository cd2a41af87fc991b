/*
 * Windows has no per-process file size limit, so this records a failure and never runs the
 * function.
 */
#include "unit/support/file_size_limit.hpp"

#include <gtest/gtest.h>

namespace lumo::testing_support {

void withFileSizeLimit(uint64_t, const std::function<void()>&) {
  ADD_FAILURE() << "Windows has no file size limit: the test should have skipped";
}

}  // namespace lumo::testing_support
