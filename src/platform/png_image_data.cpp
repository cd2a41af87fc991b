// A PNG's header chunk, and its image data measured before decoding.
#include "platform/png_image_data.hpp"

#include <array>
#include <string>
#include <vector>

namespace lumo {

namespace {

uint32_t bigEndian32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = at; i < at + 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[i]);
  return value;
}

int samplesPerPixel(uint8_t colorType) {
  switch (colorType) {
    case 2: return 3;  // RGB
    case 4: return 2;  // grey and alpha
    case 6: return 4;  // RGBA
    default: return 1;  // grey, palette index
  }
}

// The data of a pass of w × h pixels: nothing at all when it is empty.
uint64_t passSize(uint64_t w, uint64_t h, uint64_t bitsPerPixel) {
  if (w == 0 || h == 0) return 0;
  return h * (1 + (w * bitsPerPixel + 7) / 8);
}

// The zlib header as stb_image checks it: deflate, no preset dictionary,
// the two bytes a multiple of 31; the window size is not looked at.
bool validZlibHeader(uint8_t cmf, uint8_t flg) {
  return (cmf & 15u) == 8 && (flg & 32u) == 0 && (cmf * 256u + flg) % 31 == 0;
}

}  // namespace

std::optional<PngHeader> readPngHeader(std::string_view file) {
  constexpr std::string_view signature = "\x89PNG\r\n\x1a\n";
  // The signature, then the header chunk: length 13, "IHDR", width, height,
  // bit depth, colour type, compression, filter and interlace methods.
  if (file.size() < 33 || file.substr(0, 8) != signature || file.substr(12, 4) != "IHDR") return std::nullopt;
  auto byte = [&](size_t at) { return static_cast<uint8_t>(file[at]); };
  return PngHeader{bigEndian32(file, 16), bigEndian32(file, 20), byte(24), byte(25), byte(26), byte(27), byte(28)};
}

bool validPngHeader(const PngHeader& header) {
  if (header.compression != 0 || header.filter != 0 || header.interlace > 1) return false;
  const uint8_t depth = header.bitDepth;
  switch (header.colorType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;  // grey
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;  // palette
    case 2:  // RGB
    case 4:  // grey and alpha
    case 6: return depth == 8 || depth == 16;  // RGBA
    default: return false;
  }
}

uint64_t pngImageDataSize(const PngHeader& header) {
  const uint64_t bits = uint64_t{header.bitDepth} * static_cast<uint64_t>(samplesPerPixel(header.colorType));
  const uint32_t w = header.w;
  const uint32_t h = header.h;
  if (header.interlace == 0) return passSize(w, h, bits);
  // Adam7: each pass takes every dx-th column from x0 and every dy-th row from y0.
  struct Pass {
    uint32_t x0, y0, dx, dy;
  };
  static constexpr Pass passes[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  uint64_t size = 0;
  for (const Pass& p : passes) {
    uint64_t passW = w > p.x0 ? (uint64_t{w} - p.x0 + p.dx - 1) / p.dx : 0;
    uint64_t passH = h > p.y0 ? (uint64_t{h} - p.y0 + p.dy - 1) / p.dy : 0;
    size += passSize(passW, passH, bits);
  }
  return size;
}

std::string pngImageDataProblem(std::string_view file, uint64_t limit) {
  // The data of every IDAT chunk up to IEND, in order; chunks: length,
  // type, data, CRC, after the signature.
  std::vector<std::string_view> pieces;
  for (size_t at = 8; at + 8 <= file.size();) {
    const uint64_t length = bigEndian32(file, at);
    const std::string_view type = file.substr(at + 4, 4);
    if (type == "IEND") break;
    if (length > file.size() - at - 8) {
      // stb_image would set aside the length the chunk claims before finding
      // the file too short: a gigabyte for a few bytes.
      if (type == "IDAT") return "image data cut short";
      break;
    }
    if (type == "IDAT" && length > 0) pieces.push_back(file.substr(at + 8, length));
    at += 12 + length;
  }
  // The two-byte zlib header is checked as stb_image checks it, and the
  // deflate data after it inflated raw: stb_image does not check the
  // Adler-32 at the end either.
  std::array<uint8_t, 2> header{};
  size_t headerBytes = 0;
  for (std::string_view& piece : pieces) {
    while (headerBytes < header.size() && !piece.empty()) {
      header[headerBytes++] = static_cast<uint8_t>(piece[0]);
      piece.remove_prefix(1);
    }
  }
  if (headerBytes < header.size()) return "image data cut short";
  if (!validZlibHeader(header[0], header[1])) return "image data damaged: bad zlib header";
  return deflateDataProblem(pieces, limit);
}

}  // namespace lumo
