// A PNG's header chunk and its compressed image data, looked at before the
// decoder is given the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

// The fields of a PNG's header chunk.
struct PngHeader {
  uint32_t w = 0;
  uint32_t h = 0;
  uint8_t bitDepth = 0;
  uint8_t colorType = 0;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
  uint8_t compression = 0;
  uint8_t filter = 0;
  uint8_t interlace = 0;  // 1: Adam7
};

// The header of `file` when it starts with the PNG signature and the header
// chunk, which must come first; nothing otherwise.
std::optional<PngHeader> readPngHeader(std::string_view file);

// Whether the header's fields are a combination PNG allows. stb_image takes
// some others too (RGB of 4 bits, say).
bool validPngHeader(const PngHeader& header);

// The bytes of inflated data an image of this (valid) header needs: for
// every row, of each of the seven passes when interlaced, a filter byte and
// the row's samples packed at its bit depth.
uint64_t pngImageDataSize(const PngHeader& header);

// Why the image data of the PNG `file` cannot be inflated within `limit`
// bytes, or "" when it can. The data of all IDAT chunks up to IEND, joined
// as stb_image joins them, must be one complete deflate stream of at most
// `limit` bytes behind a zlib header stb_image takes. It is inflated into a
// small buffer and given up as soon as it passes the limit, so nothing
// beyond it is held. A stream zlib refuses is refused here though
// stb_image's laxer inflater might take it: what passes is what stb_image
// inflates, to the byte.
std::string pngImageDataProblem(std::string_view file, uint64_t limit);

// Why the raw deflate stream made of `pieces`, in order, cannot be inflated
// within `limit` bytes, or "" when it inflates completely within it. What
// inflates it differs by platform (zlib on the desktop, stb_image's own
// inflater in a browser, which has no zlib); neither holds more than the
// limit.
std::string deflateDataProblem(const std::vector<std::string_view>& pieces, uint64_t limit);

}  // namespace lumo
