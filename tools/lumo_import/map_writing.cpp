// Maps written by the framework's own binary writer, or as its JSON.
#include "lumo_import/map_writing.hpp"

#include "lumo_import/import_error.hpp"
#include "platform/map_file.hpp"
#include "support/files.hpp"

namespace lumo_import {

std::string mapJson(const lumo::Tilemap& map) {
  std::string text = "{\"width\":" + std::to_string(map.w) + ",\"height\":" + std::to_string(map.h) +
                     ",\"layers\":[{\"data\":[";
  text.reserve(text.size() + map.data.size() * 4 + 8);
  for (size_t i = 0; i < map.data.size(); ++i) {
    // The first cell of each row (i % w == 0) is preceded by ",\n", so each map row sits on its
    // own line. With w = 3, this happens before indices 3 and 6.
    if (i > 0) text += i % static_cast<size_t>(map.w) == 0 ? ",\n" : ",";
    // int{} widens the byte, so tile 255 is written as 256 instead of wrapping to 0, and it is
    // printed as a number, not a character.
    text += std::to_string(int{map.data[i]} + 1);
  }
  text += "]}]}\n";
  return text;
}

void writeMap(const std::string& path, const lumo::Tilemap& map) {
  const lumo::SaveResult saved =
      path.ends_with(".map") ? lumo::writeBinaryMap(path, map) : lumo::writeFileReplacing(path, mapJson(map));
  if (saved != lumo::SaveResult::Saved) fail(path, "cannot be written");
}

}  // namespace lumo_import
