// Controller mapping databases as start-up reads them: any content is read
// without waiting or failing, and adds at most one mapping per line.
#include <SDL.h>

#include <algorithm>

#include "fuzz_support.hpp"
#include "platform/controller_mappings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    return SDL_Init(SDL_INIT_GAMECONTROLLER) == 0;
  }();
  fuzz::require(started, "SDL's controller support starts");
  fuzz::silenceLog();
  const std::string name = fuzz::inputFile(data, size, "gamecontrollerdb.txt");
  const int before = SDL_GameControllerNumMappings();
  lumo::addControllerMappings(fuzz::assetFolder() + name);
  const int added = SDL_GameControllerNumMappings() - before;
  const auto lines = std::count(data, data + size, '\n') + std::count(data, data + size, '\r') + 1;
  fuzz::require(added >= 0 && added <= lines, "a database adds at most one mapping per line");
  return 0;
}
