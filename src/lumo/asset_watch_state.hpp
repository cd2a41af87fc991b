// The files loaded by name, watched so that a changed one is loaded again
// into the place it filled.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/files.hpp"

namespace lumo {

// What a watched file fills, in the order a check reloads them: the
// palette before the sheets that are matched against it.
enum class AssetPlace : uint8_t { Palette, Sheet, Font, Map };

// One file loaded by name.
struct WatchedAsset {
  AssetPlace place;
  int32_t slot;                // the sheet or font slot; 0 for the palette and the map
  std::string path;            // as the load read it
  FileStamp stamp;             // as last seen
  std::function<void()> load;  // the first load again: same slot, same options
};

struct AssetWatchState {
  bool on = false;
  int32_t updatesSinceCheck = 0;
  std::vector<WatchedAsset> assets;  // at most one per place and slot
};

extern AssetWatchState assetWatchState;

// Runs `load`, which reads `path` into `place` (and `slot`), and once it has
// succeeded watches the file, in place of what filled the same place
// before. A failed load leaves the watched files as they were.
void loadWatched(AssetPlace place, int32_t slot, const std::string& path, std::function<void()> load);

// Stops watching what fills `place` (and `slot`): it was filled otherwise.
void forgetWatched(AssetPlace place, int32_t slot = 0);

// Counts one update and checks the files every half second of game time
// while watching is on; the loop calls it before each update.
void watchAssetsStep();

// Looks at every watched file once and reloads those that changed; a failed
// reload keeps what was loaded and prints
// "could not reload: <path>: <reason>".
void checkWatchedAssets();

}  // namespace lumo
