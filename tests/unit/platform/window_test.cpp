// The window on SDL's dummy video driver: creation, the scaling computation
// with its log lines, what every resize does to the screen, presentation
// and the window settings.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "lumo/draw_state.hpp"
#include "lumo/reset_state.hpp"
#include "platform/platform.hpp"
#include "platform/window_state.hpp"
#include "unit/support/log_capture.hpp"

namespace {

using namespace lumo;
using lumo::testing_support::Logged;
using lumo::testing_support::logged;

// The debug lines of a start-up window of 512 x 512 showing 128 x 128.
constexpr const char* startupDebugLines =
    "display, 512, 512\r\nadd padding, 512, 512, 0, 0\r\n0, 0\r\n(x: 0, y: 0, w: 512, h: 512)\r\n";

// Fixture shared by every window test. SetUp starts SDL video, resets the shared state and opens a
// 128 x 128 screen at scale 4 (a 512 x 512 window), keeping what that creation logged. TearDown
// resets the state before SDL_Quit, so each test starts from the same window.
class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp stops gtest from running the test body, so no window call runs
    // without a video driver.
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    resetState();
    // The creation's stdout and stderr lines are kept in startup. Only the creation test checks
    // them; every other test starts its own capture after this.
    startup = logged([] { createWindow("t", 128, 128, 4, false); });
  }

  void TearDown() override {
    resetState();
    SDL_Quit();
  }

  // Runs a setting change whose own resize lines are not under test.
  static void quietly(const std::function<void()>& action) { logged(action); }

  // Asks SDL for the window's size rather than reading windowState, so the tests see what the
  // window really became.
  static Point windowSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(windowState.window, &w, &h);
    return {w, h};
  }

  // Ordered left, top, right, bottom like ScreenResetCase.clipAfter. Right and bottom are
  // inclusive, which is why the painted count adds 1 to each span.
  static std::array<int32_t, 4> clipBounds() {
    return {drawState.clipLeft, drawState.clipTop, drawState.clipRight, drawState.clipBottom};
  }

  Logged startup;
};

// ---- Creation ---------------------------------------------------------------

using WindowCreate = WindowTest;

// Checks everything createWindow sets up in one pass: the log lines, the SDL window and its flags,
// the hints, the scaling fields, the indexed screen and the streaming texture with its staging
// surface.
TEST_F(WindowCreate, OpensAResizable512WindowAndLogsTheStartUpScaling) {
  EXPECT_EQ(startup.out, "resize event: scale: 4.0: 512 x 512 ( 128 x 128 )\r\n");
  // The dummy driver has no accelerated renderer; the fallback says so first.
  std::string fallback = "no accelerated renderer, using software renderer, ";
  // rfind(fallback, 0) == 0 is a prefix test. Only when stderr starts with the fallback notice is
  // it cut, up to and including its first "\r\n" (hence + 2), so the remaining lines compare the
  // same with or without an accelerated renderer.
  if (startup.err.rfind(fallback, 0) == 0) startup.err.erase(0, startup.err.find("\r\n") + 2);
  EXPECT_EQ(startup.err, startupDebugLines);

  // 128 pixels times scale 4 gives 512 on each side.
  EXPECT_EQ(windowSize(), (Point{512, 512}));
  EXPECT_STREQ(SDL_GetWindowTitle(windowState.window), "t");
  uint32_t flags = SDL_GetWindowFlags(windowState.window);
  EXPECT_NE(flags & SDL_WINDOW_RESIZABLE, 0u);
  EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  EXPECT_FALSE(getFullscreen());
  // A render scale quality of "0" asks SDL for nearest-pixel sampling, so magnified pixels stay
  // sharp.
  EXPECT_STREQ(SDL_GetHint("SDL_RENDER_SCALE_QUALITY"), "0");
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

  EXPECT_EQ(windowState.screenScale, 4.0);
  EXPECT_EQ(windowState.sourceRect, (Rect{0, 0, 128, 128}));
  EXPECT_EQ(windowState.destinationRect, (Rect{0, 0, 512, 512}));
  EXPECT_EQ(drawState.screen.w, 128);
  EXPECT_EQ(drawState.screen.h, 128);
  // The screen holds one byte per pixel, 128 * 128 = 16384 bytes, all colour 0 after creation.
  EXPECT_EQ(drawState.screen.data, std::vector<uint8_t>(128 * 128, 0));

  uint32_t format = 0;
  int access = 0, w = 0, h = 0;
  ASSERT_EQ(SDL_QueryTexture(windowState.screenTexture, &format, &access, &w, &h), 0);
  EXPECT_EQ(format, uint32_t{SDL_PIXELFORMAT_RGBA8888});
  EXPECT_EQ(access, SDL_TEXTUREACCESS_STREAMING);
  EXPECT_EQ((Point{w, h}), (Point{128, 128}));
  // The staging surface matches the texture: same size, 4 bytes per pixel.
  EXPECT_EQ(windowState.screenPixels->w, 128);
  EXPECT_EQ(windowState.screenPixels->h, 128);
  EXPECT_EQ(windowState.screenPixels->format->BytesPerPixel, 4);
}

