// Rectangles and runs, and what every shape shares: camera, clip, colour
// mapping, no transparency, and safety with extreme arguments.
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lumo/draw_state.hpp"
#include "lumo/lumo.hpp"
#include "unit/lumo/shapes_screen.hpp"

namespace {

using namespace lumo;
using namespace shapes_test;

// Each test begins on the blank 128 × 128 screen drawing in colour 1 and resets the state on
// teardown.
class Shapes : public ScreenTest {};

// `draw` runs on a fresh screen. `rows` is checked with expectScreen, which also requires every
// pixel outside the picture to stay 0.
struct PictureCase {
  std::string name;
  std::function<void()> draw;
  int32_t x0, y0;  // screen position of the picture's top-left corner
  std::vector<std::string> rows;
};

TEST_F(Shapes, RectanglesAndRunsSetExactlyTheirPixels) {
  // The camera at (-2, -2) puts world (0, 0) at screen (2, 2), so runs
  // that reach row -1 stay visible.
  auto shifted = [](std::function<void()> f) {
    // The camera is set inside the wrapped draw, and freshScreen in the loop resets it before the
    // next case.
    return [f] {
      setCamera(-2, -2);
      f();
    };
  };
  // Ends and corners are inclusive: rectfill(5, 5, 2, 3) fills x 2..5 and y 3..5. A rect whose
  // corners share a row still draws side pixels one row above and below it, as "one point" shows:
  // (3, 3) gives (3, 2), (3, 3) and (3, 4).
  const std::vector<PictureCase> cases = {
      {"rectfill, corners reversed", [] { rectfill(5, 5, 2, 3); }, 0, 0,
       {"......", "......", "......", "..####", "..####", "..####"}},
      {"rectfill, one pixel", [] { rectfill(4, 4, 4, 4); }, 3, 3, {"...", ".#.", "..."}},
      {"hline, ends reversed", [] { hline(5, 0, 2); }, 0, 0, {"..####", "......"}},
      {"vline, ends reversed", [] { vline(1, 3, 0); }, 0, 0, {".#.", ".#.", ".#.", ".#.", "..."}},
      {"rect", shifted([] { rect(0, 0, 3, 2); }), 2, 1,
       {"......", "####..", "#..#..", "####..", "......"}},
      // The sides run from row 1 up to row -1.
      {"rect, both corners on one row", shifted([] { rect(0, 0, 3, 0); }), 2, 1,
       {"#..#", "####", "#..#", "...."}},
      // The second corner above the first: the sides overshoot both edges.
      {"rect, second corner above", shifted([] { rect(0, 2, 3, 0); }), 2, 1,
       {"#..#", "####", "#..#", "####", "#..#", "...."}},
      {"rect, one point", [] { rect(3, 3, 3, 3); }, 2, 2, {".#.", ".#.", ".#."}},
  };
  // SetUp runs once per TEST_F, so each case needs its own fresh screen.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    freshScreen();
    c.draw();
    expectScreen(c.x0, c.y0, c.rows);
  }
}

TEST_F(Shapes, RectfillIsTheSameForAllFourCornerOrders) {
  // Covers x 2..5 and y 3..5 inclusive: 4 × 3 = 12 pixels, the count checked after the loop.
  rectfill(2, 3, 5, 5);
  Pixels expected = drawn();
  // Unary + turns each captureless lambda into a plain function pointer, so the braced list has a
  // single element type.
  for (auto draw : {+[] { rectfill(5, 5, 2, 3); }, +[] { rectfill(2, 5, 5, 3); }, +[] { rectfill(5, 3, 2, 5); }}) {
    freshScreen();
    draw();
    EXPECT_EQ(drawn(), expected);
  }
  EXPECT_EQ(expected.size(), 12u);
}

