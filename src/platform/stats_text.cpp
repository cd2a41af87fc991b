// The stats overlay's 3 × 5 glyphs.
#include "platform/stats_text.hpp"

#include <array>

namespace lumo {

namespace {

// One character's picture, rows from top to bottom; in each three-character row '#' marks a pixel
// that is drawn and any other character leaves it blank.
struct Glyph {
  char c;
  std::array<const char*, statsGlyphHeight> rows;
};

// glyphOf takes the first entry whose character matches, so a repeated character would only ever
// draw its first picture; ' ' has no entry and draws nothing.
constexpr std::array<Glyph, 22> glyphs = {{
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"###", "..#", "###", "#..", "###"}}, {'3', {"###", "..#", ".##", "..#", "###"}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "###", "..#", "###"}},
    {'6', {"###", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", "..#", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "###"}},
    {'.', {"...", "...", "...", "...", ".#."}}, {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
    {'D', {"##.", "#.#", "#.#", "#.#", "##."}}, {'E', {"###", "#..", "##.", "#..", "###"}},
    {'M', {"#.#", "###", "###", "#.#", "#.#"}}, {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}},
    {'P', {"##.", "#.#", "##.", "#..", "#.."}}, {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}}, {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}}, {'W', {"#.#", "#.#", "#.#", "###", "#.#"}},
}};

// Linear search over the table; nullptr for any character it lacks, such as ' ' or a lowercase
// letter.
const Glyph* glyphOf(char c) {
  for (const Glyph& g : glyphs) {
    if (g.c == c) return &g;
  }
  return nullptr;
}

}  // namespace

void drawStatsText(std::vector<uint32_t>& pixels, int32_t width, int32_t x, int32_t y, std::string_view text,
                   uint32_t color) {
  // The image's row count comes from its pixel count: 124 × 53 pixels at width 124 gives 53. A
  // width of zero or less gives 0, which skips every pixel instead of dividing by zero.
  const int32_t height = width > 0 ? static_cast<int32_t>(pixels.size() / static_cast<size_t>(width)) : 0;
  for (char c : text) {
    if (const Glyph* g = glyphOf(c)) {
      for (int32_t row = 0; row < statsGlyphHeight; ++row) {
        for (int32_t col = 0; col < 3; ++col) {
          const int32_t px = x + col, py = y + row;
          // Each pixel is clipped on its own, so a glyph at x = -2 still draws its third column at
          // px = 0.
          if (g->rows[row][col] != '#' || px < 0 || py < 0 || px >= width || py >= height) continue;
          pixels[static_cast<size_t>(py) * width + px] = color;
        }
      }
    }
    // Every character advances, unknown ones too, so a blank keeps the spacing: in "1 2" the '2'
    // starts at x + 8.
    x += statsGlyphAdvance;
  }
}

}  // namespace lumo