// A second createWindow must throw an assertion error before it changes anything. The window
// pointer and the screen width are compared with their values from before the call.
TEST_F(WindowCreate, ASecondWindowIsRefused) {
  SDL_Window* first = windowState.window;
  try {
    createWindow("again", 64, 64, 2, false);
    // Reached only when createWindow returns normally.
    FAIL() << "a second window was opened";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::Assertion);
    EXPECT_STREQ(e.what(), "\n  window == nil ");
  }
  EXPECT_EQ(windowState.window, first);
  EXPECT_EQ(drawState.screenWidth, 128);
}

// The window is destroyed first, so each refusal is checked with no window open. The screen width
// of 128 stays from SetUp because nothing is rebuilt.
TEST_F(WindowCreate, SizesAndScalesBelowOneAreRefusedBeforeAnyWindowOpens) {
  destroyWindow();
  struct Refused {
    int32_t w, h, scale, bad;
  };
  // bad is the value the error message must name: the width 0, the height -2, the scale 0. Each
  // case holds one bad value.
  for (const Refused& r : {Refused{0, 128, 4, 0}, Refused{128, -2, 4, -2}, Refused{128, 128, 0, 0}}) {
    try {
      createWindow("t", r.w, r.h, r.scale, false);
      ADD_FAILURE() << r.w << " x " << r.h << " at " << r.scale << " accepted";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Range);
      EXPECT_EQ(std::string(e.what()), "value out of range: " + std::to_string(r.bad));
    }
    // Still null after every refused call, so the range check comes before SDL opens a window.
    EXPECT_EQ(windowState.window, nullptr);
    EXPECT_EQ(drawState.screenWidth, 128);
  }
}

// ---- The scaling computation ------------------------------------------------

struct ScalingCase {
  // One resize case. fixed and integer are the fixedSize and integerScale settings, and target is
  // the setTargetSize value. window is the size passed to resize. The rest is expected: the scale,
  // the destination rectangle (its x and y are also the paddings), the screen size, and the stdout
  // and stderr text.
  const char* name;
  bool fixed;
  bool integer;
  Point target;
  Point window;
  double scale;
  Rect destination;
  Point screen;
  const char* out;
  const char* err;
};

// Makes gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const ScalingCase& c, std::ostream* os) { *os << c.name; }

class Scaling : public WindowTest, public testing::WithParamInterface<ScalingCase> {};