// Camera (5, 5), a clip at (50, 50) and the map 9 → 3 would each change the result if applied. The
// row still lands at screen x 2..4 on row 1 in raw byte 9. Unlike hline, reversed ends are not
// swapped.
TEST_F(Shapes, HlineFastWritesRawBytesWithoutCameraClipOrMap) {
  setCamera(5, 5);
  clip(50, 50, 10, 10);
  pal(9, 3);
  hlineFast(2, 1, 4, 9);
  hlineFast(6, 1, 5, 9);  // reversed ends: nothing
  expectScreen(0, 0, {".......", "..999..", "......."});
}

// Every shape once, in world coordinates near the top-left corner.
const std::vector<std::pair<std::string, std::function<void()>>>& everyShape() {
  // Built once. Every shape stays within about 1..14 on both axes, so with no camera or clip all
  // of it is on screen and its reference is never empty.
  static const std::vector<std::pair<std::string, std::function<void()>>> shapes = {
      {"rectfill", [] { rectfill(3, 4, 12, 9); }},
      {"rect", [] { rect(12, 9, 3, 4); }},
      {"line", [] { line(2, 3, 13, 8); }},
      {"lineDashed", [] { lineDashed(2, 3, 13, 8, 0x2d); }},
      {"hline", [] { hline(14, 5, 1); }},
      {"vline", [] { vline(6, 12, 1); }},
      {"trifill", [] { trifill(2, 2, 14, 6, 5, 13); }},
      {"circ", [] { circ(8, 8, 6); }},
      {"circfill", [] { circfill(8, 8, 6); }},
      {"arc", [] { arc(8, 8, 6, 0.3, 2.0); }},
      {"plot4pointsfill", [] { plot4pointsfill(8, 8, 5, 3); }},
  };
  return shapes;
}

TEST_F(Shapes, EveryShapeGoesThroughCameraClipAndColourMapWithoutTransparency) {
  struct Setting {
    std::string name;
    int32_t cameraX, cameraY;
    Rect clipArea;  // w = 0 leaves the full screen
    uint8_t background;
    int32_t mappedTo;  // pal(1, mappedTo); 0 is transparent for blits, not here
  };
  // The first setting moves the shapes to about (21..34, 31..43), where the 8 × 7 clip at (24, 33)
  // cuts them. The second maps colour 1 to 0 over background 5, so pixels drawn in 0 stay visible
  // and prove 0 is written. The third has a zero-width clip, so it must draw nothing.
  const std::vector<Setting> settings = {
      {"negative camera, small clip", -20, -30, {24, 33, 8, 7}, 0, 12},
      {"positive camera, colour mapped to index 0", 3, 2, {0, 0, 0, 0}, 5, 0},
      {"empty clip", 0, 0, {10, 10, 0, 5}, 0, 1},
  };
  for (const auto& [shapeName, draw] : everyShape()) {
    freshScreen();
    draw();
    Pixels reference = drawn();
    ASSERT_FALSE(reference.empty()) << shapeName;
    for (const auto& s : settings) {
      SCOPED_TRACE(shapeName + ", " + s.name);
      freshScreen();
      // Fill the screen directly so that pixels drawn in byte 0 differ from the background.
      for (auto& b : drawState.screen.data) b = s.background;
      setCamera(s.cameraX, s.cameraY);
      // Only the full-screen setting has both sizes 0; the empty clip (w = 0, h = 5) still calls
      // clip.
      if (s.clipArea.w != 0 || s.clipArea.h != 0) clip(s.clipArea.x, s.clipArea.y, s.clipArea.w, s.clipArea.h);
      pal(1, s.mappedTo);
      draw();
      Pixels expected;
      // Expected pixels are the reference pixels shifted by the camera and kept inside the
      // inclusive clip bounds the state now holds. For example, reference pixel (3, 4) with camera
      // (-20, -30) lands at (23, 34), left of clip edge 24, so it is dropped.
      for (auto [x, y, v] : reference) {
        // Plain subtraction is enough here because all cameras and coordinates are small.
        int32_t sx = x - s.cameraX;
        int32_t sy = y - s.cameraY;
        if (sx >= drawState.clipLeft && sx <= drawState.clipRight && sy >= drawState.clipTop &&
            sy <= drawState.clipBottom) {
          expected.insert({sx, sy, s.mappedTo});
        }
      }
      // drawn(background) lists every byte that is not the background, so a pixel drawn in 0 over
      // 5 appears with value 0.
      EXPECT_EQ(drawn(s.background), expected);
    }
  }
}

