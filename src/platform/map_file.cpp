// Map files in the asset folder's maps folder, JSON or binary by the name.
#include "platform/map_file.hpp"

#include "lumo/lumo.hpp"
#include "platform/paths_state.hpp"

namespace lumo {

std::string mapPath(const std::string& name) { return pathState.assetPath + "/maps/" + name; }

void loadMap(const std::string& fileName) {
  // The suffix is compared exactly: "level.JSON" is a binary map.
  if (fileName.ends_with(".json")) {
    loadMapFromJson(fileName);
  } else {
    loadMapBinary(fileName);
  }
}

}  // namespace lumo
