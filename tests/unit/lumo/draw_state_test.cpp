/*
 * Tests the global `drawState`, which holds the 128 by 128 screen of palette bytes, the camera,
 * the clip bounds and the draw map, display map and transparency flags. Each test starts and ends
 * with `resetState()`, so no change leaks into the next one. The tests draw through the public
 * calls and then check results by reading `drawState.screen.data` directly. `pixelsHolding`
 * collects the positions that hold one byte value, and `square` builds the inclusive rectangle
 * that the clip bounds should give. `fillScreen` writes bytes straight into the screen, past the
 * clip, the camera and the maps.
 */
#include <climits>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "lumo/draw_state.hpp"
#include "lumo/lumo.hpp"
#include "lumo/reset_state.hpp"

namespace {

using namespace lumo;
using Pixels = std::set<std::pair<int, int>>;

class DrawStateTest : public testing::Test {
 protected:
  void SetUp() override { resetState(); }
  void TearDown() override { resetState(); }

  // Positions of the screen that hold the byte v.
  static Pixels pixelsHolding(uint8_t v) {
    Pixels found;
    const Surface& s = drawState.screen;
    for (int y = 0; y < s.h; ++y) {
      for (int x = 0; x < s.w; ++x) {
        if (s.data[static_cast<size_t>(y) * s.w + x] == v) found.insert({x, y});
      }
    }
    return found;
  }

  // Inclusive on all four sides, to match the inclusive clip bounds.
  static Pixels square(int left, int top, int right, int bottom) {
    Pixels p;
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) p.insert({x, y});
    }
    return p;
  }

  static void fillScreen(uint8_t v) { drawState.screen.data.assign(drawState.screen.data.size(), v); }
};

// The draw and display maps are the identity on 0 to 15 and send 16 to 255 to 0. Only index 0 is
// transparent. `clipRect` starts all zero even though the bounds cover the whole screen; `clip()`
// sets it to {0,0,127,127}.
TEST_F(DrawStateTest, StartValues) {
  const DrawState& s = drawState;
  EXPECT_EQ(s.screen.w, 128);
  EXPECT_EQ(s.screen.h, 128);
  EXPECT_EQ(s.screen.data, std::vector<uint8_t>(128 * 128, 0));
  EXPECT_EQ(getColor(), 0);
  EXPECT_EQ(getCamera(), (Point{0, 0}));
  EXPECT_EQ((std::vector<int>{s.clipLeft, s.clipTop, s.clipRight, s.clipBottom}), (std::vector<int>{0, 0, 127, 127}));
  EXPECT_EQ(s.clipRect, (Rect{0, 0, 0, 0}));
  for (int i = 0; i < 256; ++i) {
    int expected = i < 16 ? i : 0;
    EXPECT_EQ(s.drawMap[i], expected) << i;
    EXPECT_EQ(s.displayMap[i], expected) << i;
    EXPECT_EQ(s.transparentFlags[i], i == 0) << i;
  }
}

