// Test entry: SDL runs on its dummy drivers, so no display is needed.
#include <gtest/gtest.h>

#include "unit/support/environment.hpp"

int main(int argc, char** argv) {
  lumo::testing_support::setEnvironment("SDL_VIDEODRIVER", "dummy", false);
  lumo::testing_support::setEnvironment("SDL_AUDIODRIVER", "dummy", false);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
