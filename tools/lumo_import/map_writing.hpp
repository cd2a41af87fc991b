// Writing an imported map in a form the framework loads.
#pragma once

#include <string>

#include "lumo/lumo.hpp"

namespace lumo_import {

// The JSON that loadMapFromJson reads: width, height and one layer whose
// data holds tile + 1 for every cell (file value 1 is tile 0).
std::string mapJson(const lumo::Tilemap& map);

// Writes `map` to `path`: the binary map format when the name ends in
// ".map", the JSON of mapJson otherwise; through a temporary file, so a
// failure leaves what was there. An ImportError naming `path` when it
// cannot be written.
void writeMap(const std::string& path, const lumo::Tilemap& map);

}  // namespace lumo_import
