// What the examples share: "--frames N", which ends a run after N frames
// (the build's smoke tests use it), the input session options, and the
// folder each example's own assets travel in beside the executable.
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

// "--record FILE": the run's input goes into the session file FILE.
// "--replay FILE": the session file's input is played back instead of the
// devices', at the game's pace; live input resumes at its end.
// "--gif OUT" with --replay: the replay runs unpaced, and at its end the
// last seconds are saved as the GIF OUT and the program stops. A session
// file that cannot be replayed ends the program with status 1.
class Session {
 public:
  Session(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
      std::string option = argv[i];
      if (option == "--record") record_ = argv[i + 1];
      if (option == "--replay") replay_ = argv[i + 1];
      if (option == "--gif") gif_ = argv[i + 1];
    }
  }
  // Call after createWindow, before run. False when the replay was refused.
  bool start() {
    if (!record_.empty()) lumo::recordInput(record_);
    if (replay_.empty()) return true;
    if (gif_.empty()) return lumo::replayInput(replay_);
    return lumo::replayInput(
        replay_,
        [gif = gif_] {
          lumo::saveRecordingAs(gif);
          lumo::shutdown();
        },
        lumo::ReplayPace::Unpaced);
  }

 private:
  std::string record_, replay_, gif_;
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
