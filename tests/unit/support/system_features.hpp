// What the system under test offers that some tests need, one definition per
// system (support/posix, support/windows). A test that needs what is missing
// skips, naming it.
#pragma once

#include <gtest/gtest.h>

namespace lumo::testing_support {

struct SystemFeatures {
  bool posixModes;     // permission bits that chmod sets and the writer keeps
  bool symlinks;       // symbolic links that can be made and followed
  bool fileSizeLimit;  // a per-process limit on file sizes (ulimit -f)
  bool namedPipes;     // named pipes (FIFOs) and devices inside folders
  bool folderFlush;    // a rename lasts through a crash once its folder is flushed
                       // (false: the rename itself writes through)
};

extern const SystemFeatures systemFeatures;

}  // namespace lumo::testing_support

// Skips the test unless the system has `feature`, a SystemFeatures field;
// the reason names what the test needs.
#define LUMO_SKIP_WITHOUT(feature, needs)                          \
  if (!lumo::testing_support::systemFeatures.feature) GTEST_SKIP() \
      << "needs " needs
