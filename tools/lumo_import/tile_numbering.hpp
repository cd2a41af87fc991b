// The map editor's global tile ids as the framework's tile numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lumo_import/editor_map.hpp"

namespace lumo_import {

// The bits of a global id that flip or rotate its tile.
constexpr uint32_t flipBits = 0xF0000000u;

// The tiles of the layer and what numbering them found.
struct NumberedTiles {
  std::string tileSet;           // the chosen set's name; empty when the map has none
  std::vector<uint8_t> tiles;    // one per cell, in the layer's order
  uint64_t droppedFlips = 0;     // cells whose flips were dropped
  uint64_t localZero = 0;        // cells holding the set's tile 0, which is never drawn
};

// Numbers the layer's cells from the tile set named `tileSetName`, or, when
// it is empty, from the one set the layer's tiles come from (the first set
// when they come from none). A tile with local id k in the set becomes tile
// k; an empty cell (id 0) is tile 0. An ImportError naming `path` and the
// cells, by the editor's coordinates, for flipped tiles (unless
// `ignoreFlips`, which drops the flips), tiles of another set or of none,
// local ids beyond 255, an unknown set or a layer using several sets with
// none chosen.
NumberedTiles numberTiles(const EditorMap& map, const std::string& path, const std::string& tileSetName,
                          bool ignoreFlips);

}  // namespace lumo_import