TEST_F(Shapes, ExtremeArgumentsSetExactlyTheVisiblePixels) {
  struct Case {
    std::string name;
    std::function<void()> draw;
    std::function<int32_t(int32_t, int32_t)> expected;  // byte at (x, y)
  };
  // Several spans here, such as INT32_MIN..INT32_MAX, are 2^32 wide and cannot be held in an
  // int32_t, yet they must be drawn without error, clipped to the screen.
  const std::vector<Case> cases = {
      {"rectfill across the whole range on one row", [] { rectfill(INT32_MIN, 0, INT32_MAX, 0); },
       [](int32_t, int32_t y) { return y == 0; }},
      {"rectfill over everything, corners reversed",
       [] { rectfill(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN); }, [](int32_t, int32_t) { return 1; }},
      {"rectfill from far off screen", [] { rectfill(-1000000, -1000000, 2, 1); },
       [](int32_t x, int32_t y) { return x <= 2 && y <= 1; }},
      {"hline across the whole range", [] { hline(INT32_MAX, 5, INT32_MIN); },
       [](int32_t, int32_t y) { return y == 5; }},
      {"vline across the whole range", [] { vline(3, INT32_MAX, INT32_MIN); },
       [](int32_t x, int32_t) { return x == 3; }},
      {"rect with far corners keeps its on-screen edges", [] { rect(INT32_MIN, 0, INT32_MAX, 127); },
       [](int32_t, int32_t y) { return y == 0 || y == 127; }},
      // Camera subtraction wraps: screen columns 0-4 show world
      // INT32_MAX-4..INT32_MAX, column 5 onward INT32_MIN onward.
      {"rectfill where the camera wraps",
       [] {
         // Screen column c shows world INT32_MAX - 4 + c, wrapping. Columns 5..7 are
         // INT32_MIN..INT32_MIN + 2, which lie left of the fill's start at INT32_MIN + 3, so only
         // they stay blank.
         setCamera(INT32_MAX - 4, 0);
         rectfill(INT32_MIN + 3, 0, INT32_MAX, 0);
       },
       [](int32_t x, int32_t y) { return y == 0 && (x <= 4 || x >= 8); }},
      {"line far beyond both sides", [] { line(-1000000, 5, 1000000, 5); },
       [](int32_t, int32_t y) { return y == 5; }},
      // Rows change halfway, at world x = 1 going right and x = -1 going left.
      {"line across the range, two rows", [] { line(-1000000000, 5, 1000000000, 6); },
       [](int32_t x, int32_t y) { return y == (x == 0 ? 5 : 6); }},
      {"the same line reversed", [] { line(1000000000, 6, -1000000000, 5); },
       [](int32_t, int32_t y) { return y == 6; }},
      {"steep line across the range", [] { line(5, -1000000000, 6, 1000000000); },
       [](int32_t x, int32_t y) { return x == (y == 0 ? 5 : 6); }},
      // Position i is world x + 10^9, a multiple of 8 at x = 0: columns 0-2
      // of every eight.
      {"dashed line across the range", [] { lineDashed(-1000000000, 5, 1000000000, 6, 240); },
       [](int32_t x, int32_t y) { return x % 8 < 3 && y == (x == 0 ? 5 : 6); }},
      {"long line where the camera wraps",
       [] {
         // This line spans INT32_MIN..-1, 2^31 - 1 wide, one short of the "line exactly 2^31 wide"
         // overflow case. Its start INT32_MIN is at column 5, and every column from there on is
         // inside the line.
         setCamera(INT32_MAX - 4, 0);
         line(-1, 3, INT32_MIN, 3);
       },
       [](int32_t x, int32_t y) { return y == 3 && x >= 5; }},
      {"circfill far larger than the screen", [] { circfill(64, 64, 1 << 20); },
       [](int32_t, int32_t) { return 1; }},
      {"negative radius draws nothing even at the edge of the range", [] { circfill(INT32_MAX, 0, -1); },
       [](int32_t, int32_t) { return 0; }},
      {"trifill far larger than the screen",
       [] { trifill(-1000000, 0, 1000000, 0, 0, 1000000); }, [](int32_t, int32_t) { return 1; }},
      // A billion rows above the screen; the edge from the top vertex is
      // diagonal, so it enters row y at x = y.
      {"trifill from far above, diagonal edge", [] {
         trifill(-1000000000, -1000000000, 1000000000, 1000000000, -1000000000, 1000000000);
       },
       [](int32_t x, int32_t y) { return x <= y; }},
      {"trifill from far above over the whole screen",
       [] { trifill(0, -1000000000, 0, 1000000000, 1000000000, 1000000000); }, [](int32_t, int32_t) { return 1; }},
      {"hlineFast past both screen edges", [] { hlineFast(-5, 2, 200, 9); },
       [](int32_t, int32_t y) { return y == 2 ? 9 : 0; }},
      {"hlineFast above and below the screen",
       [] {
         // Rows -1 and 128 lie just outside the 128-row screen; hlineFast, which skips the clip,
         // must still write nothing for them.
         hlineFast(0, -1, 10, 9);
         hlineFast(0, 128, 10, 9);
       },
       [](int32_t, int32_t) { return 0; }},
  };
  // The predicates return bools, which pixelsWhere turns into byte 1, the drawing colour.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    freshScreen();
    c.draw();
    EXPECT_EQ(drawn(), pixelsWhere(c.expected));
  }
}

