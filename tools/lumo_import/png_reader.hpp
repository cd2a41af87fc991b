// PNG decoding of every colour type and bit depth to 8-bit RGBA.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumo_import {

// Four bytes a pixel (red, green, blue, alpha), rows from the top.
struct RgbaImage {
  int32_t w = 0;
  int32_t h = 0;
  std::vector<uint8_t> rgba;
};

// Decodes the PNG `bytes` read from `path`: paletted (1, 2, 4, 8 bits),
// grey (1 to 16 bits), grey and alpha, RGB and RGBA (8 and 16 bits),
// interlaced or not, transparency chunks included. 16-bit samples are
// rounded to 8 bits, so v × 257 gives back v; no gamma is applied, the
// samples are taken as written. An ImportError naming `path` when the bytes
// are no PNG, declare more than lumo::maxImagePixels, are cut short or damaged.
RgbaImage decodePng(const std::string& path, std::string_view bytes);

}  // namespace lumo_import
