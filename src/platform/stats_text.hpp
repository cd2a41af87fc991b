// A 3 × 5 pixel font for the stats overlay's figures and labels: digits,
// '.', ' ' and the capitals of its labels. It needs no font file, so the
// overlay works in a game that loads none.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace lumo {

// Advance per character, in pixels (3 of glyph, 1 of space); lines are 5
// pixels high.
constexpr int32_t statsGlyphAdvance = 4;
constexpr int32_t statsGlyphHeight = 5;

// Writes `text` with its top-left corner at (x, y) into an image of
// `width` pixels per row, in `color`; characters outside the set are
// blank, pixels outside the image are left out.
void drawStatsText(std::vector<uint32_t>& pixels, int32_t width, int32_t x, int32_t y, std::string_view text,
                   uint32_t color);

}  // namespace lumo