TEST_F(DrawStateTest, PsetSubtractsTheCameraAndSkipsWhatFallsOutsideTheScreen) {
  struct Case {
    Point camera;
    Point world;
    Pixels expected;
  };
  // The screen position is world minus camera: 132-5 gives 127, the last column, and 133-5 gives
  // 128, off the screen. In the last case INT32_MAX-INT32_MIN wraps to -1, left of the screen.
  const Case cases[] = {
      {{0, 0}, {5, 7}, {{5, 7}}},
      {{10, 0}, {10, 0}, {{0, 0}}},
      {{-4, 0}, {0, 0}, {{4, 0}}},
      {{5, 5}, {132, 132}, {{127, 127}}},
      {{5, 5}, {133, 5}, {}},
      {{0, 0}, {-1, 0}, {}},
      {{0, 0}, {0, 128}, {}},
      // The camera arithmetic wraps instead of failing.
      {{INT32_MIN, 0}, {INT32_MAX, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "camera " << c.camera.x << "," << c.camera.y << " at " << c.world.x << ","
                                    << c.world.y);
    fillScreen(0);
    setCamera(c.camera.x, c.camera.y);
    pset(c.world.x, c.world.y, 3);
    EXPECT_EQ(pixelsHolding(3), c.expected);
  }
}

TEST_F(DrawStateTest, PgetReadsScreenCoordinatesWithoutTheCamera) {
  // The raw 9 sits at screen 10,0. With the camera at 10, `pset(10,0)` lands at screen 0,0, and
  // `pget` uses screen coordinates for both reads.
  psetRaw(10, 0, 9);
  setCamera(10, 0);
  pset(10, 0, 3);
  EXPECT_EQ(pget(0, 0), 3);
  EXPECT_EQ(pget(10, 0), 9);
}

TEST_F(DrawStateTest, ClipSetsInclusiveBoundsAndTheCoarseRectangle) {
  struct Case {
    std::function<void()> setClip;
    std::string label;
    int left, top, right, bottom;
    Rect clipRect;
  };
  // The right bound is x+w-1, clamped to 127: 10+20-1 gives 29, and 120+20-1 gives 139, clamped to
  // 127. Then `clipRect`'s width becomes 128-120, which is 8, and for a left of 200 it becomes
  // -72. A right bound below the left, as with -50+10-1 giving -41, leaves an empty area.
  const Case cases[] = {
      {[] { clip(10, 10, 20, 20); }, "10,10,20,20", 10, 10, 29, 29, {10, 10, 20, 20}},
      {[] { clip(120, 120, 20, 20); }, "120,120,20,20", 120, 120, 127, 127, {120, 120, 8, 8}},
      // Cut on the left and top, but the rectangle keeps its width.
      {[] { clip(-5, -5, 10, 10); }, "-5,-5,10,10", 0, 0, 4, 4, {0, 0, 10, 10}},
      {[] { clip(0, 0, 0, 0); }, "0,0,0,0", 0, 0, -1, -1, {0, 0, 0, 0}},
      {[] { clip(200, 3, 10, 10); }, "200,3,10,10", 200, 3, 127, 12, {200, 3, -72, 10}},
      {[] { clip(-50, 0, 10, 128); }, "-50,0,10,128", 0, 0, -41, 127, {0, 0, 10, 128}},
      {[] { clip(); }, "reset", 0, 0, 127, 127, {0, 0, 127, 127}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case starts from fresh state, so one case's clip cannot shape the next one's.
    resetState();
    clip(1, 2, 3, 4);  // something to replace
    c.setClip();
    const DrawState& s = drawState;
    EXPECT_EQ((std::vector<int>{s.clipLeft, s.clipTop, s.clipRight, s.clipBottom}),
              (std::vector<int>{c.left, c.top, c.right, c.bottom}));
    EXPECT_EQ(s.clipRect, c.clipRect);

    // pset reaches exactly the clip area, whatever the camera...
    Pixels area = c.left <= c.right && c.top <= c.bottom ? square(c.left, c.top, c.right, c.bottom) : Pixels{};
    // The camera (-3, 7) cancels the offsets in the loop, so the writes cover screen positions -10
    // to 139 on both axes, past every edge.
    setCamera(-3, 7);
    for (int y = -10; y < 140; ++y) {
      for (int x = -10; x < 140; ++x) pset(x - 3, y + 7, 1);
    }
    EXPECT_EQ(pixelsHolding(1), area);

    // ...and cls clears exactly that area, leaving the rest alone.
    fillScreen(6);
    cls();
    EXPECT_EQ(pixelsHolding(0), area);
  }
}

TEST_F(DrawStateTest, ClipOverflowKeepsTheBoundsAssignedBeforeIt) {
  clip(10, 10, 20, 20);
  try {
    // 5 plus INT32_MAX overflows while the right bound is worked out. By then only the left has
    // taken its new value.
    clip(5, 6, INT32_MAX, 3);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::Overflow);
    EXPECT_EQ(std::string(e.what()), "over- or underflow");
  }
  const DrawState& s = drawState;
  // The left bound is the new 5; top, right and bottom keep the 10, 29 and 29 of the earlier clip.
  EXPECT_EQ((std::vector<int>{s.clipLeft, s.clipTop, s.clipRight, s.clipBottom}), (std::vector<int>{5, 10, 29, 29}));
}

TEST_F(DrawStateTest, PalMapsDrawnColoursAndItsResetRestoresThem) {
  // The draw map applies at the time of drawing, to an explicit colour and to the current colour
  // alike. The current colour itself stays 7.
  pal(7, 8);
  pset(0, 0, 7);
  EXPECT_EQ(pget(0, 0), 8);
  setColor(7);
  pset(1, 0);
  EXPECT_EQ(pget(1, 0), 8);
  EXPECT_EQ(getColor(), 7);

  // The reset restores the identity on 0 to 15, so a drawn 7 lands as 7 again.
  pal();
  pset(0, 0, 7);
  EXPECT_EQ(pget(0, 0), 7);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(drawState.drawMap[i], i);
  // Transparency was never touched by either.
  EXPECT_EQ(drawState.transparentFlags, DrawState{}.transparentFlags);
}

TEST_F(DrawStateTest, PaltChangesOnlyTransparencyAndItsResetMakesOnlyZeroTransparent) {
  // Transparency flags only take part where other drawing calls read them. `pset` stores index 0
  // anyway, and the draw map is untouched.
  palt(0, false);
  palt(3, true);
  EXPECT_FALSE(drawState.transparentFlags[0]);
  EXPECT_TRUE(drawState.transparentFlags[3]);
  // pset writes index 0 like any other, whatever the flags say.
  fillScreen(5);
  pset(2, 2, 0);
  EXPECT_EQ(pixelsHolding(0), (Pixels{{2, 2}}));
  EXPECT_EQ(drawState.drawMap, DrawState{}.drawMap);

  // The reset restores the start values, in which only index 0 is transparent.
  palt();
  EXPECT_EQ(drawState.transparentFlags, DrawState{}.transparentFlags);
}

TEST_F(DrawStateTest, ClsStoresZeroWhateverTheColourAndMap) {
  fillScreen(9);
  setColor(5);
  pal(0, 5);
  setCamera(30, 30);
  // Under the default clip, every byte becomes 0: the current colour 5, the mapping of 0 to 5 and
  // the camera are all ignored.
  cls();
  EXPECT_EQ(drawState.screen.data, std::vector<uint8_t>(128 * 128, 0));
}

TEST_F(DrawStateTest, PsetRawStoresBytesUnmappedAndIgnoresPositionsOffTheScreen) {
  // The clip area, the camera and `pal(9,2)` are set only to show that `psetRaw` ignores them. It
  // stores any byte up to 255 at screen coordinates and drops positions off the screen.
  clip(0, 0, 1, 1);
  setCamera(5, 5);
  pal(9, 2);
  psetRaw(10, 10, 9);
  psetRaw(127, 127, 200);
  for (Point p : {Point{-1, 0}, Point{128, 0}, Point{0, 128}, Point{0, -1}}) psetRaw(p.x, p.y, 4);
  EXPECT_EQ(pixelsHolding(9), (Pixels{{10, 10}}));
  EXPECT_EQ(pixelsHolding(200), (Pixels{{127, 127}}));
  EXPECT_TRUE(pixelsHolding(4).empty());
}

TEST_F(DrawStateTest, PgetOutsideTheScreenIsZero) {
  fillScreen(7);
  // Positions off the screen read 0 without an error, even at the integer limits, though the
  // screen is filled with 7.
  for (Point p : {Point{-1, 0}, Point{128, 0}, Point{0, 128}, Point{0, -1}, Point{INT32_MIN, INT32_MAX}}) {
    EXPECT_EQ(pget(p.x, p.y), 0) << p.x << "," << p.y;
  }
  EXPECT_EQ(pget(127, 127), 7);
}

TEST_F(DrawStateTest, PgetOfARawByteAboveFifteenIsARangeError) {
  psetRaw(0, 0, 200);
  psetRaw(1, 0, 16);
  psetRaw(2, 0, 15);
  // The message carries the stored byte, and the byte stays in place afterwards.
  for (auto [x, message] : {std::pair{0, "value out of range: 200"}, std::pair{1, "value out of range: 16"}}) {
    try {
      pget(x, 0);
      ADD_FAILURE() << "no error at " << x;
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Range);
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
  EXPECT_EQ(pget(2, 0), 15);
  EXPECT_EQ(pixelsHolding(200), (Pixels{{0, 0}}));
}

TEST_F(DrawStateTest, ColourArgumentsOutsideZeroToFifteenAreRefusedWithoutChange) {
  struct Case {
    std::function<void()> call;
    std::string message;
  };
  const Case cases[] = {
      {[] { setColor(16); }, "value out of range: 16"},
      {[] { setColor(-1); }, "value out of range: -1"},
      {[] { pal(16, 0); }, "value out of range: 16"},
      {[] { pal(3, -2); }, "value out of range: -2"},
      {[] { pal(-1, 99); }, "value out of range: -1"},
      {[] { palt(16, true); }, "value out of range: 16"},
      {[] { palt(-1, false); }, "value out of range: -1"},
      {[] { pset(0, 0, 16); }, "value out of range: 16"},
      {[] { pset(5, 5, INT32_MIN); }, "value out of range: -2147483648"},
  };
  setColor(4);
  pal(2, 3);
  palt(5, true);
  // A full copy taken after non-default settings. A refused call that reset something, as well as
  // one that changed it, would show up against it.
  const DrawState before = drawState;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Range);
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(drawState.currentColor, before.currentColor);
    EXPECT_EQ(drawState.drawMap, before.drawMap);
    EXPECT_EQ(drawState.transparentFlags, before.transparentFlags);
    EXPECT_EQ(drawState.screen.data, before.screen.data);
  }
}

