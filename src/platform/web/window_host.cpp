// A browser's canvas takes the page's size, which can be anything: a
// fractional scale there would give pixels of uneven sizes. Keys come from
// the canvas, once a click has given it the focus, so the rest of the page
// keeps its own.
#include <SDL.h>

#include "platform/window_state.hpp"

namespace lumo {

bool hostScalesByWholeNumbers() {
  static const bool keysFromCanvas = SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  (void)keysFromCanvas;
  return true;
}

}  // namespace lumo
