// Event dispatch: the application's hooks and the framework's own handling
// of one SDL event.
#pragma once

#include <SDL.h>

#include "lumo/lumo.hpp"
#include "platform/platform.hpp"
#include "support/shared_callback.hpp"

namespace lumo {

struct EventState {
  SharedCallback<bool(const SDL_Event&)> eventFunc;  // sees every event first; true consumes it
  SharedCallback<void(const std::string&)> textFunc;  // receives the text of text-input events
  bool muted = false;   // toggled by Ctrl+M
  // Opens a URL with the desktop's handler, 0 on success (replaceable in
  // tests). SDL's fails only when it cannot start a process for the opener.
  int (*openUrl)(const char*) = SDL_OpenURL;
  // Shows a folder in the file browser for F11, 0 on success (replaceable
  // in tests).
  int (*showFolder)(const std::string&) = showFolderInFileBrowser;
};

extern EventState eventState;

// Mouse, controllers, window, quit and keys: everything an event changes in
// the framework's state.
void appHandleEvent(const SDL_Event& event);

}  // namespace lumo
