// Circle outlines, filled circles, their rows and arcs.
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "lumo/circle_state.hpp"
#include "lumo/circle_walk.hpp"
#include "lumo/draw_state.hpp"
#include "lumo/lumo.hpp"
#include "unit/lumo/shapes_screen.hpp"

namespace {

using namespace lumo;
using namespace shapes_test;

class Circle : public ScreenTest {};

struct Case {
  std::string name;
  std::function<void()> draw;
  std::vector<std::string> rows;  // screen rows 4 to 12, columns 4 to 12
};

void expectCases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    freshScreen();
    c.draw();
    expectScreen(4, 4, c.rows);
  }
}

const std::vector<std::string> empty9(9, ".........");

const std::vector<std::string> outline4 = {
    "...###...", "..#...#..", ".#.....#.", "#.......#", "#.......#",
    "#.......#", ".#.....#.", "..#...#..", "...###...",
};

const std::vector<std::string> plus = {
    ".........", ".........", ".........", "....#....", "...#.#...",
    "....#....", ".........", ".........", ".........",
};

TEST_F(Circle, OutlineAndFillDifferAtTheSameRadius) {
  expectCases({
      {"circ r = 1 leaves the centre", [] { circ(8, 8, 1); }, plus},
      {"circfill r = 1 is a plus with its centre", [] { circfill(8, 8, 1); },
       {".........", ".........", ".........", "....#....", "...###...", "....#....", ".........",
        ".........", "........."}},
      {"circ r = 2", [] { circ(8, 8, 2); },
       {".........", ".........", "...###...", "..#...#..", "..#...#..", "..#...#..", "...###...",
        ".........", "........."}},
      {"circfill r = 2", [] { circfill(8, 8, 2); },
       {".........", ".........", "...###...", "..#####..", "..#####..", "..#####..", "...###...",
        ".........", "........."}},
      // Top and bottom rows: three pixels in the outline, five in the fill.
      {"circ r = 4", [] { circ(8, 8, 4); }, outline4},
      {"circfill r = 4", [] { circfill(8, 8, 4); },
       {"..#####..", ".#######.", "#########", "#########", "#########", "#########", "#########",
        ".#######.", "..#####.."}},
      {"circ r = 0", [] { circ(8, 8, 0); },
       {".........", ".........", ".........", ".........", "....#....", ".........", ".........",
        ".........", "........."}},
      {"circfill r = 0", [] { circfill(8, 8, 0); },
       {".........", ".........", ".........", ".........", "....#....", ".........", ".........",
        ".........", "........."}},
      {"circ r = -1", [] { circ(8, 8, -1); }, empty9},
      {"circfill r = -1", [] { circfill(8, 8, -1); }, empty9},
  });
}

TEST_F(Circle, Plot4pointsfillDrawsOneOrTwoMirroredRows) {
  expectCases({
      {"y = 0: the centre row once", [] { plot4pointsfill(8, 8, 2, 0); },
       {".........", ".........", ".........", ".........", "..#####..", ".........", ".........",
        ".........", "........."}},
      {"both rows", [] { plot4pointsfill(8, 8, 2, 1); },
       {".........", ".........", ".........", "..#####..", ".........", "..#####..", ".........",
        ".........", "........."}},
      {"x = 0: only the lower row", [] { plot4pointsfill(8, 8, 0, 3); },
       {".........", ".........", ".........", ".........", ".........", ".........", ".........",
        "....#....", "........."}},
      // cy - y lies below the 32-bit range, but that row is not drawn.
      {"x = 0: the row not drawn is not checked", [] { plot4pointsfill(8, 5 - (1 << 30) - 100, 0, (1 << 30) + 100); },
       {".........", "....#....", ".........", ".........", ".........", ".........", ".........",
        ".........", "........."}},
  });
}

