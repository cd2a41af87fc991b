// Runs an action on a full disk: files may not grow beyond a limit.
#pragma once

#include <cstdint>
#include <functional>

namespace lumo::testing_support {

// Runs `action` while no file may grow beyond `bytes` (root included):
// a write past the limit fails instead of raising SIGXFSZ. Only where
// systemFeatures.fileSizeLimit holds; elsewhere the test fails.
void withFileSizeLimit(uint64_t bytes, const std::function<void()>& action);

}  // namespace lumo::testing_support
