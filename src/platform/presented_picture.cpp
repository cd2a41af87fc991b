// Comparing the frame about to be presented with the last one presented.
#include "platform/presented_picture.hpp"

#include <algorithm>

#include "lumo/draw_state.hpp"
#include "lumo/palette_state.hpp"
#include "platform/window_state.hpp"

namespace lumo {

namespace {

constexpr uint32_t forcedPresentMilliseconds = 1000;

}  // namespace

bool pictureChanged(const PresentedPicture& last, const WindowView& now) {
  if (!last.valid) return true;
  if (now.ticks - last.ticks >= forcedPresentMilliseconds) return true;  // unsigned: wraps harmlessly
  if (now.windowSize != last.windowSize || now.fullscreen != last.fullscreen) return true;
  if (windowState.destinationRect != last.destinationRect) return true;
  if (paletteState.palette != last.palette || drawState.displayMap != last.displayMap) return true;
  return drawState.screen.data != last.screen;
}

void rememberPicture(PresentedPicture& last, const WindowView& now) {
  last.valid = true;
  // Assigned in place: the same size every frame, so no allocation.
  last.screen.assign(drawState.screen.data.begin(), drawState.screen.data.end());
  last.palette = paletteState.palette;
  last.displayMap = drawState.displayMap;
  last.destinationRect = windowState.destinationRect;
  last.windowSize = now.windowSize;
  last.fullscreen = now.fullscreen;
  last.ticks = now.ticks;
}

}  // namespace lumo
