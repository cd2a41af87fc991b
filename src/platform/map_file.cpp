// Map files in the asset folder's maps folder, JSON or binary by the name.
#include "platform/map_file.hpp"

#include "lumo/lumo.hpp"
#include "platform/paths_state.hpp"

namespace lumo {

std::string mapPath(const std::string& name) { return pathState.assetPath + "/maps/" + name; }

void loadMap(const std::string& fileName) {
  // The suffixes are compared exactly: "level.JSON" is a binary map.
  // ".tmj" is what map editors now name the same JSON layout.
  if (fileName.ends_with(".json") || fileName.ends_with(".tmj")) {
    loadMapFromJson(fileName);
  } else {
    loadMapBinary(fileName);
  }
}

}  // namespace lumo
