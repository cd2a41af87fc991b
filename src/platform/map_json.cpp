// JSON maps: width, height and the first layer's cells, counted from 1.
#include <nlohmann/json.hpp>

#include "lumo/tilemap_state.hpp"
#include "platform/map_file.hpp"

namespace lumo {

namespace {

using nlohmann::json;

// A node the map needs as an object or an array. JSON null counts as no
// node at all.
const json& expectKind(const json& node, json::value_t kind) {
  if (node.is_null()) throwAssertion("not isNil(node)");
  if (node.type() != kind) {
    throwAssertion(kind == json::value_t::object ? "node.kind == JObject" : "node.kind == JArray");
  }
  return node;
}

const json& asObject(const json& node) { return expectKind(node, json::value_t::object); }
const json& asArray(const json& node) { return expectKind(node, json::value_t::array); }

const json& member(const json& object, const char* key) {
  auto found = object.find(key);
  if (found == object.end()) throwKey(key);
  return *found;
}

// A size: an integer that fits 32 bits; any other kind of value counts as 0.
int32_t sizeOf(const json& value) {
  if (value.is_number_unsigned()) {
    uint64_t u = value.get<uint64_t>();
    if (u > INT32_MAX) throw Error(ErrorKind::Range, "value out of range: " + std::to_string(u));
    return static_cast<int32_t>(u);
  }
  if (value.is_number_integer()) {
    int64_t i = value.get<int64_t>();
    if (i < INT32_MIN || i > INT32_MAX) throwRange(i);
    return static_cast<int32_t>(i);
  }
  return 0;
}

// The file counts tiles from 1 and writes 0 for no tile: the low 8 bits
// minus 1, so 1 is the empty tile 0 and 0 (or a non-integer) is tile 255.
uint8_t tileOf(const json& value) {
  uint64_t low = 0;
  if (value.is_number_unsigned()) {
    low = value.get<uint64_t>();
  } else if (value.is_number_integer()) {
    low = static_cast<uint64_t>(value.get<int64_t>());
  }
  return static_cast<uint8_t>(low - 1);
}

}  // namespace

void loadMapFromJson(const std::string& fileName) {
  json document = readJsonFile(mapPath(fileName));
  const json& root = asObject(document);
  int32_t w = sizeOf(member(root, "width"));
  int32_t h = sizeOf(member(root, "height"));
  size_t cells = static_cast<size_t>(mapCellCount(w, h));
  const json& layers = asArray(member(root, "layers"));
  if (layers.empty()) throwIndex();
  const json& data = asArray(member(asObject(layers[0]), "data"));
  // A short array fails before anything is allocated for the map.
  if (data.size() < cells) throwIndex();
  Tilemap map = emptyMap(w, h);
  for (size_t i = 0; i < cells; ++i) map.data[i] = tileOf(data[i]);
  replaceMap(std::move(map));
}

}  // namespace lumo
