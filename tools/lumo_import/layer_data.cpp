// Layer data as an array or as encoded, possibly compressed, text.
#include "lumo_import/layer_data.hpp"

#include <optional>

#include "lumo_import/base64.hpp"
#include "lumo_import/import_error.hpp"
#include "lumo_import/layer_decompression.hpp"

namespace lumo_import {

namespace {

// The array must hold exactly count entries. Each entry must be a non-negative integer that fits
// 32 bits, so negative numbers and floats are refused.
std::vector<uint32_t> idsOfArray(const nlohmann::json& data, size_t count, const std::string& where) {
  if (data.size() != count) {
    fail(where, "data holds " + std::to_string(data.size()) + " cells, not the " + std::to_string(count) +
                    " of its size");
  }
  std::vector<uint32_t> ids(count);
  for (size_t i = 0; i < count; ++i) {
    const nlohmann::json& id = data[i];
    if (!id.is_number_unsigned() || id.get<uint64_t>() > UINT32_MAX) {
      fail(where, "data element " + std::to_string(i) + " is not a tile id: " + id.dump());
    }
    ids[i] = id.get<uint32_t>();
  }
  return ids;
}

std::vector<uint32_t> idsOfText(const std::string& text, const std::string& encoding, const std::string& compression,
                                size_t count, const std::string& where) {
  // Text data needs an explicit base64 encoding. Text with no "encoding" fails and is never
  // guessed.
  if (encoding != "base64") {
    fail(where, encoding.empty() ? "data is text with no encoding" : "unknown encoding \"" + encoding + "\"");
  }
  std::optional<std::string> compressed = decodeBase64(text);
  if (!compressed) fail(where, "data is not base64");
  // decompressLayer returns exactly count * 4 bytes or fails, so every byte read below is within
  // range.
  const std::string bytes = decompressLayer(*compressed, compression, count * 4, where);
  std::vector<uint32_t> ids(count);
  for (size_t i = 0; i < count; ++i) {
    const auto byte = [&](size_t k) { return uint32_t{static_cast<uint8_t>(bytes[4 * i + k])}; };
    // The ids are little-endian: the bytes 01 00 00 80 give 0x80000001, so the top bit of the
    // fourth byte stays set.
    ids[i] = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
  }
  return ids;
}

}  // namespace

std::vector<uint32_t> decodeLayerData(const nlohmann::json& data, const std::string& encoding,
                                      const std::string& compression, size_t count, const std::string& where) {
  if (data.is_array()) return idsOfArray(data, count, where);
  if (data.is_string()) return idsOfText(data.get_ref<const std::string&>(), encoding, compression, count, where);
  // fail never returns, so no value is needed after it.
  fail(where, "data is neither an array nor text");
}

}  // namespace lumo_import
