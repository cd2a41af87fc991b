// The palette a sheet is matched against.
#pragma once

#include <array>
#include <ostream>
#include <string>

#include "lumo/lumo.hpp"

namespace lumo_import {

using Palette = std::array<lumo::Color, lumo::paletteSize>;

// "pico8" and "cga" are the framework's built-in sets; any other name is a
// GIMP palette file read by the framework's own loader over the pico8 set,
// exactly as a game that loads it after start-up gets it. The loader's lines
// ("matched 0:0,0,0", ...) go to `out`. An ImportError naming the file when
// it cannot be read or matches no colour line.
Palette choosePalette(const std::string& name, std::ostream& out);

}  // namespace lumo_import
