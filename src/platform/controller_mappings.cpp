#include "platform/controller_mappings.hpp"

#include <SDL.h>

#include <optional>

#include "lumo/lumo.hpp"
#include "platform/optional_file.hpp"

namespace lumo {

void addControllerMappings(const std::string& path) {
  // Read here, not through SDL_RWFromFile, which waits on a named pipe for a
  // writer and reads a device without end.
  std::optional<std::string> database = readOptionalFile(path, maxControllerMappingBytes, "controller mappings");
  if (!database || database->empty()) return;
  // SDL's verdict on the lines is ignored, as for a database it read itself.
  SDL_GameControllerAddMappingsFromRW(SDL_RWFromConstMem(database->data(), static_cast<int>(database->size())), 1);
}

}  // namespace lumo
