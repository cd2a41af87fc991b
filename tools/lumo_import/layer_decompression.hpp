// Undoing the compression of a map layer's data.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lumo_import {

// The bytes `compressed` holds under `method` ("" for none, "zlib", "gzip"
// or "zstd"), which must be exactly `expected` bytes: more is given up as
// soon as it passes, so a small layer cannot inflate to gigabytes. An
// ImportError "<where>: <reason>" for an unknown method, damaged data or
// another size.
std::string decompressLayer(std::string_view compressed, const std::string& method, size_t expected,
                            const std::string& where);

}  // namespace lumo_import
