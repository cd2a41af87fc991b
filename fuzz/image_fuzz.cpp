// Image files as a sprite sheet and as a font: any content loads or fails
// with the framework's error, and a failure leaves the sheet slot and the
// font slot in use as they were. A loaded font's glyph widths are those of
// the cells between the separator columns of the image's top row.
#include <vector>

#include "fuzz_support.hpp"
#include "lumo/font_state.hpp"
#include "lumo/sprite_state.hpp"

namespace {

// The width of every character's glyph as the top row of the decoded image
// gives it: a pixel's class is 0 when transparent, else 1 for red 0 and 2
// otherwise; the top-left pixel's class marks the separator columns; cells
// take the charset's characters in order (a later cell of the same character
// wins), the cell past the charset's end goes to code 0.
std::vector<int32_t> expectedWidths(const lumo::Surface& image, const std::string& charset, size_t codes) {
  auto classOf = [&](int32_t x) {
    const uint8_t* p = &image.data[4 * static_cast<size_t>(x)];
    return p[3] == 0 ? 0 : p[0] > 0 ? 2 : 1;
  };
  std::vector<int32_t> widths(codes, 0);
  if (image.w <= 0 || image.h <= 0) return widths;
  const int separator = classOf(0);
  int32_t start = 0;
  size_t cell = 0;
  for (int32_t x = 0; x < image.w; ++x) {
    if (classOf(x) != separator) continue;
    if (x > start) {
      uint8_t code = cell < charset.size() ? static_cast<uint8_t>(charset[cell]) : 0;
      widths[code] = x - start;
      ++cell;
    }
    start = x + 1;
  }
  return widths;
}

void checkSheet(const std::string& name) {
  lumo::spriteState = lumo::SpriteState{};
  lumo::spriteState.sheetSlots[0] = lumo::newSurface(8, 8);
  lumo::spriteState.sheetSlots[0].data[9] = 3;
  const lumo::Surface sheet = lumo::spriteState.sheetSlots[0];
  try {
    lumo::loadSpriteSheet(name);
    const lumo::Surface& loaded = lumo::spriteState.sheetSlots[0];
    fuzz::require(loaded.data.size() == static_cast<size_t>(loaded.w) * static_cast<size_t>(loaded.h),
                  "a loaded sheet holds one index per pixel");
  } catch (const lumo::Error&) {
    const lumo::Surface& now = lumo::spriteState.sheetSlots[0];
    fuzz::require(now.data == sheet.data && now.w == sheet.w && now.h == sheet.h,
                  "a failed sheet load keeps the sheet");
  }
}

void checkFont(const std::string& name) {
  lumo::fontState = lumo::FontState{};
  lumo::fontState.fonts[0] = std::make_shared<lumo::Font>();
  const lumo::FontRef font = lumo::fontState.fonts[0];
  try {
    lumo::loadFont(name, lumo::builtinCharset());
  } catch (const lumo::Error&) {
    fuzz::require(lumo::fontState.fonts[0] == font, "a failed font load keeps the font");
    return;
  }
  const lumo::Font& loaded = *lumo::fontState.fonts[0];
  lumo::Surface image;
  lumo::loadSurface(fuzz::assetFolder() + name, [&](const lumo::Surface& s) { image = s; });
  fuzz::require(loaded.w == image.w && loaded.h == image.h, "a font has its image's size");
  std::vector<int32_t> widths = expectedWidths(image, lumo::builtinCharset(), loaded.rects.size());
  for (size_t c = 0; c < loaded.rects.size(); ++c) {
    fuzz::require(loaded.rects[c].w == widths[c], "a glyph is as wide as its cell in the top row");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silenceLog();
  std::string name = fuzz::inputFile(data, size, "input.png");
  lumo::loadPaletteCGA();
  checkSheet(name);
  checkFont(name);
  return 0;
}
