// Where map files live.
#pragma once

#include <cstdint>
#include <string>

namespace lumo {

// assetPath + "/maps/" + name, joined as given: messages name the file by
// `name` alone.
std::string mapPath(const std::string& name);

// The largest JSON map file read, 64 MiB: room for a 5000 x 5000 map at two
// bytes a cell with plenty to spare, and a bound on what a load may cost.
constexpr uint64_t maxJsonMapBytes = uint64_t{64} << 20;

}  // namespace lumo
