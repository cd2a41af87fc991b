// Circle outlines, filled circles and arcs, by the midpoint walk over one
// octant. Outline and fill use different error terms, so their edges differ.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "lumo/circle_state.hpp"
#include "lumo/circle_walk.hpp"
#include "lumo/draw_state.hpp"
#include "support/checked.hpp"

namespace lumo {

CircleState circleState;

namespace {

// Every point a circle plots lies within r of its centre, so checking the
// four extremes once covers all of them, and an overflow draws nothing.
void checkReach(int32_t cx, int32_t cy, int32_t r) {
  checkedAdd(cx, r);
  checkedSub(cx, r);
  checkedAdd(cy, r);
  checkedSub(cy, r);
}

// What both circles do before walking: nothing for a negative radius, the
// reach check, and radius 1 as a plus (the walk would round it into a
// square), with its centre when filled. Returns whether to walk.
bool beginCircle(int32_t cx, int32_t cy, int32_t r, bool filled) {
  if (r < 0) return false;
  checkReach(cx, cy, r);
  if (r != 1) return true;
  uint8_t mapped = currentMappedColor();
  if (filled) plotMapped(cx, cy, mapped);
  plotMapped(cx - 1, cy, mapped);
  plotMapped(cx + 1, cy, mapped);
  plotMapped(cx, cy - 1, mapped);
  plotMapped(cx, cy + 1, mapped);
  return false;
}

// Where an outline can draw. Each of a position's eight points has one
// coordinate that grows with y: the row cy ± y or the column cx ± y. A
// position can draw only when one of these four lands in the clip area,
// which happens at most once per screen row or column for each.
class OutlineReach {
 public:
  OutlineReach(int32_t cx, int32_t cy) : cx_(cx), cy_(cy), rows_(rowAxis()), columns_(columnAxis()) {}

  bool mayDraw(int64_t y) const {
    return rows_.hits(cy_ + y) || rows_.hits(cy_ - y) || columns_.hits(cx_ + y) || columns_.hits(cx_ - y);
  }

  // The first row from `from` on where a position may draw, or noPosition.
  int64_t nextFrom(int64_t from) const {
    return std::min({rows_.firstFrom(from, cy_, 1), rows_.firstFrom(from, cy_, -1), columns_.firstFrom(from, cx_, 1),
                     columns_.firstFrom(from, cx_, -1)});
  }

 private:
  int64_t cx_, cy_;
  ClipAxis rows_, columns_;
};

// Where an outline walk standing at row `from` can take up again on its way
// to row `to`: `to` itself when its x is known in closed form, else the
// last row before it whose x is; nothing when no row after `from` is.
std::optional<int64_t> outlineLanding(int64_t r, int64_t from, int64_t to) {
  auto known = [r](int64_t y) { return outlineX(r, y) >= y + 3; };
  if (known(to)) return to;
  if (!known(from + 1)) return std::nullopt;
  int64_t lo = from + 1;  // known
  int64_t hi = to;        // not known
  while (hi - lo > 1) {
    int64_t mid = lo + (hi - lo) / 2;
    (known(mid) ? lo : hi) = mid;
  }
  return lo;
}

// Where a filled circle can draw: on the rows cy ± y at each position, and
// on the rows cy ± x at a position where x shrinks. Its spans are cut to the
// clip area at no cost, so only rows count.
class FillReach {
 public:
  FillReach(int32_t cy, int32_t r) : cy_(cy), r_(r), rows_(rowAxis()) {}

  bool mayDraw(int64_t x, int64_t y, bool shrinks) const {
    return rows_.hits(cy_ + y) || rows_.hits(cy_ - y) || (shrinks && (rows_.hits(cy_ + x) || rows_.hits(cy_ - x)));
  }

  // The first row from `from` on where a position may draw, x being at most
  // `x` there, or noPosition.
  int64_t nextFrom(int64_t from, int64_t x) const {
    int64_t next = std::min(rows_.firstFrom(from, cy_, 1), rows_.firstFrom(from, cy_, -1));
    // The greatest x still to come whose rows land in the clip area, and
    // the row where the walk shrinks from it.
    int64_t shrinking = std::max(rows_.lastUpTo(x, cy_, 1), rows_.lastUpTo(x, cy_, -1));
    // (That row lies ahead; `from` bounds it all the same, so the walk
    // always moves on.)
    if (shrinking >= 0) next = std::min(next, std::max(fillLastRow(r_, shrinking), from));
    return next;
  }

