// The window, its renderer and how the screen is magnified into it.
#pragma once

#include <SDL.h>

#include "lumo/lumo.hpp"
#include "platform/presented_picture.hpp"

namespace lumo {

// Whether the picture is magnified by whole numbers unless the application
// says otherwise: not on the desktop, whose window has the size the player
// gave it; in a browser, whose page can have any size, yes.
bool hostScalesByWholeNumbers();

struct WindowState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* screenTexture = nullptr;
  SDL_Surface* screenPixels = nullptr;  // staging memory the conversion writes into
  Rect sourceRect{};
  Rect destinationRect{};
  double screenScale = 4.0;
  int32_t screenPaddingX = 0;
  int32_t screenPaddingY = 0;
  int32_t targetScreenWidth = 128;
  int32_t targetScreenHeight = 128;
  bool fixedSizeMode = true;
  bool integerScaleMode = hostScalesByWholeNumbers();
  ResizeFunc resizeFunc;
  // Whether the renderer was made to wait for the display's refresh, and how
  // long presenting took lately (milliseconds, a running average): a
  // renderer can claim vertical sync and still return at once (Xvfb). It
  // starts as a whole frame, so a display that does wait never sees the loop
  // sleep on its own.
  bool vsyncRequested = false;
  double presentMilliseconds = 1000.0 / 60;
  // What the last present showed, whether the last flip presented (one
  // that did not waited for no display), and the presents so far.
  PresentedPicture presented;
  bool flipPresented = true;
  uint64_t presents = 0;
};

extern WindowState windowState;

// The scaling computation for a window of w × h pixels: scale, padding,
// screen size, texture, screen and staging surface.
void applyWindowSize(int32_t w, int32_t h);

// Makes the next flip present even if the picture is unchanged: the window
// was exposed, restored, resized or refocused, and its contents may be gone.
void requestRedraw();

// Closes the window and releases its SDL objects (tests reuse the process).
void destroyWindow();

}  // namespace lumo
