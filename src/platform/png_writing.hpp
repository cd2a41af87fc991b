// Writing RGBA pixels as a PNG file.
#pragma once

#include <cstdint>
#include <vector>

#include "support/files.hpp"

namespace lumo {

// Writes the w × h RGBA pixels (four bytes each, rows from the top) as a
// PNG through `out` and commits it; false, with no file left, when it
// cannot be written whole.
bool writePng(FileWriter& out, int32_t w, int32_t h, const std::vector<uint8_t>& rgba);

}  // namespace lumo