TEST_F(Shapes, CoordinateOverflowIsAnErrorAndDrawsNothing) {
  // Each case needs a coordinate one step past the int32_t range. For example, circ(INT32_MAX, 0,
  // 1) needs x + 1, and rect(0, INT32_MAX, 5, 0) needs row INT32_MAX + 1 for its sides.
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"rect, first corner's row + 1", [] { rect(0, INT32_MAX, 5, 0); }},
      {"rect, second corner's row - 1", [] { rect(0, 0, 5, INT32_MIN); }},
      {"line wider than the range", [] { line(INT32_MIN, 0, 1, 0); }},
      {"line exactly 2^31 wide", [] { line(-1, 0, INT32_MAX, 0); }},
      {"lineDashed taller than the range", [] { lineDashed(0, INT32_MIN, 0, 1, 255); }},
      {"circ, r = 1 at the right edge of the range", [] { circ(INT32_MAX, 0, 1); }},
      {"circ, top beyond the range", [] { circ(0, INT32_MIN, 2); }},
      {"circfill, right side beyond the range", [] { circfill(INT32_MAX - 2, 0, 3); }},
      {"arc, bottom beyond the range", [] { arc(0, INT32_MAX, 2, 0.0, 1.0); }},
      {"plot4pointsfill, left end beyond the range", [] { plot4pointsfill(INT32_MIN, 0, 1, 0); }},
      {"trifill with an edge wider than the range", [] { trifill(INT32_MIN, 0, INT32_MAX, 0, 0, 5); }},
      {"trifill, flat bottom, a walked edge wider than the range", [] { trifill(0, 0, INT32_MIN, 5, 10, 5); }},
  };
  for (const auto& [name, draw] : cases) {
    SCOPED_TRACE(name);
    freshScreen();
    try {
      draw();
      ADD_FAILURE() << "expected an overflow error";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Overflow);
      EXPECT_STREQ(e.what(), "over- or underflow");
    }
    // The throw must come before any pixel is written: a partly drawn shape fails here.
    EXPECT_EQ(drawn(), Pixels{});
  }
}

}  // namespace
