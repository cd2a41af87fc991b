// Shared by the map-file targets: the input loaded over a known map.
#pragma once

#include "fuzz_support.hpp"
#include "lumo/tilemap_state.hpp"

namespace fuzz {

// Writes the input as maps/<name> and loads it with `load` over a known 3 × 2
// map. A success must give width × height cells (and pass `onLoaded`), a
// failure the framework's error with the known map left as it was.
template <typename Check>
void loadMapInput(const uint8_t* data, size_t size, const std::string& name, void (*load)(const std::string&),
                  Check onLoaded) {
  silenceLog();
  inputFile(data, size, "maps/" + name);
  lumo::newMap(3, 2);
  lumo::mset(2, 1, 7);
  const lumo::Tilemap before = lumo::tilemapState.tilemap;
  try {
    load(name);
  } catch (const lumo::Error&) {
    require(sameMap(lumo::tilemapState.tilemap, before), "a failed map load changes nothing");
    return;
  }
  const lumo::Tilemap& map = lumo::tilemapState.tilemap;
  require(map.w >= 0 && map.h >= 0, "a loaded map has no negative side");
  require(map.data.size() == static_cast<size_t>(map.w) * static_cast<size_t>(map.h),
          "a loaded map holds width × height cells");
  onLoaded(map);
}

}  // namespace fuzz
