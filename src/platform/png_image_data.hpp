// The compressed image data of a PNG: how much it may inflate to, and
// whether it keeps to that.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumo {

// The bytes of inflated data a PNG of this header needs: for every row, of
// each of the seven passes when interlaced, a filter byte and the row's
// samples packed at bitDepth.
uint64_t pngImageDataSize(uint32_t w, uint32_t h, uint8_t bitDepth, uint8_t colorType, bool interlaced);

// Why the image data of the PNG `file` cannot be inflated within `limit`
// bytes, or "" when it can. The data of all IDAT chunks up to IEND, joined
// as stb_image joins them, must be one complete zlib stream of at most
// `limit` bytes. It is inflated into a small buffer and given up as soon as
// it passes the limit, so nothing beyond it is held. A stream zlib refuses
// is refused here though stb_image's laxer inflater might take it: what
// passes is what stb_image inflates, to the byte.
std::string pngImageDataProblem(std::string_view file, uint64_t limit);

}  // namespace lumo
