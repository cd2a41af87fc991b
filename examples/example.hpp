// What the examples share: "--frames N", which ends a run after N frames
// (the build's smoke tests use it), and the folder each example's own assets
// travel in beside the executable.
#pragma once

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "lumo/lumo.hpp"

namespace example {

// Counts drawn frames and ends the loop after "--frames N"; without the
// option (or with 0) the program runs until closed.
class FrameLimit {
 public:
  FrameLimit(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
      if (std::string(argv[i]) == "--frames") limit_ = std::strtol(argv[i + 1], nullptr, 10);
    }
  }
  // Call once at the end of each draw callback.
  void count() {
    if (++drawn_ == limit_) lumo::shutdown();
  }
  long drawn() const { return drawn_; }

 private:
  long limit_ = 0;
  long drawn_ = 0;
};

// examples/<name> beside the executable: the build copies the example's
// assets there. Point setAssetPath at it to load them.
inline std::string assetFolder(const std::string& name) {
  char* base = SDL_GetBasePath();
  std::string folder = base ? base : "./";
  SDL_free(base);
  return folder + "examples/" + name;
}

}  // namespace example
