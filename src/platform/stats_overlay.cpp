// The stats overlay: figures and a graph of the last frames, drawn in
// software at one pixel per overlay pixel and copied into the window at a
// fixed magnification, so it reads the same at any window size.
#include "platform/stats_overlay.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "lumo/loop_state.hpp"
#include "platform/platform.hpp"
#include "platform/stats_text.hpp"
#include "platform/window_state.hpp"

namespace lumo {

// Shared by all functions here: noteFrameStats fills the frame ring and the per-second count,
// drawStatsOverlay creates the texture on first use and renders from it, and releaseStatsOverlay
// frees that texture.
StatsState statsState;

namespace {

// Colours are ARGB8888 to match the texture's format, with the top byte at full alpha.
constexpr uint32_t boxColor = 0xFF101018;
constexpr uint32_t textColor = 0xFFFFFFFF;
constexpr uint32_t updateColor = 0xFF00E436;
constexpr uint32_t drawColor = 0xFFFFEC27;
constexpr uint32_t presentColor = 0xFFFF77A8;
constexpr uint32_t budgetColor = 0xFF5F574F;

constexpr int32_t margin = 2;
constexpr int32_t lineHeight = statsGlyphHeight + 1;
// Placed below the four text lines (UPS, update, draw, present), with one spare row between.
constexpr int32_t graphTop = margin + 4 * lineHeight + 1;
constexpr int32_t graphHeight = statsHeight - margin - graphTop;
// The graph's full height is one frame at 60 frames a second.
constexpr double graphMilliseconds = 1000.0 / 60;

// Clamped to 999.99 so the figure keeps its five-character field and the line keeps its width.
std::string figure(const char* label, double milliseconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%-7s %5.2f MS", label, std::min(milliseconds, 999.99));
  return text;
}

// Nothing is clipped, so the rectangle must lie inside statsWidth × statsHeight.
void fill(std::vector<uint32_t>& pixels, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color) {
  for (int32_t row = y; row < y + h; ++row) {
    std::fill_n(pixels.begin() + static_cast<ptrdiff_t>(row) * statsWidth + x, w, color);
  }
}

// One column per frame, oldest on the left: update, draw and present
// stacked from the bottom, cut at the top.
void drawGraph(std::vector<uint32_t>& pixels, const StatsState& st) {
  // A one-row line on the graph's top row marks the full frame budget; a bar that reaches it
  // paints over it in its column.
  fill(pixels, margin, graphTop, StatsState::graphFrames, 1, budgetColor);
  const int32_t bottom = graphTop + graphHeight;  // one below the last row
  for (int32_t i = 0; i < StatsState::graphFrames; ++i) {
    // The slot after newest is the oldest in the ring, so i = 0 is drawn on the left and the
    // newest on the right.
    const FrameTimes& f = st.frames[static_cast<size_t>((st.newest + 1 + i) % StatsState::graphFrames)];
    const int32_t x = margin + i;
    double total = 0;
    int32_t top = bottom;
    for (auto [ms, color] : {std::pair{f.update, updateColor}, {f.draw, drawColor}, {f.present, presentColor}}) {
      total += ms;
      // Running totals stack the segments: with update at 4 ms and draw at 4.33 ms, draw ends at
      // 8.33 ms, half of graphMilliseconds, so it reaches halfway up.
      const int32_t reach =
          bottom - std::min(graphHeight, static_cast<int32_t>(std::lround(total / graphMilliseconds * graphHeight)));
      for (int32_t y = reach; y < top; ++y) pixels[static_cast<size_t>(y) * statsWidth + x] = color;
      // Once a bar is capped at the top, later segments find top already there and draw nothing.
      top = std::min(top, reach);
    }
  }
}

void render(std::vector<uint32_t>& pixels, const StatsState& st) {
  // Refills the whole buffer every call, which clears the last frame's picture; after the first
  // call the size stays the same.
  pixels.assign(static_cast<size_t>(statsWidth) * statsHeight, boxColor);
  drawStatsText(pixels, statsWidth, margin, margin, std::to_string(st.updatesPerSecond) + " UPS", textColor);
  drawStatsText(pixels, statsWidth, margin, margin + lineHeight, figure("UPDATE", st.last.update), updateColor);
  drawStatsText(pixels, statsWidth, margin, margin + 2 * lineHeight, figure("DRAW", st.last.draw), drawColor);
  drawStatsText(pixels, statsWidth, margin, margin + 3 * lineHeight, figure("PRESENT", st.last.present),
                presentColor);
  drawGraph(pixels, st);
}

}  // namespace

SDL_Point statsPosition() {
  const Rect& d = windowState.destinationRect;
  constexpr int32_t inset = 4;
  // Clamped at 0 so that a destination rectangle starting left of or above the window still puts
  // the overlay inside it.
  return {std::max(d.x, 0) + inset, std::max(d.y, 0) + inset};
}

void noteFrameStats(double presentMilliseconds) {
  StatsState& st = statsState;
  const LoopState& ls = loopState;
  st.last = {static_cast<float>(ls.updateMilliseconds), static_cast<float>(ls.drawMilliseconds),
             static_cast<float>(presentMilliseconds)};
  st.newest = (st.newest + 1) % StatsState::graphFrames;
  st.frames[static_cast<size_t>(st.newest)] = st.last;
  const uint32_t now = platformTicks();
  // After a reset, the first frame only opens a counting window; updatesPerSecond is left as it
  // was.
  if (!st.counting) {
    st.counting = true;
    st.countTicks = now;
    st.countFrame = ls.frame;
    return;
  }
  // Unsigned subtraction gives the right span across a tick wrap.
  const uint32_t elapsed = now - st.countTicks;
  if (elapsed < 1000) return;
  // For example, 61 frames over 1016 ms round to 60.
  st.updatesPerSecond = static_cast<int32_t>(std::lround((ls.frame - st.countFrame) * 1000.0 / elapsed));
  st.countTicks = now;
  st.countFrame = ls.frame;
}

void drawStatsOverlay(SDL_Renderer* renderer) {
  StatsState& st = statsState;
  if (!st.shown) return;
  if (!st.texture) {
    st.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, statsWidth,
                                   statsHeight);
    if (!st.texture) {
      debug(SDL_GetError());
      return;
    }
    // No blending keeps the box opaque; nearest scaling keeps its pixels square at statsScale.
    SDL_SetTextureBlendMode(st.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(st.texture, SDL_ScaleModeNearest);
  }
  render(st.pixels, st);
  if (SDL_UpdateTexture(st.texture, nullptr, st.pixels.data(), statsWidth * 4) != 0) debug(SDL_GetError());
  const SDL_Point at = statsPosition();
  const SDL_Rect dst{at.x, at.y, statsWidth * statsScale, statsHeight * statsScale};
  if (SDL_RenderCopy(renderer, st.texture, nullptr, &dst) != 0) debug(SDL_GetError());
}

void releaseStatsOverlay() {
  if (statsState.texture) SDL_DestroyTexture(statsState.texture);
  // Clearing the pointer makes the next drawStatsOverlay create the texture again.
  statsState.texture = nullptr;
}

void showStats(bool on) {
  if (statsState.shown == on) return;
  statsState.shown = on;
  // Shown, it changes every frame; hidden, the window must lose it.
  requestRedraw();
  // Restarts the UPS count at the next frame.
  statsState.counting = false;
}

bool showStats() { return statsState.shown; }

}  // namespace lumo
