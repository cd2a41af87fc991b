// A tile layer's (or chunk's) "data": the global ids of its cells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lumo_import {

// The `count` ids `data` holds: an array of integers, or base64 text of
// little-endian 32-bit ids under `encoding` ("base64") and `compression`
// ("", "zlib", "gzip" or "zstd"). An ImportError "<where>: <reason>" when
// it holds another number of cells or is not such data.
std::vector<uint32_t> decodeLayerData(const nlohmann::json& data, const std::string& encoding,
                                      const std::string& compression, size_t count, const std::string& where);

}  // namespace lumo_import
