// Finding the layer, placing its cells or chunks, listing the tile sets.
#include "lumo_import/editor_map.hpp"

#include <algorithm>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "lumo_import/import_error.hpp"
#include "lumo_import/layer_data.hpp"

namespace lumo_import {

namespace {

using nlohmann::json;

std::string inQuotes(const std::string& name) { return "\"" + name + "\""; }

// A text member, or "" when it is missing or no text.
std::string textOf(const json& object, const char* key) {
  auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

// A missing member, text or a float fails instead of giving a default. An unsigned value above
// INT64_MAX is refused here because get<int64_t> would not keep its value.
int64_t integerOf(const json& object, const char* key, const std::string& where) {
  auto found = object.find(key);
  if (found == object.end() || !found->is_number_integer()) fail(where, "no integer " + inQuotes(key));
  if (found->is_number_unsigned() && found->get<uint64_t>() > INT64_MAX) fail(where, inQuotes(key) + " too large");
  return found->get<int64_t>();
}

// The cell count of a w x h area, refused when negative or beyond what is imported.
size_t cellCount(int64_t w, int64_t h, const std::string& where) {
  // Each side is bounded by 2^23 before the product is taken, so w * h is at most 2^46 and cannot
  // overflow int64.
  if (w < 0 || h < 0) fail(where, "negative size " + std::to_string(w) + " x " + std::to_string(h));
  if (w > maxImportedCells || h > maxImportedCells || w * h > maxImportedCells) {
    fail(where, std::to_string(w) + " x " + std::to_string(h) + " cells, more than the " +
                    std::to_string(maxImportedCells) + " a map may have");
  }
  return static_cast<size_t>(w * h);
}

// The layer looked for, and the names of every tile layer for messages.
struct Search {
  std::string name;  // empty: the first tile layer
  // The first match in search order. It points into the parsed document and is valid only while
  // that document lives.
  const json* layer = nullptr;
  std::vector<std::string> tileLayers;
};

// Depth first, as the editor lists layers from the top: inside a group
// before the layers after it.
void search(const json& layers, Search& found) {
  // A "layers" member that is not an array, and entries that are not objects, are skipped rather
  // than refused.
  if (!layers.is_array()) return;
  for (const json& layer : layers) {
    if (!layer.is_object()) continue;
    const std::string type = textOf(layer, "type");
    const std::string name = textOf(layer, "name");
    if (type == "tilelayer") found.tileLayers.push_back(inQuotes(name));
    // Only the first match is kept, but the walk goes on so that every tile layer's name is
    // collected. With a name, a layer of any type matches, and findLayer refuses it later. With no
    // name, only tile layers match.
    if (!found.layer && (found.name.empty() ? type == "tilelayer" : name == found.name)) found.layer = &layer;
    // A group is tested before its children, so a group with the searched name wins over a
    // same-named layer inside it.
    if (type == "group" && layer.contains("layers")) search(layer["layers"], found);
  }
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  // The names were quoted by search, so two layers give "a", "b" with their quotes, and none gives
  // the word none.
  return text.empty() ? "none" : text;
}

const json& findLayer(const json& map, const std::string& path, const std::string& layerName) {
  Search found;
  found.name = layerName;
  // parseMap has already made sure "layers" is an array, so this lookup on the const document
  // finds it.
  search(map["layers"], found);
  if (!found.layer) {
    if (layerName.empty()) fail(path, "no tile layer");
    fail(path, "no layer named " + inQuotes(layerName) + " (tile layers: " + joined(found.tileLayers) + ")");
  }
  const std::string type = textOf(*found.layer, "type");
  if (type != "tilelayer") {
    fail(path, "layer " + inQuotes(layerName) + " is " + (type.empty() ? "of no type" : "a " + type) +
                   ", not a tile layer (tile layers: " + joined(found.tileLayers) + ")");
  }
  return *found.layer;
}

void readFiniteLayer(const json& layer, const std::string& where, LayerCells& cells) {
  const int64_t w = integerOf(layer, "width", where), h = integerOf(layer, "height", where);
  // Sizes are checked before any data is decoded, so decodeLayerData is asked for exactly w*h ids.
  // The casts below fit int32 because cellCount bounded each side by 2^23.
  const size_t count = cellCount(w, h, where);
  cells.w = static_cast<int32_t>(w);
  cells.h = static_cast<int32_t>(h);
  if (!layer.contains("data")) fail(where, "no \"data\"");
  cells.gids = decodeLayerData(layer["data"], textOf(layer, "encoding"), textOf(layer, "compression"), count, where);
}

// Chunks are placed at their own offsets; the layer is their bounding box.
void readInfiniteLayer(const json& layer, const std::string& where, LayerCells& cells) {
  auto chunks = layer.find("chunks");
  if (chunks == layer.end() || !chunks->is_array() || chunks->empty()) fail(where, "an infinite layer with no chunks");
  int64_t left = std::numeric_limits<int64_t>::max(), top = left;
  int64_t right = std::numeric_limits<int64_t>::min(), bottom = right;
  for (const json& chunk : *chunks) {
    if (!chunk.is_object()) fail(where, "a chunk that is no object");
    const int64_t x = integerOf(chunk, "x", where), y = integerOf(chunk, "y", where);
    const std::string at = where + ", chunk at (" + std::to_string(x) + "," + std::to_string(y) + ")";
    const int64_t w = integerOf(chunk, "width", at), h = integerOf(chunk, "height", at);
    // Called here only to refuse bad sizes. The second pass recomputes w * h for each chunk.
    cellCount(w, h, at);
    // Far-off chunks are refused by the size of the box they make.
    if (x < -maxImportedCells * 256 || y < -maxImportedCells * 256 || x > maxImportedCells * 256 ||
        y > maxImportedCells * 256) {
      // The bound, 2^31 either way, keeps x + w and the box sizes below far from int64 overflow.
      fail(at, "too far out");
    }
    left = std::min(left, x);
    top = std::min(top, y);
    // For example, two 16x16 chunks at (-16,0) and (16,0) give left -16, right 32, top 0 and
    // bottom 16, so the box is 48 x 16.
    right = std::max(right, x + w);
    bottom = std::max(bottom, y + h);
  }
  const size_t count = cellCount(right - left, bottom - top, where);
  cells.x0 = left;
  cells.y0 = top;
  cells.w = static_cast<int32_t>(right - left);
  cells.h = static_cast<int32_t>(bottom - top);
  // Cells that no chunk covers stay 0.
  cells.gids.assign(count, 0);
  const std::string encoding = textOf(layer, "encoding"), compression = textOf(layer, "compression");
  for (const json& chunk : *chunks) {
    // The first pass validated these members as integers, so a plain get is enough. Every chunk is
    // decoded with the layer's encoding and compression.
    const int64_t x = chunk["x"].get<int64_t>(), y = chunk["y"].get<int64_t>();
    const int64_t w = chunk["width"].get<int64_t>(), h = chunk["height"].get<int64_t>();
    const std::string at = where + ", chunk at (" + std::to_string(x) + "," + std::to_string(y) + ")";
    if (!chunk.contains("data")) fail(at, "no \"data\"");
    const std::vector<uint32_t> ids =
        decodeLayerData(chunk["data"], encoding, compression, static_cast<size_t>(w * h), at);
    for (int64_t row = 0; row < h; ++row) {
      // Copied row by row because a chunk's rows are w wide while the layer's rows are cells.w
      // wide. With left -16, a chunk at x 16 lands at column 32. Where chunks overlap, a later
      // chunk overwrites an earlier one.
      std::copy_n(ids.begin() + row * w, w, cells.gids.begin() + (y - top + row) * cells.w + (x - left));
    }
  }
}

// A missing or non-array "tilesets" gives no sets instead of failing. A negative firstgid is
// clamped to 0.
std::vector<TileSet> readTileSets(const json& map, const std::string& path) {
  std::vector<TileSet> sets;
  auto list = map.find("tilesets");
  if (list == map.end() || !list->is_array()) return sets;
  for (const json& set : *list) {
    if (!set.is_object()) fail(path, "a tile set that is no object");
    const int64_t firstGid = integerOf(set, "firstgid", path + ": tile set " + inQuotes(textOf(set, "name")));
    std::string name = textOf(set, "name");
    // A tile set kept in a file of its own is named here by that file.
    if (name.empty()) name = std::filesystem::path(textOf(set, "source")).stem().string();
    sets.push_back({name, static_cast<uint64_t>(std::max<int64_t>(firstGid, 0))});
  }
  return sets;
}

json parseMap(const std::string& path, const std::string& text) {
  json map;
  try {
    map = json::parse(text);
  } catch (const json::parse_error& e) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    // A parse failure on text whose first non-blank character is '<' is taken to be an XML map and
    // gets its own message.
    if (first != std::string::npos && text[first] == '<') {
      fail(path, "an XML map, not JSON: save it from the map editor as JSON");
    }
    fail(path, "not a JSON map (parse error at byte " + std::to_string(e.byte) + ")");
  }
  if (!map.is_object() || !map.contains("layers") || !map["layers"].is_array()) {
    fail(path, "not a map: no \"layers\" array");
  }
  return map;
}

}  // namespace

// Tile sets are read before the layer is looked up, so a broken tile set is reported even when the
// layer is fine.
EditorMap readEditorMap(const std::string& path, const std::string& text, const std::string& layerName) {
  const json map = parseMap(path, text);
  EditorMap result;
  result.tileSets = readTileSets(map, path);
  const json& layer = findLayer(map, path, layerName);
  result.layer.name = textOf(layer, "name");
  const std::string where = path + ": layer " + inQuotes(result.layer.name);
  auto infiniteMember = map.find("infinite");
  // The map is treated as infinite if its "infinite" member is true or if the chosen layer has
  // "chunks". An "infinite" member that is not a boolean is ignored.
  const bool infinite = (infiniteMember != map.end() && infiniteMember->is_boolean() && infiniteMember->get<bool>()) ||
                        layer.contains("chunks");
  if (infinite) {
    readInfiniteLayer(layer, where, result.layer);
  } else {
    readFiniteLayer(layer, where, result.layer);
  }
  return result;
}

}  // namespace lumo_import
