// Choosing the tile set and checking every cell against it.
#include "lumo_import/tile_numbering.hpp"

#include <algorithm>
#include <set>

#include "lumo_import/import_error.hpp"

namespace lumo_import {

namespace {

// The cells named in a message: the first few, then how many more.
constexpr size_t namedCells = 10;

// Cells found wanting, by their index in the layer.
class CellList {
 public:
  // Only the first namedCells indices are kept, but every call is counted. With 25 bad cells,
  // describe names 10 and adds " and 15 more".
  void add(size_t index) {
    if (indices_.size() < namedCells) indices_.push_back(index);
    ++count_;
  }
  bool empty() const { return count_ == 0; }

  // "(3,0), (4,1)" and " and 5 more", by the editor's coordinates.
  std::string describe(const LayerCells& layer) const {
    std::string text;
    for (size_t index : indices_) {
      // Layer indices run row by row. For example, with w = 4, x0 = -2 and y0 = 1, index 6 becomes
      // (0,2).
      const int64_t x = layer.x0 + static_cast<int64_t>(index % static_cast<size_t>(layer.w));
      const int64_t y = layer.y0 + static_cast<int64_t>(index / static_cast<size_t>(layer.w));
      text += (text.empty() ? "" : ", ") + ("(" + std::to_string(x) + "," + std::to_string(y) + ")");
    }
    if (count_ > indices_.size()) text += " and " + std::to_string(count_ - indices_.size()) + " more";
    return text;
  }

 private:
  std::vector<size_t> indices_;
  uint64_t count_ = 0;
};

std::string inQuotes(const std::string& name) { return "\"" + name + "\""; }

// The set a global id (flips removed) belongs to: the one with the greatest
// first id not above it; -1 for none.
int setOf(uint32_t gid, const std::vector<TileSet>& sets) {
  // Every set is scanned, so the sets need not be sorted by first id. With first ids 1 and 65, id
  // 64 belongs to the first set and id 70 to the second, as its local tile 5. Between equal first
  // ids, the earlier set wins.
  int found = -1;
  for (size_t i = 0; i < sets.size(); ++i) {
    if (sets[i].firstGid <= gid && (found < 0 || sets[i].firstGid > sets[static_cast<size_t>(found)].firstGid)) {
      found = static_cast<int>(i);
    }
  }
  return found;
}

std::string setNames(const std::vector<TileSet>& sets, const std::set<int>& which) {
  std::string text;
  for (int i : which) text += (text.empty() ? "" : ", ") + inQuotes(sets[static_cast<size_t>(i)].name);
  return text;
}

int chooseSet(const EditorMap& map, const std::string& path, const std::string& name) {
  const std::vector<TileSet>& sets = map.tileSets;
  if (!name.empty()) {
    // The first set of that name is used, even when the layer's tiles come from other sets; those
    // cells are then reported one by one in numberTiles.
    auto named = std::find_if(sets.begin(), sets.end(), [&](const TileSet& set) { return set.name == name; });
    if (named == sets.end()) {
      std::set<int> all;
      // The error lists every set the map has, or "none" when it has no sets.
      for (size_t i = 0; i < sets.size(); ++i) all.insert(static_cast<int>(i));
      fail(path, "no tile set named " + inQuotes(name) + " (tile sets: " + (all.empty() ? "none" : setNames(sets, all)) +
                     ")");
    }
    return static_cast<int>(named - sets.begin());
  }
  std::set<int> used;
  for (uint32_t raw : map.layer.gids) {
    // The flips are masked off so that a flipped tile still counts toward its set. Id 0 is an
    // empty cell and belongs to no set.
    const uint32_t gid = raw & ~flipBits;
    if (gid != 0) used.insert(setOf(gid, sets));
  }
  used.erase(-1);  // ids of no set are named cell by cell later
  if (used.size() > 1) {
    fail(path, "layer " + inQuotes(map.layer.name) + " uses the tile sets " + setNames(sets, used) +
                   ": choose one with --tileset");
  }
  if (used.size() == 1) return *used.begin();
  // When every tile id is 0 or of no set, the first set is used; -1 comes only from a map with no
  // sets.
  return sets.empty() ? -1 : 0;
}

}  // namespace

NumberedTiles numberTiles(const EditorMap& map, const std::string& path, const std::string& tileSetName,
                          bool ignoreFlips) {
  const int chosen = chooseSet(map, path, tileSetName);
  NumberedTiles result;
  if (chosen >= 0) result.tileSet = map.tileSets[static_cast<size_t>(chosen)].name;
  // The tiles start zero-filled, so empty cells and rejected cells stay tile 0.
  result.tiles.assign(map.layer.gids.size(), 0);
  CellList flipped, otherSet, beyond;
  for (size_t i = 0; i < map.layer.gids.size(); ++i) {
    const uint32_t raw = map.layer.gids[i];
    // Flips are checked before the empty-cell test, so flip bits on id 0 are still counted.
    if (raw & flipBits) {
      if (ignoreFlips) {
        ++result.droppedFlips;
      } else {
        flipped.add(i);
      }
    }
    const uint32_t gid = raw & ~flipBits;
    if (gid == 0) continue;
    // When chosen is -1 the map has no sets, so every nonzero id here is of no set.
    if (chosen < 0 || setOf(gid, map.tileSets) != chosen) {
      otherSet.add(i);
      continue;
    }
    // setOf picked this set, so gid is at least its firstGid and the subtraction cannot wrap. For
    // example, firstGid 65 and gid 321 give local 256, which is beyond.
    const uint64_t local = gid - map.tileSets[static_cast<size_t>(chosen)].firstGid;
    if (local > 255) {
      beyond.add(i);
      continue;
    }
    // Counted only so that importMap can warn about it; the cell is still written as tile 0.
    if (local == 0) ++result.localZero;
    result.tiles[i] = static_cast<uint8_t>(local);
  }
  const std::string set = chosen < 0 ? "no tile set" : "tile set " + inQuotes(result.tileSet);
  // The checks fail in this order: tiles with no set at all, then flips, then other sets, then ids
  // beyond 255. Only the first check that finds cells is reported.
  if (!otherSet.empty() && chosen < 0) fail(path, "tiles but no tile set in cells " + otherSet.describe(map.layer));
  if (!flipped.empty()) {
    fail(path, "flipped or rotated tiles in cells " + flipped.describe(map.layer) +
                   ": lumo maps cannot flip tiles (--ignore-flips drops the flips)");
  }
  if (!otherSet.empty()) fail(path, "tiles not of " + set + " in cells " + otherSet.describe(map.layer));
  if (!beyond.empty()) {
    fail(path, "tiles beyond the first 256 of " + set + " in cells " + beyond.describe(map.layer) +
                   ": a lumo tile is one of 256 sprites");
  }
  return result;
}

}  // namespace lumo_import
