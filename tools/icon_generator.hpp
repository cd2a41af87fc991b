// The program's icon: a small pixel original in the sprite source's letters
// (plus "-" for transparency), magnified by whole numbers so every source
// pixel stays a sharp square. Header-only so the unit tests build the very
// same code the make_icons tool runs.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "asset_generator.hpp"

namespace assetgen {

inline constexpr char kTransparentLetter = '-';
inline constexpr Rgba kTransparent{0, 0, 0, 0};

// Icon source: one block headed "icon <w>x<h>", a square, with its rows.
inline Image parseIcon(std::istream& in, const std::string& name) {
  std::vector<Block> blocks = sourceBlocks(in);
  if (blocks.size() != 1) throw std::runtime_error(name + ": expected one icon block, found " + std::to_string(blocks.size()));
  const Block& block = blocks.front();
  std::istringstream header(block.header.text);
  std::string keyword, size;
  int w = 0, h = 0;
  char by = 0;
  if (!(header >> keyword >> size) || keyword != "icon" || !(std::istringstream(size) >> w >> by >> h) || by != 'x' ||
      w <= 0 || w != h)
    sourceError(name, block.header.number, "expected \"icon <n>x<n>\", a square");
  if (static_cast<int>(block.rows.size()) != h)
    sourceError(name, block.header.number,
                "icon has " + std::to_string(block.rows.size()) + " rows, not " + std::to_string(h));
  Image image{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  for (int y = 0; y < h; ++y) {
    const SourceLine& row = block.rows[y];
    if (static_cast<int>(row.text.size()) != w) sourceError(name, row.number, "row is not " + std::to_string(w) + " wide");
    for (int x = 0; x < w; ++x) {
      char letter = row.text[x];
      if (letter == kTransparentLetter) {
        setPixel(image, x, y, kTransparent);
        continue;
      }
      int colour = 0;
      while (colour < 4 && kColourLetters[colour] != letter) ++colour;
      if (colour == 4) sourceError(name, row.number, std::string("unknown colour letter '") + letter + "'");
      setPixel(image, x, y, kColours[colour]);
    }
  }
  return image;
}

// `image` magnified `factor` times in both directions, nearest neighbour.
inline Image magnify(const Image& image, int factor) {
  Image big{image.w * factor, image.h * factor, {}};
  big.rgba.resize(static_cast<size_t>(big.w) * big.h * 4);
  for (int y = 0; y < big.h; ++y)
    for (int x = 0; x < big.w; ++x) {
      size_t from = (static_cast<size_t>(y / factor) * image.w + x / factor) * 4;
      setPixel(big, x, y, {image.rgba[from], image.rgba[from + 1], image.rgba[from + 2], image.rgba[from + 3]});
    }
  return big;
}

// The original magnified to `size` pixels; a size that is not a whole
// multiple of the original's is refused, as it would blur.
inline Image iconAtSize(const Image& icon, int size) {
  if (size <= 0 || size % icon.w != 0)
    throw std::runtime_error("icon.txt: " + std::to_string(size) + " is not a whole multiple of " +
                             std::to_string(icon.w) + " pixels");
  return magnify(icon, size / icon.w);
}

// Reads icon.txt from `sourceDir` and writes icon-<size>.png into
// `outputDir` for each of `sizes`; nothing is written when a size is refused.
inline void generateIcons(const std::filesystem::path& sourceDir, const std::filesystem::path& outputDir,
                          const std::vector<int>& sizes) {
  std::ifstream in = openSource(sourceDir / "icon.txt");
  Image icon = parseIcon(in, "icon.txt");
  std::vector<Image> images;
  for (int size : sizes) images.push_back(iconAtSize(icon, size));
  for (const Image& image : images) writePng(image, outputDir / ("icon-" + std::to_string(image.w) + ".png"));
}

}  // namespace assetgen
