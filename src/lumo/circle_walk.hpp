// The arithmetic that lets a circle walk leap over positions that cannot
// draw: where on an axis a world coordinate lands in the clip area, and the
// walks' positions in closed form.
//
// Both walks run y = 0, 1, 2, ... while x >= y; x only shrinks, by at most
// one per step, and the error term is a function of (x, y), so a position
// is known once its x is. Writing the decrement tests out gives x at row y:
//   - fill:    x = isqrt(r² + r − y²), as long as that is >= y;
//   - outline: x = min(r, ⌊(isqrt(Q) + 3) / 2⌋), Q = 4r² − 4r − 4y² − 8y + 7,
//              as long as that is >= y + 3.
// Why: each step keeps x the greatest value whose error test still passes
// (for the fill x² + y² <= r² + r, for the outline 2x² − 6x + 2y² + 4y +
// 2r − 2r² + 1 <= 0), provided the step before stood at x >= y (fill) or
// x >= y + 3 (outline); and both bounds shrink with y, so a row whose x
// meets its bound was reached only through such steps. Past that bound
// the walk is within a few positions of its end and is simply stepped.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "lumo/draw_state.hpp"

namespace lumo {

// No position: further than any walk goes.
constexpr int64_t noPosition = INT64_MAX;

// ⌊√n⌋ for 0 <= n < 2^64.
inline int64_t floorSqrt(__int128 n) {
  auto root = static_cast<__int128>(std::sqrt(static_cast<long double>(n)));
  while (root * root > n) --root;
  while ((root + 1) * (root + 1) <= n) ++root;
  return static_cast<int64_t>(root);
}

// The filled circle's x at row y, or −1 past the circle.
inline int64_t fillX(int64_t r, int64_t y) {
  __int128 square = __int128{r} * r + r - __int128{y} * y;
  return square < 0 ? -1 : floorSqrt(square);
}

// Its error term at a position.
inline int64_t fillErr(int64_t r, int64_t x, int64_t y) { return (x - r) * (x + r) + y * y - r; }

// The last row at which the filled circle's x is still x (0 <= x <= r): the
// row where it shrinks from x, drawing the rows cy ± x.
inline int64_t fillLastRow(int64_t r, int64_t x) { return floorSqrt(__int128{r} * r + r - __int128{x} * x); }

// The outline's x at row y, or −1 when no x >= 2 passes its test.
inline int64_t outlineX(int64_t r, int64_t y) {
  __int128 q = 4 * __int128{r} * r - 4 * __int128{r} - 4 * __int128{y} * y - 8 * __int128{y} + 7;
  if (q < 1) return -1;
  return std::min(r, (floorSqrt(q) + 3) / 2);
}

// Its error term at a position.
inline int64_t outlineErr(int64_t r, int64_t x, int64_t y) { return (x - r) * (x + r) + y * y + 2 * y - 2 * x + r; }

// One screen axis: the clip bounds lo..hi and the camera offset. A world
// coordinate v lands on screen position wrap32(v − camera), so it lands in
// lo..hi when it lies in lo + camera .. hi + camera, or in that window less
// 2^32 (a world coordinate lies within the 32-bit range, so no other copy of
// the window can hold one).
struct ClipAxis {
  int64_t lo, hi, camera;

  bool hits(int64_t v) const {
    auto onScreen = static_cast<int32_t>(static_cast<uint32_t>(v) - static_cast<uint32_t>(camera));
    return onScreen >= lo && onScreen <= hi;
  }

  // The least t >= from for which base + sign × t hits, or noPosition.
  int64_t firstFrom(int64_t from, int64_t base, int64_t sign) const {
    int64_t first = noPosition;
    for (int64_t shift : {int64_t{0}, int64_t{1} << 32}) {
      auto [tLo, tHi] = window(base, sign, shift);
      if (tHi >= from) first = std::min(first, std::max(tLo, from));
    }
    return first;
  }

  // The greatest t in 0..to for which base + sign × t hits, or −1.
  int64_t lastUpTo(int64_t to, int64_t base, int64_t sign) const {
    int64_t last = -1;
    for (int64_t shift : {int64_t{0}, int64_t{1} << 32}) {
      auto [tLo, tHi] = window(base, sign, shift);
      if (tLo <= to && tHi >= 0) last = std::max(last, std::min(tHi, to));
    }
    return last;
  }

 private:
  struct Range {
    int64_t lo, hi;
  };
  // The t for which base + sign × t lies in the window less `shift`.
  Range window(int64_t base, int64_t sign, int64_t shift) const {
    int64_t wLo = lo + camera - shift;
    int64_t wHi = hi + camera - shift;
    return sign > 0 ? Range{wLo - base, wHi - base} : Range{base - wHi, base - wLo};
  }
};

inline ClipAxis rowAxis() { return {drawState.clipTop, drawState.clipBottom, drawState.cameraY}; }
inline ClipAxis columnAxis() { return {drawState.clipLeft, drawState.clipRight, drawState.cameraX}; }

}  // namespace lumo
