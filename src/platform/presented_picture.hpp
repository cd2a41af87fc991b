// What the window showed at its last present, so that a frame that would
// show the same can leave the window alone.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "lumo/lumo.hpp"

namespace lumo {

struct PresentedPicture {
  bool valid = false;  // false: nothing presented yet, or the window asked for a redraw
  std::vector<uint8_t> screen;  // the screen's indices
  std::array<Color, paletteSize> palette{};
  std::array<int32_t, 256> displayMap{};
  Rect destinationRect{};
  Point windowSize{};
  bool fullscreen = false;
  uint32_t ticks = 0;  // platformTicks at the present
};

// What the window would show now, and when.
struct WindowView {
  Point windowSize{};
  bool fullscreen = false;
  uint32_t ticks = 0;
};

// Whether presenting now would show something other than `last` did: the
// screen's bytes, the palette, the display colour map, the destination
// rectangle, the window's size or fullscreen state differ, a redraw was
// asked for, or a second has passed (a driver may lose the picture without
// saying so).
bool pictureChanged(const PresentedPicture& last, const WindowView& now);

// Notes what a present just showed.
void rememberPicture(PresentedPicture& last, const WindowView& now);

}  // namespace lumo
