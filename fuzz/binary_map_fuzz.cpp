// Binary map files: any content loads or fails with the framework's error; a
// failure leaves the map as it was; a loaded map holds the cells the file
// stores after its 8-byte header, and saving it and loading the saved file
// gives the same map back.
#include <algorithm>

#include "map_fuzz.hpp"
#include "support/files.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::loadMapInput(data, size, "input.map", lumo::loadMapBinary, [&](const lumo::Tilemap& map) {
    size_t stored = std::min(map.data.size(), size >= 8 ? size - 8 : 0);
    for (size_t i = 0; i < stored; ++i) fuzz::require(map.data[i] == data[8 + i], "cells read as stored");
    const lumo::Tilemap loaded = map;
    // The disk flush proves nothing here and would cost most of the run.
    lumo::fileWriteState.sync = [](int) { return 0; };
    lumo::saveMap("saved.map");
    lumo::newMap(1, 1);
    lumo::loadMapBinary("saved.map");
    fuzz::require(fuzz::sameMap(lumo::tilemapState.tilemap, loaded), "a saved map loads back the same");
  });
  return 0;
}
