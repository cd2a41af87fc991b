// The map editor's JSON maps as far as importing one tile layer needs them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumo_import {

// The most cells an imported map may have: 8 Mi, 2896 x 2896 for example.
// Its JSON then stays within what the framework's JSON map loader reads.
constexpr int64_t maxImportedCells = int64_t{1} << 23;

// A tile set of the map: its name (for a tile set in a file of its own, the
// file's name without folder and suffix) and the global id of its tile 0.
struct TileSet {
  std::string name;
  uint64_t firstGid = 0;
};

// One tile layer's cells as global ids, flip bits included, row by row.
// Cell i stands at the editor's (x0 + i mod w, y0 + i div w): an infinite
// map's chunks may lie at negative positions.
struct LayerCells {
  std::string name;
  int64_t x0 = 0, y0 = 0;
  int32_t w = 0, h = 0;
  std::vector<uint32_t> gids;
};

// A map read for importing.
struct EditorMap {
  std::vector<TileSet> tileSets;  // as the file lists them
  LayerCells layer;
};

// Reads the JSON map `text` of `path` and the tile layer named `layerName`
// (at any depth inside groups), or the first tile layer when it is empty.
// Layer data may be an array of ids or base64 text, uncompressed or
// compressed with zlib, gzip or zstd; an infinite map's chunks are placed at
// their offsets in their bounding box. An ImportError naming `path` for text
// that is no such map, a layer that is missing or no tile layer, an infinite
// layer with no chunks, data of the wrong size, or more than maxImportedCells.
EditorMap readEditorMap(const std::string& path, const std::string& text, const std::string& layerName);

}  // namespace lumo_import
