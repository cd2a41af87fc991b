// The platform's part of putting the framework back as it started.
#include <SDL.h>

#include "lumo/input_state.hpp"
#include "lumo/platform_interface.hpp"
#include "platform/events.hpp"
#include "platform/keymap_state.hpp"
#include "platform/paths_state.hpp"
#include "platform/recording_state.hpp"
#include "platform/stats_overlay.hpp"
#include "platform/window_state.hpp"
#include "support/files.hpp"

namespace lumo {

namespace {

// The records go with the core's input state; the devices they opened are
// closed here. An application may keep a record: it keeps no closed handle.
void closeControllers() {
  for (const LumoController& c : inputState.controllers) {
    if (c->sdlController) SDL_GameControllerClose(c->sdlController);
    c->sdlController = nullptr;
  }
}

}  // namespace

void resetPlatformState() {
  closeControllers();
  destroyWindow();
  statsState = StatsState{};
  pathState = PathState{};
  eventState = EventState{};
  keymapState = KeymapState{};
  recordingState = RecordingState{};
  fileWriteState = FileWriteState{};
}

}  // namespace lumo
