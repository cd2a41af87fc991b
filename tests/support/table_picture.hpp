// The game's table drawn into the screen exactly as the program draws it,
// and the screen as an RGB picture: shared by the golden-image test and the
// tool that gives the end-to-end test the picture to expect.
#pragma once

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "game/table.hpp"
#include "lumo/draw_state.hpp"
#include "lumo/font_state.hpp"
#include "lumo/input_state.hpp"
#include "lumo/palette_state.hpp"
#include "lumo/reset_state.hpp"
#include "lumo/sprite_state.hpp"
#include "platform/paths_state.hpp"

namespace pegwick::testing_support {

// Fresh framework and game state with the program's palette, font
// and sprite sheet loaded from `assetFolder`. The font's debug line goes to
// standard error.
inline void prepareTable(const std::string& assetFolder) {
  lumo::resetState();
  gameState = GameState{};
  tableState = TableState{};
  lumo::setAssetPath(assetFolder);
  lumo::loadPaletteCGA();
  lumo::loadFont("font.png", lumo::builtinCharset());
  lumo::loadSpriteSheet("sprites.png");
}

// The screen through the display colour map and the palette (the
// framework's own conversion), 3 bytes a pixel.
inline std::vector<uint8_t> screenRgb() {
  const lumo::Surface& screen = lumo::drawState.screen;
  std::vector<uint8_t> rgba(screen.data.size() * 4);
  lumo::convertToRGBA(screen, rgba.data(), screen.w * 4, screen.w, screen.h);
  std::vector<uint8_t> rgb;
  rgb.reserve(screen.data.size() * 3);
  for (size_t p = 0; p < rgba.size(); p += 4) rgb.insert(rgb.end(), {rgba[p], rgba[p + 1], rgba[p + 2]});
  return rgb;
}

inline bool writeScreenPng(const std::string& path) {
  const lumo::Surface& screen = lumo::drawState.screen;
  std::vector<uint8_t> rgb = screenRgb();
  return stbi_write_png(path.c_str(), screen.w, screen.h, 3, rgb.data(), screen.w * 3) != 0;
}

struct RgbPicture {
  int32_t w = 0;
  int32_t h = 0;
  std::vector<uint8_t> rgb;  // empty when the file could not be read
};

inline RgbPicture readPng(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  uint8_t* pixels = stbi_load(path.c_str(), &w, &h, &channels, 3);
  if (!pixels) return {};
  RgbPicture picture{w, h, std::vector<uint8_t>(pixels, pixels + size_t(w) * h * 3)};
  stbi_image_free(pixels);
  return picture;
}

}  // namespace pegwick::testing_support
