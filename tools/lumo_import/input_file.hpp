// Reading an input file whole, of a bounded size.
#pragma once

#include <cstddef>
#include <string>

namespace lumo_import {

// The bytes of the regular file `path`, at most `maxBytes` of them; an
// ImportError naming the file when it is missing, not a readable regular
// file, larger or empty.
std::string readInput(const std::string& path, size_t maxBytes);

}  // namespace lumo_import
