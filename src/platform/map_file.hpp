// Where map files live.
#pragma once

#include <cstdint>
#include <string>

#include "lumo/lumo.hpp"
#include "support/files.hpp"

namespace lumo {

// assetPath + "/maps/" + name, joined as given: messages name the file by
// `name` alone.
std::string mapPath(const std::string& name);

// Writes `map` in the binary map format to exactly `path`, through a
// temporary file renamed over it once whole: a failure leaves what was there.
SaveResult writeBinaryMap(const std::string& path, const Tilemap& map);

// The largest JSON map file read, 64 MiB: room for a 5000 x 5000 map at two
// bytes a cell with plenty to spare, and a bound on what a load may cost.
constexpr uint64_t maxJsonMapBytes = uint64_t{64} << 20;

}  // namespace lumo