TEST_F(Circle, ArcDrawsTheWalkPositionsItsAnglesSelect) {
  constexpr double turn = 2 * std::numbers::pi;
  // The r = 4 walk visits (4, 0), (4, 1) and (3, 2) of the first octant;
  // each stands for its eight mirror points.
  const std::vector<std::string> axisPoints = {
      "....#....", ".........", ".........", ".........", "#.......#",
      ".........", ".........", ".........", "....#....",
  };
  const std::vector<std::string> secondPosition = {
      "...#.#...", ".........", ".........", "#.......#", ".........",
      "#.......#", ".........", ".........", "...#.#...",
  };
  expectCases({
      {"a full turn is the outline", [=] { arc(8, 8, 4, 0.0, turn); }, outline4},
      {"equal angles are the outline", [] { arc(8, 8, 4, 1.0, 1.0); }, outline4},
      {"around angle 0", [] { arc(8, 8, 4, -0.01, 0.01); }, axisPoints},
      {"around the direction of (4, 1)", [] { arc(8, 8, 4, 0.2, 0.3); }, secondPosition},
      {"angles enter through cosine and sine", [=] { arc(8, 8, 4, 0.2 + turn, 0.3 + 2 * turn); },
       secondPosition},
      {"a sweep between walk positions", [] { arc(8, 8, 4, 0.1, 0.2); }, empty9},
      {"the sweep runs from start to end", [] { arc(8, 8, 4, 0.3, 0.2); }, outline4},
      {"r = 1 is circ's shape whatever the angles", [] { arc(8, 8, 1, 0.1, 0.2); }, plus},
      {"NaN selects nothing", [] { arc(8, 8, 4, std::nan(""), 1.0); }, empty9},
      {"negative radius", [] { arc(8, 8, -1, 0.0, turn); }, empty9},
  });
}

}  // namespace

