// JSON map files: any content loads or fails with the framework's error; a
// failure leaves the map as it was, a success gives a map of width × height
// cells.
#include "map_fuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::loadMapInput(data, size, "input.json", lumo::loadMapFromJson, [](const lumo::Tilemap&) {});
  return 0;
}
