// Test entry: SDL runs on its dummy drivers, so no display is needed.
#include <gtest/gtest.h>

#include "support/standard_streams.hpp"
#include "unit/support/environment.hpp"

int main(int argc, char** argv) {
  lumo::testing_support::setEnvironment("SDL_VIDEODRIVER", "dummy", false);
  lumo::testing_support::setEnvironment("SDL_AUDIODRIVER", "dummy", false);
  // The streams take the form the framework gives them before any test
  // captures them: a capture borrows the stream's descriptor, and a mode set
  // while it is borrowed would go with it.
  lumo::prepareStandardStreams();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