namespace {

// The plain walks, every position through the pixel rule, as the reference
// for walks that end early once nothing more can be drawn.
void referencePlot(Pixels& out, int64_t x, int64_t y) {
  int32_t sx, sy;
  if (onScreen(static_cast<int32_t>(x), static_cast<int32_t>(y), sx, sy)) out.insert({sx, sy, 1});
}

void referenceRow(Pixels& out, int64_t left, int64_t row, int64_t right) {
  const DrawState& s = drawState;
  // The one world column each clip column shows, camera wrap and all.
  auto worldColumn = [&s](int32_t column) {
    return static_cast<int32_t>(static_cast<uint32_t>(column) + static_cast<uint32_t>(s.cameraX));
  };
  int32_t sx, sy;
  if (!onScreen(worldColumn(s.clipLeft), static_cast<int32_t>(row), sx, sy)) return;
  for (int32_t column = s.clipLeft; column <= s.clipRight; ++column) {
    if (worldColumn(column) >= left && worldColumn(column) <= right) out.insert({column, sy, 1});
  }
}

Pixels referenceOutline(int64_t cx, int64_t cy, int64_t r) {
  Pixels out;
  int64_t err = -r, x = r, y = 0;
  while (x >= y) {
    for (auto [px, py] : {std::pair{cx + x, cy + y}, {cx + y, cy + x}, {cx - y, cy + x}, {cx - x, cy + y},
                          {cx - x, cy - y}, {cx - y, cy - x}, {cx + y, cy - x}, {cx + x, cy - y}}) {
      referencePlot(out, px, py);
    }
    ++y;
    err += 2 * y + 1;
    if (2 * (err - x) + 1 > 0) {
      --x;
      err += 1 - 2 * x;
    }
  }
  return out;
}

Pixels referenceFill(int64_t cx, int64_t cy, int64_t r) {
  Pixels out;
  auto rows = [&](int64_t x, int64_t y) {
    referenceRow(out, cx - x, cy + y, cx + x);
    if (x != 0 && y != 0) referenceRow(out, cx - x, cy - y, cx + x);
  };
  int64_t err = -r, x = r, y = 0;
  while (x >= y) {
    int64_t ly = y;
    err += y;
    ++y;
    err += y;
    rows(x, ly);
    if (err > 0) {
      if (x != ly) rows(ly, x);
      err -= x;
      --x;
      err -= x;
    }
  }
  return out;
}

TEST_F(Circle, WalksThatEndEarlySetThePixelsOfTheWholeWalk) {
  Picker pick(20261210);
  for (int i = 0; i < 1500; ++i) {
    freshScreen();
    setCamera(static_cast<int32_t>(pick.in(-1000, 1000)), static_cast<int32_t>(pick.in(-1000, 1000)));
    clip(static_cast<int32_t>(pick.in(0, 100)), static_cast<int32_t>(pick.in(0, 100)),
         static_cast<int32_t>(pick.in(1, 27)), static_cast<int32_t>(pick.in(1, 27)));
    auto r = static_cast<int32_t>(pick.in(2, i % 10 == 0 ? 20000 : 400));
    // Centres around the clip area, out to a little more than a radius away.
    int64_t reach = r + 40;
    auto cx = static_cast<int32_t>(drawState.cameraX + 60 + pick.in(-reach, reach));
    auto cy = static_cast<int32_t>(drawState.cameraY + 60 + pick.in(-reach, reach));
    SCOPED_TRACE(testing::Message() << "case " << i << ": centre " << cx << "," << cy << " r " << r);
    bool filled = i % 2 == 0;
    if (filled) {
      circfill(cx, cy, r);
      ASSERT_EQ(drawn(), referenceFill(cx, cy, r));
    } else {
      circ(cx, cy, r);
      ASSERT_EQ(drawn(), referenceOutline(cx, cy, r));
    }
  }
}

// The closed forms the walks leap with give the stepped walks' positions and
// error terms wherever they claim to, and say where the fill ends: every
// radius to 2000 whole, and the first 20,000 rows of radii up to the limit.
TEST(CircleWalk, ClosedFormsMatchTheSteppedWalks) {
  std::vector<std::pair<int64_t, int64_t>> walks;  // radius, rows to step
  for (int64_t r = 0; r <= 2000; ++r) walks.emplace_back(r, r + 1);
  for (int64_t r : {int64_t{123456789}, int64_t{1} << 30, int64_t{1000000000}, int64_t{INT32_MAX}}) {
    walks.emplace_back(r, 20000);
  }
  for (auto [r, rows] : walks) {
    SCOPED_TRACE(testing::Message() << "r " << r);
    // The fill: x where the formula says it is known, the end where it says
    // the walk has ended, and the row where x shrinks.
    int64_t err = -r, x = r;
    for (int64_t y = 0; y < rows && x >= y; ++y) {
      ASSERT_EQ(fillX(r, y), x) << "fill, row " << y;
      ASSERT_EQ(fillErr(r, x, y), err) << "fill, row " << y;
      err += 2 * y + 1;
      if (err > 0) {
        ASSERT_EQ(fillLastRow(r, x), y) << "fill, row " << y;
        err -= 2 * x - 1;
        --x;
      }
      if (x < y + 1 && rows > r) {
        ASSERT_LT(fillX(r, y + 1), y + 1) << "fill ends after row " << y;
      }
    }
    err = -r;
    x = r;
    for (int64_t y = 0; y < rows && x >= y; ++y) {
      if (outlineX(r, y) >= y + 3) {
        ASSERT_EQ(outlineX(r, y), x) << "outline, row " << y;
        ASSERT_EQ(outlineErr(r, x, y), err) << "outline, row " << y;
      }
      err += 2 * (y + 1) + 1;
      if (2 * (err - x) + 1 > 0) {
        --x;
        err += 1 - 2 * x;
      }
    }
  }
}

// Cameras near the ends of the range, where positions wrap, and circles
// passing through the clip area or anywhere up to two radii from it, so
// that often only their rows or only their columns pass it: the walks leap
// the furthest there.
TEST_F(Circle, WalksThatLeapSetThePixelsOfTheWholeWalk) {
  Picker pick(5150);
  for (int i = 0; i < 3000; ++i) {
    freshScreen();
    auto [cornerX, cornerY] = randomView(pick);
    int64_t r = pick.in(2, i % 10 == 0 ? 30000 : 600);
    int64_t dx = pick.in(-2 * r - 40, 2 * r + 40);
    int64_t dy = pick.in(-2 * r - 40, 2 * r + 40);
    if (i % 3 != 0) {
      // A point of the circle about a clip area's width from its corner.
      dx = pick.in(-r, r);
      dy = static_cast<int64_t>(std::sqrt(static_cast<double>(r * r - dx * dx))) * (pick.in(0, 1) ? 1 : -1);
      dx += pick.in(-30, 30);
      dy += pick.in(-30, 30);
    }
    int64_t cx = cornerX + dx;
    int64_t cy = cornerY + dy;
    // Circles beyond the 32-bit range are the overflow error (tested elsewhere).
    if (std::min(cx, cy) - r < INT32_MIN || std::max(cx, cy) + r > INT32_MAX) continue;
    SCOPED_TRACE(testing::Message() << "case " << i << ": centre " << cx << "," << cy << " r " << r << ", camera "
                                    << drawState.cameraX << "," << drawState.cameraY);
    auto [x, y, radius] = std::tuple{static_cast<int32_t>(cx), static_cast<int32_t>(cy), static_cast<int32_t>(r)};
    if (i % 2 == 0) {
      circfill(x, y, radius);
      ASSERT_EQ(drawn(), referenceFill(cx, cy, r));
    } else {
      circ(x, y, radius);
      ASSERT_EQ(drawn(), referenceOutline(cx, cy, r));
    }
  }
}

TEST_F(Circle, HugeRadiiDrawOnlyWhatReachesTheScreen) {
  // A filled circle far larger than the screen covers all of it.
  circfill(64, 64, 1000000000);
  EXPECT_EQ(drawn(), pixelsWhere([](int32_t, int32_t) { return 1; }));
  // Its outline passes far outside.
  freshScreen();
  circ(64, 64, 1000000000);
  EXPECT_EQ(drawn(), Pixels{});
  // An outline whose top just reaches row 60 is flat across the screen there.
  freshScreen();
  circ(64, 1000000060, 1000000000);
  EXPECT_EQ(drawn(), pixelsWhere([](int32_t, int32_t y) { return y == 60 ? 1 : 0; }));
}

// Circles of radius 10^9 whose rows cross the screen while their columns
// never reach it, or seen through a camera whose offset wraps around the
// 32-bit range: a plain walk visits some 7 × 10^8 positions drawing nothing
// or a few rows. The walks go only where a mirrored row or column can land
// in the clip area: at most one position per screen row or column for each
// of the four rows and columns that grow with y, 4 × 128 here.
TEST_F(Circle, HugeCirclesWalkOnlyWhereTheyCanReachTheClipArea) {
  constexpr int32_t r = 1000000000;
  constexpr double turn = 2 * std::numbers::pi;
  // Centres 0.8 r above the screen: the circle crosses rows 0-127 at
  // x = cx ± 0.6 r, the disc covers them from cx - 0.6 r to cx + 0.6 r.
  const int32_t above = -800000000;
  const int32_t right = INT32_MAX - r;  // the disc's rows end left of x = 0.6 r + 147483647
  // A camera at the top of the range: world rows INT32_MIN .. INT32_MIN + 63
  // show on screen rows 64-127, so a circle whose top is INT32_MIN + 10 shows
  // it on row 74 (likewise columns).
  const int32_t wrapping = INT32_MAX - 63;
  const int32_t topAtRow74 = INT32_MIN + r + 10;
  auto all = [](int32_t, int32_t) { return 1; };
  auto none = [](int32_t, int32_t) { return 0; };
  struct Case {
    std::string name;
    std::function<void()> draw;
    std::function<int32_t(int32_t, int32_t)> expected;
  };
  const std::vector<Case> cases = {
      {"circ, rows cross the screen, columns far to both sides", [=] { circ(0, above, r); }, none},
      {"arc, the same", [=] { arc(0, above, r, 0.0, turn); }, none},
      {"circfill covering the screen", [=] { circfill(0, above, r); }, all},
      {"circfill, rows cross the screen, columns far to the right", [=] { circfill(right, above, r); }, none},
      {"circ, camera wraps the rows", [=] {
         setCamera(0, wrapping);
         circ(64, topAtRow74, r);
       }, [](int32_t, int32_t y) { return y == 74; }},
      {"circfill, camera wraps the rows", [=] {
         setCamera(0, wrapping);
         circfill(64, topAtRow74, r);
       }, [](int32_t, int32_t y) { return y >= 74; }},
      {"circ, camera wraps the columns", [=] {
         setCamera(wrapping, 0);
         circ(topAtRow74, 64, r);
       }, [](int32_t x, int32_t) { return x == 74; }},
      {"circfill, camera wraps the columns", [=] {
         setCamera(wrapping, 0);
         circfill(topAtRow74, 64, r);
       }, [](int32_t x, int32_t) { return x >= 74; }},
      {"circ, camera wraps far from the circle", [=] {
         setCamera(0, -2000000000);
         circ(64, 0, r);
       }, none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    freshScreen();
    circleState = CircleState{};
    c.draw();
    EXPECT_EQ(drawn(), pixelsWhere(c.expected));
    EXPECT_LE(circleState.walkedPositions, 4 * 128);
  }
  circleState = CircleState{};
}

}  // namespace
