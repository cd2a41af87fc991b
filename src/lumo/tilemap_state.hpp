// The one tile map and the sprite flags.
#pragma once

#include <array>
#include <cstdint>

#include "lumo/lumo.hpp"

namespace lumo {

// Sprites 0 to 127 carry flags; the higher sprite numbers have none.
constexpr int32_t spriteFlagCount = 128;

struct TilemapState {
  Tilemap tilemap{};                                    // no cells until created or loaded
  std::array<uint8_t, spriteFlagCount> spriteFlags{};  // bit f of entry s is flag f of sprite s
};

extern TilemapState tilemapState;

// The cell count of a w x h map: a negative side is the range error, a count
// beyond 32 bits the overflow error. Allocates nothing.
int32_t mapCellCount(int32_t w, int32_t h);

// A w x h map of empty cells, checked as mapCellCount does. A failed
// allocation is the value error "not enough memory for a map of <w> x <h>".
// Loaders fill one of these and only then replace the map with it.
Tilemap emptyMap(int32_t w, int32_t h);

// Makes `map` the one tile map; the loaders call it once the whole file is read.
void replaceMap(Tilemap map);

}  // namespace lumo
