/*
 * Initialises systemFeatures with five true flags for POSIX builds, so tests that depend on those
 * flags run here.
 */
#include "unit/support/system_features.hpp"

namespace lumo::testing_support {

const SystemFeatures systemFeatures{true, true, true, true, true};

}  // namespace lumo::testing_support
