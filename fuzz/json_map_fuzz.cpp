// JSON map files: any content loads or fails with the framework's error; a
// failure leaves the map as it was; a success gives a map of width × height
// cells holding the first layer's values: 0 (or anything not an integer) is
// the empty tile 0, 1 to 256 are tiles 0 to 255, and any other number fails
// the load.
#include <nlohmann/json.hpp>

#include "map_fuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::loadMapInput(data, size, "input.json", lumo::loadMapFromJson, [&](const lumo::Tilemap& map) {
    nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr, false);
    fuzz::require(!document.is_discarded(), "a loaded map is a JSON document");
    // A size that is not an integer counts as 0.
    auto side = [](const nlohmann::json& v) { return v.is_number_integer() ? v.get<int64_t>() : 0; };
    fuzz::require(side(document["width"]) == map.w && side(document["height"]) == map.h,
                  "the map has the file's size");
    const nlohmann::json& cells = document["layers"][0]["data"];
    for (size_t i = 0; i < map.data.size(); ++i) {
      const nlohmann::json& value = cells[i];
      uint8_t expected = 0;
      if (value.is_number_integer()) {
        int64_t v = value.is_number_unsigned() ? INT64_MAX : value.get<int64_t>();
        if (value.is_number_unsigned() && value.get<uint64_t>() <= 256) v = static_cast<int64_t>(value.get<uint64_t>());
        fuzz::require(v >= 0 && v <= 256, "a loaded map holds no number outside 0 to 256");
        expected = static_cast<uint8_t>(v == 0 ? 0 : v - 1);
      }
      fuzz::require(map.data[i] == expected, "a cell holds the tile its value names");
    }
  });
  return 0;
}