// The settings are applied inside quietly, because each one already rescales the window and logs.
// Only the lines of the single resize under test are compared.
TEST_P(Scaling, ComputesScalePaddingAndScreenWithTheirLogLines) {
  const ScalingCase& c = GetParam();
  quietly([&] {
    fixedSize(c.fixed);
    integerScale(c.integer);
    setTargetSize(c.target.x, c.target.y);
  });
  std::vector<Point> told;
  // Records every call of the resize callback. The test expects exactly one call, with the new
  // screen size.
  setResizeFunc([&](int32_t w, int32_t h) { told.push_back({w, h}); });

  Logged lines = logged([&] { resize(c.window.x, c.window.y); });

  EXPECT_EQ(lines.out, c.out);
  EXPECT_EQ(lines.err, c.err);
  // The scale, paddings, rectangles, screen, texture and staging surface must all agree on one
  // size. A resize that rebuilt only some of them fails here.
  EXPECT_EQ(windowState.screenScale, c.scale);
  EXPECT_EQ(windowState.screenPaddingX, c.destination.x);
  EXPECT_EQ(windowState.screenPaddingY, c.destination.y);
  EXPECT_EQ(windowState.destinationRect, c.destination);
  EXPECT_EQ(windowState.sourceRect, (Rect{0, 0, c.screen.x, c.screen.y}));
  EXPECT_EQ((Point{drawState.screenWidth, drawState.screenHeight}), c.screen);
  EXPECT_EQ((Point{drawState.screen.w, drawState.screen.h}), c.screen);
  EXPECT_EQ(told, std::vector<Point>{c.screen});
  int w = 0, h = 0;
  ASSERT_EQ(SDL_QueryTexture(windowState.screenTexture, nullptr, nullptr, &w, &h), 0);
  EXPECT_EQ((Point{w, h}), c.screen);
  EXPECT_EQ((Point{windowState.screenPixels->w, windowState.screenPixels->h}), c.screen);
}

// Worked cases, with the scale taken from the smaller of the window's sides over the target's.
// WideWindow: 520 / 128 = 4.0625 and (1000 - 520) / 2 = 240. FixedSizeIntegerScale: 600 / 128 =
// 4.6875 is floored to 4, giving 512 and paddings (800 - 512) / 2 = 144 and (600 - 512) / 2 = 44.
// IntegerScaleBelowOne: scale 1 and (100 - 128) / 2 = -14. FollowingWindow: 800 / 4.6875 = 170.67,
// giving 170. FollowingWindowIntegerScale: 800 / 4 = 200 and 600 / 4 = 150.
INSTANTIATE_TEST_SUITE_P(
    Window, Scaling,
    testing::Values(
        ScalingCase{"StartUp", true, false, {128, 128}, {512, 512}, 4.0, {0, 0, 512, 512}, {128, 128},
                    "resize event: scale: 4.0: 512 x 512 ( 128 x 128 )\r\n", startupDebugLines},
        // Smaller than the target: the scale stays 1 and the picture is cropped on both sides.
        ScalingCase{"WindowSmallerThanTarget", true, false, {128, 128}, {100, 100}, 1.0, {-14, -14, 128, 128},
                    {128, 128}, "resize event: scale: 1.0: 128 x 128 ( 128 x 128 )\r\n",
                    "display, 128, 128\r\nadd padding, 100, 100, -14, -14\r\n-14, -14\r\n"
                    "(x: -14, y: -14, w: 128, h: 128)\r\n"},
        ScalingCase{"WideWindow", true, false, {128, 128}, {1000, 520}, 4.0625, {240, 0, 520, 520}, {128, 128},
                    "resize event: scale: 4.0625: 520 x 520 ( 128 x 128 )\r\n",
                    "display, 520, 520\r\nadd padding, 1000, 520, 240, 0\r\n240, 0\r\n"
                    "(x: 240, y: 0, w: 520, h: 520)\r\n"},
        ScalingCase{"FixedSize", true, false, {128, 128}, {800, 600}, 4.6875, {100, 0, 600, 600}, {128, 128},
                    "resize event: scale: 4.6875: 600 x 600 ( 128 x 128 )\r\n",
                    "display, 600, 600\r\nadd padding, 800, 600, 100, 0\r\n100, 0\r\n"
                    "(x: 100, y: 0, w: 600, h: 600)\r\n"},
        ScalingCase{"FixedSizeIntegerScale", true, true, {128, 128}, {800, 600}, 4.0, {144, 44, 512, 512},
                    {128, 128}, "resize event: scale: 4.0: 512 x 512 ( 128 x 128 )\r\n",
                    "display, 512, 512\r\nadd padding, 800, 600, 144, 44\r\n144, 44\r\n"
                    "(x: 144, y: 44, w: 512, h: 512)\r\n"},
        ScalingCase{"IntegerScaleBelowOne", true, true, {128, 128}, {100, 300}, 1.0, {-14, 86, 128, 128},
                    {128, 128}, "resize event: scale: 1.0: 128 x 128 ( 128 x 128 )\r\n",
                    "display, 128, 128\r\nadd padding, 100, 300, -14, 86\r\n-14, 86\r\n"
                    "(x: -14, y: 86, w: 128, h: 128)\r\n"},
        // The screen follows the window.
        ScalingCase{"FollowingWindow", false, false, {128, 128}, {800, 600}, 4.6875, {0, 0, 800, 600}, {170, 128},
                    "resize event: scale: 4.6875: 800 x 600 ( 170 x 128 )\r\n", "0, 0\r\n(x: 0, y: 0, w: 800, h: 600)\r\n"},
        ScalingCase{"FollowingWindowIntegerScale", false, true, {128, 128}, {800, 600}, 4.0, {0, 0, 800, 600},
                    {200, 150}, "resize event: scale: 4.0: 800 x 600 ( 200 x 150 )\r\n",
                    "0, 0\r\n(x: 0, y: 0, w: 800, h: 600)\r\n"},
        ScalingCase{"FollowingSmallWindow", false, false, {128, 128}, {100, 60}, 1.0, {0, 0, 100, 60}, {100, 60},
                    "resize event: scale: 1.0: 100 x 60 ( 100 x 60 )\r\n", "0, 0\r\n(x: 0, y: 0, w: 100, h: 60)\r\n"},
        // A smaller target magnifies more, but the screen keeps its size and is stretched.
        ScalingCase{"SmallerTarget", true, false, {64, 64}, {512, 512}, 8.0, {0, 0, 512, 512}, {128, 128},
                    "resize event: scale: 8.0: 512 x 512 ( 128 x 128 )\r\n", startupDebugLines}),
    [](const testing::TestParamInfo<ScalingCase>& info) { return std::string(info.param.name); });

