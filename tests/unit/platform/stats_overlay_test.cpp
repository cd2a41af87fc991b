// The stats overlay, read back from SDL's software renderer on the dummy
// driver: a box of figures and a graph at two window pixels per overlay
// pixel in the window's top-left corner, the same size whatever the
// window's, over a picture that is otherwise untouched; presented every
// frame while shown, gone with the next frame once hidden; and never in a
// screenshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/stats_overlay.hpp"
#include "unit/platform/events_fixture.hpp"
#include "unit/platform/recording_fixture.hpp"

namespace {

using namespace lumo;
using namespace lumo::testing_support;

constexpr uint32_t background = 0x05050A;
constexpr uint32_t boxColor = 0x101018;
constexpr uint32_t white = 0xFFFFFF;

uint32_t frameTicks = 0;
uint32_t frameClock() { return frameTicks; }

class StatsOverlay : public RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    loopClock.ticks = frameClock;
    frameTicks = 1000;
  }
  void TearDown() override {
    loopClock = Clock{};
    RecordingTest::TearDown();
  }

  // A flip 16 ms after the last.
  static void nextFrame() {
    frameTicks += 16;
    flip();
  }

  struct Window {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
  };

  static Window readWindow() {
    Window win;
    SDL_GetRendererOutputSize(windowState.renderer, &win.w, &win.h);
    win.pixels.resize(static_cast<size_t>(win.w) * win.h);
    EXPECT_EQ(SDL_RenderReadPixels(windowState.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, win.pixels.data(),
                                   win.w * 4),
              0)
        << SDL_GetError();
    for (uint32_t& p : win.pixels) p &= 0xFFFFFF;
    return win;
  }

  static uint32_t rgbOf(uint8_t index) {
    const Color& c = paletteState.palette[drawState.displayMap[index] & 15];
    return static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
  }

  // The first pixel outside `box` (window pixels) that is not the
  // magnified screen or the background around it; empty when all agree.
  static std::string firstWrongPixelOutside(const Window& win, const SDL_Rect& box) {
    const Rect& d = windowState.destinationRect;
    const Surface& s = drawState.screen;
    const double scale = windowState.screenScale;
    for (int y = 0; y < win.h; ++y) {
      for (int x = 0; x < win.w; ++x) {
        if (x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h) continue;
        const bool inside = x >= d.x && x < d.x + d.w && y >= d.y && y < d.y + d.h;
        const uint32_t wanted =
            inside ? rgbOf(s.data[static_cast<size_t>((y - d.y) / scale) * s.w + static_cast<size_t>((x - d.x) / scale)])
                   : background;
        if (win.at(x, y) != wanted) {
          std::ostringstream text;
          text << "pixel (" << x << ", " << y << "): " << std::hex << win.at(x, y) << " instead of " << wanted;
          return text.str();
        }
      }
    }
    return "";
  }

  static SDL_Rect overlayBox() {
    const SDL_Point at = statsPosition();
    return {at.x, at.y, statsWidth * statsScale, statsHeight * statsScale};
  }

  // The overlay pixel (x, y) as the window shows it: every one of its
  // window pixels, which must all agree.
  static uint32_t overlayPixel(const Window& win, int x, int y) {
    const SDL_Point at = statsPosition();
    const uint32_t first = win.at(at.x + x * statsScale, at.y + y * statsScale);
    for (int dy = 0; dy < statsScale; ++dy) {
      for (int dx = 0; dx < statsScale; ++dx) {
        EXPECT_EQ(win.at(at.x + x * statsScale + dx, at.y + y * statsScale + dy), first)
            << "overlay pixel (" << x << ", " << y << ")";
      }
    }
    return first;
  }

  // Presses F10 and returns the bytes of the screenshot it saved, which is
  // then removed.
  std::string screenshotByF10() {
    pushKeyStroke(SDL_SCANCODE_F10);
    logged([] { checkInput(); });
    const std::string name = "screenshots/screenshot-" + std::string(timestamp) + ".png";
    std::string bytes = home.read(name);
    std::filesystem::remove(home / name);
    return bytes;
  }
};

TEST_F(StatsOverlay, IsDrawnAtAFixedSizeOverAnOtherwiseUntouchedPicture) {
  drawFrame(3);
  showStats(true);
  // Magnified 4, 4 with bands, 8 and 2 times.
  for (auto [w, h] : {std::pair{512, 512}, {600, 512}, {1024, 1024}, {256, 300}}) {
    SCOPED_TRACE(testing::Message() << "window " << w << " x " << h);
    logged([&] { setScreenSize(w, h); });
    drawFrame(3);
    nextFrame();
    const Window win = readWindow();
    const SDL_Rect box = overlayBox();
    EXPECT_EQ(box.w, 248);
    EXPECT_EQ(box.h, 106);
    EXPECT_EQ(firstWrongPixelOutside(win, box), "");
    // The box's corners, and "0 UPS" (no second counted yet): the 0 at
    // overlay pixel (2, 2), its rows ###, #.#, #.#, #.#, ###.
    EXPECT_EQ(overlayPixel(win, 0, 0), boxColor);
    EXPECT_EQ(overlayPixel(win, statsWidth - 1, statsHeight - 1), boxColor);
    const char* zero[] = {"###", "#.#", "#.#", "#.#", "###"};
    for (int row = 0; row < 5; ++row) {
      for (int col = 0; col < 3; ++col) {
        EXPECT_EQ(overlayPixel(win, 2 + col, 2 + row), zero[row][col] == '#' ? white : boxColor)
            << "row " << row << " column " << col;
      }
    }
  }
}

TEST_F(StatsOverlay, IsPresentedEveryFrameWhileShownAndGoesWhenHidden) {
  drawFrame(5);
  nextFrame();
  const uint64_t before = windowState.presents;
  for (int i = 0; i < 5; ++i) nextFrame();
  EXPECT_EQ(windowState.presents, before) << "an unchanged picture without the overlay";
  showStats(true);
  for (int i = 0; i < 5; ++i) nextFrame();
  EXPECT_EQ(windowState.presents, before + 5);
  EXPECT_NE(firstWrongPixelOutside(readWindow(), {0, 0, 0, 0}), "");
  showStats(false);
  nextFrame();
  EXPECT_EQ(windowState.presents, before + 6);
  EXPECT_EQ(firstWrongPixelOutside(readWindow(), {0, 0, 0, 0}), "");
  nextFrame();
  EXPECT_EQ(windowState.presents, before + 6);
}

TEST_F(StatsOverlay, CountsUpdatesPerSecondOnTheTestClock) {
  showStats(true);
  drawFrame(1);
  // Three updates per drawn frame, a frame every 40 ms: 75 a second, known
  // once a second has passed.
  for (int32_t n = 0; n <= 25; ++n) {
    loopState.frame = 3 * n;
    frameTicks += 40;
    flip();
    EXPECT_EQ(statsState.updatesPerSecond, n < 25 ? 0 : 75) << "frame " << n;
  }
}

TEST_F(StatsOverlay, ScreenshotsByF10AreTheSameWithTheOverlayShown) {
  drawNoise(11);
  nextFrame();
  const std::string without = screenshotByF10();
  ASSERT_FALSE(without.empty());
  showStats(true);
  nextFrame();
  nextFrame();
  ASSERT_NE(firstWrongPixelOutside(readWindow(), {0, 0, 0, 0}), "") << "the overlay is not in the window";
  EXPECT_EQ(screenshotByF10(), without);
}

}  // namespace
