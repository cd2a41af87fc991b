// The tile map: creating it, its cells, and drawing it in 8-pixel tiles.
#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "lumo/asset_watch_state.hpp"
#include "lumo/draw_state.hpp"
#include "lumo/sprite_state.hpp"
#include "lumo/tilemap_state.hpp"

namespace lumo {

TilemapState tilemapState;

namespace {

constexpr int32_t tileSize = 8;

bool insideMap(const Tilemap& map, int64_t x, int64_t y) { return x >= 0 && y >= 0 && x < map.w && y < map.h; }

size_t cellIndex(const Tilemap& map, int64_t x, int64_t y) { return static_cast<size_t>(y * map.w + x); }

// The world position of the tile `cells` places after the region's origin.
int32_t tilePosition(int32_t origin, int64_t cells) {
  int64_t position = origin + cells * tileSize;
  if (position < INT32_MIN || position > INT32_MAX) throwOverflow();
  return static_cast<int32_t>(position);
}

}  // namespace

int32_t mapCellCount(int32_t w, int32_t h) {
  // Both sides are checked, not only the product: -2 x -3 is no map.
  if (w < 0) throwRange(w);
  if (h < 0) throwRange(h);
  return checkedMul(w, h);
}

Tilemap emptyMap(int32_t w, int32_t h) {
  int32_t cells = mapCellCount(w, h);
  Tilemap map;
  map.w = w;
  map.h = h;
  try {
    map.data.assign(static_cast<size_t>(cells), 0);
  } catch (const std::bad_alloc&) {
    throwValue("not enough memory for a map of " + std::to_string(w) + " x " + std::to_string(h));
  }
  return map;
}

void replaceMap(Tilemap map) { tilemapState.tilemap = std::move(map); }

void newMap(int32_t w, int32_t h) {
  replaceMap(emptyMap(w, h));
  // A map made in code is not overwritten by the file loaded before it.
  forgetWatched(AssetPlace::Map);
}

void mset(int32_t x, int32_t y, uint8_t t) {
  Tilemap& map = tilemapState.tilemap;
  if (insideMap(map, x, y)) map.data[cellIndex(map, x, y)] = t;
}

uint8_t mget(int32_t x, int32_t y) {
  const Tilemap& map = tilemapState.tilemap;
  return insideMap(map, x, y) ? map.data[cellIndex(map, x, y)] : 0;
}

int32_t mapWidth() { return tilemapState.tilemap.w; }
int32_t mapHeight() { return tilemapState.tilemap.h; }

void drawTile(int32_t t, int32_t x, int32_t y, int32_t size) {
  Rect source = getSprRect(t, 1, 1);
  Point at = worldToScreen(x, y);
  if (!overlap({at.x, at.y, size, size}, drawState.clipRect)) return;
  blitFast(currentSheet(), source.x, source.y, at.x, at.y, size, size);
}

void mapDraw(int32_t tx, int32_t ty, int32_t tw, int32_t th, int32_t dx, int32_t dy) {
  const Tilemap& map = tilemapState.tilemap;
  if (map.data.empty()) return;
  // Only the part of the region that lies on the map can draw; every cell
  // keeps its place relative to (tx, ty), so nothing else needs a visit.
  int64_t firstColumn = std::max<int64_t>(tx, 0);
  int64_t lastColumn = std::min<int64_t>(int64_t{tx} + tw - 1, map.w - 1);
  int64_t firstRow = std::max<int64_t>(ty, 0);
  int64_t lastRow = std::min<int64_t>(int64_t{ty} + th - 1, map.h - 1);
  for (int64_t j = firstRow; j <= lastRow; ++j) {
    int32_t y = tilePosition(dy, j - ty);
    for (int64_t i = firstColumn; i <= lastColumn; ++i) {
      uint8_t t = map.data[cellIndex(map, i, j)];
      if (t != 0) drawTile(t, tilePosition(dx, i - tx), y, tileSize);
    }
  }
}

}  // namespace lumo
