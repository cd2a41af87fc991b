// Image files as a sprite sheet and as a font: any content loads or fails
// with the framework's error, and a failure leaves the sheet slot and the
// font slot in use as they were.
#include "fuzz_support.hpp"
#include "lumo/font_state.hpp"
#include "lumo/sprite_state.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silenceLog();
  std::string name = fuzz::inputFile(data, size, "input.png");
  lumo::loadPaletteCGA();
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

  lumo::fontState = lumo::FontState{};
  lumo::fontState.fonts[0] = std::make_shared<lumo::Font>();
  const lumo::FontRef font = lumo::fontState.fonts[0];
  try {
    lumo::loadFont(name, lumo::builtinCharset());
  } catch (const lumo::Error&) {
    fuzz::require(lumo::fontState.fonts[0] == font, "a failed font load keeps the font");
  }
  return 0;
}