// Each setting rescales the existing 512 x 512 window at once. setTargetSize(64, 64) gives 512 /
// 64 = 8, but the fixed screen stays 128. fixedSize(false) then makes the screen 512 / 8 = 64.
// integerScale(true) leaves 8 as it is, because it is already whole.
TEST_F(WindowTest, SettingChangesRescaleTheWindowTheyFind) {
  // The defaults after createWindow: fixed size on, integer scale off.
  EXPECT_TRUE(fixedSize());
  EXPECT_FALSE(integerScale());

  Logged target = logged([] { setTargetSize(64, 64); });
  EXPECT_EQ(target.out, "resize event: scale: 8.0: 512 x 512 ( 128 x 128 )\r\n");
  EXPECT_EQ(target.err, startupDebugLines);

  Logged following = logged([] { fixedSize(false); });
  EXPECT_FALSE(fixedSize());
  EXPECT_EQ(following.out, "resize event: scale: 8.0: 512 x 512 ( 64 x 64 )\r\n");
  EXPECT_EQ(following.err, "0, 0\r\n(x: 0, y: 0, w: 512, h: 512)\r\n");

  Logged whole = logged([] { integerScale(true); });
  EXPECT_TRUE(integerScale());
  EXPECT_EQ(whole.out, "resize event: scale: 8.0: 512 x 512 ( 64 x 64 )\r\n");
  EXPECT_EQ(windowSize(), (Point{512, 512}));
}

// setScreenSize changes the SDL window itself and then rescales. 1000 x 520 gives the same numbers
// as the WideWindow case.
TEST_F(WindowTest, SetScreenSizeResizesTheWindowAndRescalesToIt) {
  Logged lines = logged([] { setScreenSize(1000, 520); });
  EXPECT_EQ(windowSize(), (Point{1000, 520}));
  EXPECT_EQ(lines.out, "resize event: scale: 4.0625: 520 x 520 ( 128 x 128 )\r\n");
  EXPECT_EQ(lines.err,
            "display, 520, 520\r\nadd padding, 1000, 520, 240, 0\r\n240, 0\r\n(x: 240, y: 0, w: 520, h: 520)\r\n");
  EXPECT_EQ(windowState.destinationRect, (Rect{240, 0, 520, 520}));

  // resize() without a size reads the window's.
  Logged again = logged([] { resize(); });
  // Reading the size back from the window gives the same scaling as passing it.
  EXPECT_EQ(again.out, lines.out);
}

