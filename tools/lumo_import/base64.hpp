// Base64 as the map editor writes layer data.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumo_import {

// The bytes that the standard base64 `text` encodes; padding may be left
// out and whitespace is skipped. Nothing for any other character, a
// misplaced "=" or a length no encoder writes.
std::optional<std::string> decodeBase64(std::string_view text);

}  // namespace lumo_import
