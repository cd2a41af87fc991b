// The stats overlay: how fast the game runs and where its frames' time
// goes, drawn into the window over the magnified picture and never into the
// screen, so screenshots and recordings do not show it.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

namespace lumo {

// One frame's times in milliseconds.
struct FrameTimes {
  float update = 0;
  float draw = 0;
  float present = 0;
};

struct StatsState {
  static constexpr int32_t graphFrames = 120;
  bool shown = false;
  std::array<FrameTimes, graphFrames> frames{};  // a ring; `newest` is the last written
  int32_t newest = graphFrames - 1;
  FrameTimes last{};
  int32_t updatesPerSecond = 0;
  // Where the current count of updates per second began (test clock ticks
  // and the loop's update counter); no count yet while `counting` is false.
  bool counting = false;
  uint32_t countTicks = 0;
  int32_t countFrame = 0;
  SDL_Texture* texture = nullptr;  // the overlay at one pixel per overlay pixel
  std::vector<uint32_t> pixels;    // ARGB, what the texture is updated from
};

extern StatsState statsState;

// Window pixels per overlay pixel, whatever the picture's magnification.
constexpr int32_t statsScale = 2;
// The overlay's size in overlay pixels.
constexpr int32_t statsWidth = 124;
constexpr int32_t statsHeight = 53;
// The overlay's top-left corner in window pixels: just inside the part of
// the picture the window shows.
SDL_Point statsPosition();

// Notes a drawn frame: the loop's last update and draw times and how long
// the frame's present took (milliseconds); counts updates per second.
void noteFrameStats(double presentMilliseconds);

// Draws the overlay into the renderer's current target, when shown.
void drawStatsOverlay(SDL_Renderer* renderer);

// Releases the overlay's texture (before its renderer goes).
void releaseStatsOverlay();

}  // namespace lumo