// Each refusal names the value below one: 0 for {0, 64} and -1 for {64, -1}. The target of 128 x
// 128 from SetUp must survive both.
TEST_F(WindowTest, TargetSizeBelowOneIsRefused) {
  for (Point size : {Point{0, 64}, Point{64, -1}}) {
    try {
      setTargetSize(size.x, size.y);
      ADD_FAILURE() << size.x << " x " << size.y << " accepted";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Range);
      EXPECT_EQ(std::string(e.what()), "value out of range: " + std::to_string(size.x < 1 ? size.x : size.y));
    }
  }
  EXPECT_EQ(windowState.targetScreenWidth, 128);
  EXPECT_EQ(windowState.targetScreenHeight, 128);
}

// In following mode, a 0 x 0 window leaves scale 1, an empty screen and no texture. Drawing,
// reading and present must still run without an error. A later 256 x 256 resize gives scale 2, so
// the screen is 128 x 128 again and the texture is rebuilt.
TEST_F(WindowTest, AnEmptyWindowLeavesAnEmptyScreenThatStillPresents) {
  quietly([] { fixedSize(false); });
  Logged lines = logged([] { resize(0, 0); });
  EXPECT_EQ(lines.out, "resize event: scale: 1.0: 0 x 0 ( 0 x 0 )\r\n");
  EXPECT_EQ(lines.err, "0, 0\r\n(x: 0, y: 0, w: 0, h: 0)\r\n");
  EXPECT_EQ(drawState.screen.data.size(), 0u);
  EXPECT_EQ(windowState.screenTexture, nullptr);  // SDL has no texture of no pixels
  // There is no pixel at (0, 0) on an empty screen, so the write is dropped and the read gives 0.
  pset(0, 0, 1);
  EXPECT_EQ(pget(0, 0), 0);
  EXPECT_EQ(logged([] { present(); }).err, "");

  quietly([] { resize(256, 256); });
  EXPECT_EQ((Point{drawState.screen.w, drawState.screen.h}), (Point{128, 128}));
  EXPECT_NE(windowState.screenTexture, nullptr);
}

// Zero is accepted but any negative side is refused, naming the first negative value: -100, -1,
// -100. Afterwards every field still holds what SetUp made, so a refused resize changes nothing.
TEST_F(WindowTest, NegativeWindowSizesAreRefusedAndChangeNothing) {
  quietly([] { fixedSize(false); });
  for (Point size : {Point{-100, 600}, Point{800, -1}, Point{-100, -100}}) {
    try {
      logged([&] { resize(size.x, size.y); });
      ADD_FAILURE() << size.x << " x " << size.y << " accepted";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Range);
      EXPECT_EQ(std::string(e.what()), "value out of range: " + std::to_string(size.x < 0 ? size.x : size.y));
    }
  }
  EXPECT_EQ(windowState.screenScale, 4.0);
  EXPECT_EQ(windowState.destinationRect, (Rect{0, 0, 512, 512}));
  EXPECT_EQ((Point{drawState.screen.w, drawState.screen.h}), (Point{128, 128}));
  EXPECT_NE(windowState.screenTexture, nullptr);
}

// ---- What a resize does to the screen ------------------------------------

struct ScreenResetCase {
  const char* name;
  bool fixed;
  bool byWindowSize;  // setScreenSize instead of resize(w, h)
  // The expected clip bounds after the resize, inclusive, in clipBounds order.
  std::array<int32_t, 4> clipAfter;
};

void PrintTo(const ScreenResetCase& c, std::ostream* os) { *os << c.name; }