 private:
  int64_t cy_, r_;
  ClipAxis rows_;
};

// The eight mirror images of a first-octant position, in drawing order:
// row {a, b, c, d} is the point (cx + a x + b y, cy + c x + d y).
constexpr int32_t mirrors[8][4] = {
    {1, 0, 0, 1}, {0, 1, 1, 0}, {0, -1, 1, 0}, {-1, 0, 0, 1},
    {-1, 0, 0, -1}, {0, -1, -1, 0}, {0, 1, -1, 0}, {1, 0, 0, -1},
};

void plotEight(int32_t cx, int32_t cy, int32_t x, int32_t y, uint8_t mapped) {
  for (const auto& m : mirrors) plotMapped(cx + x * m[0] + y * m[1], cy + x * m[2] + y * m[3], mapped);
}

// Angular selection for arc. A walk position stands for its eight mirror
// points, which are drawn together or not at all. A position is drawn when
// at least one of its points lies in the sweep that starts at the direction
// (cos startAngle, sin startAngle) and turns toward +y (clockwise on the
// screen) until the direction of endAngle. So no pixel of the wanted arc is
// ever missing; the price is the mirrored extras. Directions that coincide
// (0 to 2π, or equal angles) sweep the whole circle. NaN or infinite angles
// select nothing.
class Sweep {
 public:
  Sweep(double startAngle, double endAngle) : sx_(std::cos(startAngle)), sy_(std::sin(startAngle)) {
    extent_ = turnTo(std::cos(endAngle), std::sin(endAngle));
    constexpr double nearlyNone = 1e-9;
    if (extent_ < nearlyNone || extent_ > 2 * std::numbers::pi - nearlyNone) extent_ = 2 * std::numbers::pi;
  }

  bool selects(int32_t x, int32_t y) const {
    for (const auto& m : mirrors) {
      if (turnTo(x * m[0] + y * m[1], x * m[2] + y * m[3]) <= extent_) return true;
    }
    return false;
  }

 private:
  // Angle in [0, 2π) turned from the start direction to (x, y).
  double turnTo(double x, double y) const {
    double t = std::atan2(sx_ * y - sy_ * x, sx_ * x + sy_ * y);
    return t < 0 ? t + 2 * std::numbers::pi : t;
  }

  double sx_;
  double sy_;
  double extent_ = 0;
};

// The outline walk: from (r, 0) while x >= y, drawing the eight mirror
// points of each position that select(x, y) accepts. The error term is
// 64-bit so that radii near the 32-bit limit stay exact. Positions that
// cannot draw are leapt over, and the walk ends when none is left that can,
// so a huge circle costs no more than the screen it crosses.
template <typename Select>
void drawOutline(int32_t cx, int32_t cy, int32_t r, Select select) {
  if (!beginCircle(cx, cy, r, false)) return;
  uint8_t mapped = currentMappedColor();
  const OutlineReach reach(cx, cy);
  int64_t err = -int64_t{r};
  int32_t x = r;
  int32_t y = 0;
  while (x >= y) {
    if (!reach.mayDraw(y)) {
      int64_t next = reach.nextFrom(int64_t{y} + 1);
      if (next == noPosition) break;
      if (std::optional<int64_t> landing = outlineLanding(r, y, next)) {
        y = static_cast<int32_t>(*landing);
        x = static_cast<int32_t>(outlineX(r, y));
        err = outlineErr(r, x, y);
        continue;
      }
    }
    ++circleState.walkedPositions;
    if (select(x, y)) plotEight(cx, cy, x, y, mapped);
    ++y;
    err += 2 * int64_t{y} + 1;
    if (2 * (err - x) + 1 > 0) {
      --x;
      err += 1 - 2 * int64_t{x};
    }
  }
}

}  // namespace

void circ(int32_t cx, int32_t cy, int32_t r) {
  drawOutline(cx, cy, r, [](int32_t, int32_t) { return true; });
}

void arc(int32_t cx, int32_t cy, int32_t r, double startAngle, double endAngle) {
  Sweep sweep(startAngle, endAngle);
  drawOutline(cx, cy, r, [&sweep](int32_t x, int32_t y) { return sweep.selects(x, y); });
}

// Like the outline, the fill leaps over positions that cannot draw.
void circfill(int32_t cx, int32_t cy, int32_t r) {
  if (!beginCircle(cx, cy, r, true)) return;
  const FillReach reach(cy, r);
  int64_t err = -int64_t{r};
  int32_t x = r;
  int32_t y = 0;
  while (x >= y) {
    if (!reach.mayDraw(x, y, err + 2 * int64_t{y} + 1 > 0)) {
      int64_t next = reach.nextFrom(int64_t{y} + 1, x);
      // Rows whose x falls short of them lie past the walk's end.
      int64_t nextX = next == noPosition ? -1 : fillX(r, next);
      if (nextX < next) break;
      y = static_cast<int32_t>(next);
      x = static_cast<int32_t>(nextX);
      err = fillErr(r, x, y);
      continue;
    }
    ++circleState.walkedPositions;
    int32_t ly = y;
    err += y;
    ++y;
    err += y;
    plot4pointsfill(cx, cy, x, ly);
    // Strictly greater: at zero the row stays as wide as it is.
    if (err > 0) {
      if (x != ly) plot4pointsfill(cx, cy, ly, x);
      err -= x;
      --x;
      err -= x;
    }
  }
}

void plot4pointsfill(int32_t cx, int32_t cy, int32_t x, int32_t y) {
  int32_t left = checkedSub(cx, x);
  int32_t right = checkedAdd(cx, x);
  int32_t below = checkedAdd(cy, y);
  // The row above only when it is drawn; checked before either row is.
  bool both = x != 0 && y != 0;
  int32_t above = both ? checkedSub(cy, y) : cy;
  hline(left, below, right);
  if (both) hline(left, above, right);
}

}  // namespace lumo