TEST_F(DrawStateTest, RecreatingTheScreenAtAnotherSizeResetsTheClip) {
  clip(100, 100, 20, 20);
  fillScreen(3);
  // Same size: a fresh, all-zero screen, the clip area kept.
  recreateScreen();
  EXPECT_EQ(drawState.screen.data, std::vector<uint8_t>(128 * 128, 0));
  EXPECT_EQ(drawState.clipLeft, 100);
  EXPECT_EQ(drawState.clipRight, 119);

  // A new size resets the clip to the whole new screen. `clipRect` gets {0,0,63,31}, the same
  // right-and-bottom form that `clip()` gives.
  resizeScreen(64, 32);
  const DrawState& s = drawState;
  EXPECT_EQ((std::vector<int>{s.screen.w, s.screen.h}), (std::vector<int>{64, 32}));
  EXPECT_EQ(s.screen.data.size(), 64u * 32u);
  EXPECT_EQ((std::vector<int>{s.clipLeft, s.clipTop, s.clipRight, s.clipBottom}), (std::vector<int>{0, 0, 63, 31}));
  EXPECT_EQ(s.clipRect, (Rect{0, 0, 63, 31}));
  // Drawing at the old clip area's corner now lands nowhere.
  pset(110, 110, 2);
  pset(63, 31, 2);
  EXPECT_EQ(pixelsHolding(2), (Pixels{{63, 31}}));
}

}  // namespace