class WindowResize : public WindowTest, public testing::WithParamInterface<ScreenResetCase> {};

// Two pixels and a clip are set, then the window goes to 800 x 600. The pixels must be cleared. A
// fill larger than the screen must paint exactly the clip area, e.g. 170 * 128 = 21760 bytes for
// FollowingResize, or 20 * 20 = 400 for FixedWindowSize.
TEST_P(WindowResize, EmptiesTheScreenAndKeepsTheClipInsideIt) {
  const ScreenResetCase& c = GetParam();
  quietly([&] { fixedSize(c.fixed); });
  pset(5, 5, 3);
  pset(60, 40, 2);
  // In FixedWindowSize these bounds come back as 10..29, so the arguments are left, top, width and
  // height.
  clip(10, 10, 20, 20);

  quietly([&] {
    if (c.byWindowSize) {
      setScreenSize(800, 600);
    } else {
      resize(800, 600);
    }
  });

  EXPECT_EQ(pget(5, 5), 0);
  EXPECT_EQ(pget(60, 40), 0);
  Point screen{drawState.screenWidth, drawState.screenHeight};
  // The size_t cast makes the multiplication happen in size_t rather than in int32_t.
  EXPECT_EQ(drawState.screen.data, std::vector<uint8_t>(size_t(screen.x) * screen.y, 0));
  EXPECT_EQ(clipBounds(), c.clipAfter);
  // Drawing reaches exactly the clip area: every byte of a full-screen fill
  // outside it stays 0, so no bound points past the screen.
  setColor(7);
  // The fill starts 5 pixels outside every edge, so only the clip can limit it.
  rectfill(-5, -5, screen.x + 5, screen.y + 5);
  int32_t painted = 0;
  for (uint8_t v : drawState.screen.data) painted += v == 7;
  EXPECT_EQ(painted, (c.clipAfter[2] - c.clipAfter[0] + 1) * (c.clipAfter[3] - c.clipAfter[1] + 1));
}

// 800 x 600 in following mode gives a 170 x 128 screen (see FollowingWindow), hence right = 169.
// The fixed screen stays 128 x 128, hence right = 127.
INSTANTIATE_TEST_SUITE_P(
    Window, WindowResize,
    testing::Values(
        // The framework's resize always resets the clip area.
        ScreenResetCase{"FixedResize", true, false, {0, 0, 127, 127}},
        ScreenResetCase{"FollowingResize", false, false, {0, 0, 169, 127}},
        // The bare scaling computation keeps a clip area of an unchanged size ...
        ScreenResetCase{"FixedWindowSize", true, true, {10, 10, 29, 29}},
        // ... and resets it when the screen size changes.
        ScreenResetCase{"FollowingWindowSize", false, true, {0, 0, 169, 127}}),
    [](const testing::TestParamInfo<ScreenResetCase>& info) { return std::string(info.param.name); });

// ---- Presentation -----------------------------------------------------------

using WindowPresent = WindowTest;

// The 4 bytes of the staging surface at a screen pixel, in memory order.
std::array<uint8_t, 4> stagedBytes(int32_t x, int32_t y) {
  // Rows are found through pitch rather than width * 4, because a surface row can be longer than
  // its pixels.
  const SDL_Surface* s = windowState.screenPixels;
  const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + 4 * x;
  return {p[0], p[1], p[2], p[3]};
}

// Colour 2 is remapped after it is drawn, so the display map is applied when present stages the
// screen, not when a pixel is drawn. Pixels never set, such as (2, 0) and (0, 1), stage as colour
// 0, so present writes every pixel.
TEST_F(WindowPresent, StagesEveryPixelThroughTheDisplayMapAndPalette) {
  loadPaletteCGA();
  pset(0, 0, 1);
  pset(1, 0, 2);
  pset(127, 127, 3);
  drawState.displayMap[2] = 3;
  present();
  using Bytes = std::array<uint8_t, 4>;
  EXPECT_EQ(stagedBytes(0, 0), (Bytes{255, 255, 255, 85}));
  EXPECT_EQ(stagedBytes(1, 0), (Bytes{255, 255, 255, 255}));  // 2 shown as 3
  EXPECT_EQ(stagedBytes(2, 0), (Bytes{255, 0, 0, 0}));
  EXPECT_EQ(stagedBytes(127, 127), (Bytes{255, 255, 255, 255}));
  EXPECT_EQ(stagedBytes(0, 1), (Bytes{255, 0, 0, 0}));
}

// The window's own pixels after presenting, as (r, g, b).
std::array<uint8_t, 3> windowPixel(int32_t x, int32_t y) {
  // rgba starts zeroed. EXPECT_EQ inside a helper only records a failure, so a failed read still
  // returns zero bytes to the caller.
  uint8_t rgba[4] = {};
  SDL_Rect at{x, y, 1, 1};
  EXPECT_EQ(SDL_RenderReadPixels(windowState.renderer, &at, SDL_PIXELFORMAT_ABGR8888, rgba, 4), 0) << SDL_GetError();
  return {rgba[0], rgba[1], rgba[2]};
}

// A 1000 x 520 window puts the screen at x 240..759 with width 520 (4.0625 per pixel). Columns
// 0..239 and 760..999 keep the background. Pixel 1 spans 244.1..248.1 and pixel 2 spans
// 248.1..252.2. Pixel 127 ends at 760, while 754 and row 515 (515 / 4.0625 = 126.8) fall in unset
// pixel 126.
TEST_F(WindowPresent, MagnifiesTheScreenIntoItsRectangleOverTheBackground) {
  quietly([] { setScreenSize(1000, 520); });
  loadPaletteCGA();
  pset(0, 0, 1);
  pset(1, 0, 2);
  pset(127, 127, 3);
  // flip runs inside logged, so whatever it prints is captured and not checked.
  logged([] { flip(); });
  using Rgb = std::array<uint8_t, 3>;
  const Rgb background{5, 5, 10};
  EXPECT_EQ(windowPixel(0, 0), background);
  EXPECT_EQ(windowPixel(239, 519), background);
  EXPECT_EQ(windowPixel(760, 0), background);
  EXPECT_EQ(windowPixel(999, 519), background);
  // Screen pixel n covers window columns 240 + 4.0625 n onwards; sample inside.
  EXPECT_EQ(windowPixel(240, 0), (Rgb{85, 255, 255}));
  EXPECT_EQ(windowPixel(242, 2), (Rgb{85, 255, 255}));
  EXPECT_EQ(windowPixel(246, 2), (Rgb{255, 85, 255}));
  EXPECT_EQ(windowPixel(250, 2), (Rgb{0, 0, 0}));
  EXPECT_EQ(windowPixel(759, 519), (Rgb{255, 255, 255}));
  EXPECT_EQ(windowPixel(754, 515), (Rgb{0, 0, 0}));
}

// ---- Fullscreen and title ---------------------------------------------------

TEST_F(WindowTest, FullscreenIsSwitchedOnTheWindowAndLogged) {
  // Switching on must set SDL's desktop fullscreen flag and log the message. Switching off must
  // clear the flag, so getFullscreen and the window agree both ways.
  Logged on = logged([] { setFullscreen(true); });
  EXPECT_EQ(on.out, "setting fullscreen\r\n");
  EXPECT_TRUE(getFullscreen());
  EXPECT_EQ(SDL_GetWindowFlags(windowState.window) & SDL_WINDOW_FULLSCREEN_DESKTOP,
            uint32_t{SDL_WINDOW_FULLSCREEN_DESKTOP});

  Logged off = logged([] { setFullscreen(false); });
  EXPECT_EQ(off.out, "setting windowed\r\n");
  EXPECT_FALSE(getFullscreen());
  EXPECT_EQ(SDL_GetWindowFlags(windowState.window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
}

TEST_F(WindowTest, TitleIsTheWindows) {
  // The title is passed to the SDL window unchanged, colon and spaces included.
  setWindowTitle("pegwick: 29 points");
  EXPECT_STREQ(SDL_GetWindowTitle(windowState.window), "pegwick: 29 points");
}

}  // namespace
