// A PNG's header chunk, and its image data measured with zlib.
#include "platform/png_image_data.hpp"

#define ZLIB_CONST  // next_in points at the file's bytes, which stay read-only
#include <zlib.h>

#include <array>
#include <memory>
#include <string>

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
  // The two-byte zlib header is checked here as stb_image checks it, and
  // the deflate data after it inflated raw: stb_image does not check the
  // Adler-32 at the end, and computing it would take most of the time.
  z_stream stream{};
  if (inflateInit2(&stream, -15) != Z_OK) return "out of memory";
  std::unique_ptr<z_stream, decltype(&inflateEnd)> ending(&stream, &inflateEnd);
  std::array<uint8_t, 2> header{};
  size_t headerBytes = 0;
  bool headerChecked = false;
  std::array<Bytef, 65536> scratch;
  uint64_t inflated = 0;
  int result = Z_OK;
  // Chunks: length, type, data, CRC; the signature comes first.
  for (size_t at = 8; at + 8 <= file.size() && result == Z_OK;) {
    const uint64_t length = bigEndian32(file, at);
    const std::string_view type = file.substr(at + 4, 4);
    if (type == "IEND" || length > file.size() - at - 8) break;
    if (type == "IDAT") {
      std::string_view data = file.substr(at + 8, length);
      for (; headerBytes < header.size() && !data.empty(); data.remove_prefix(1)) header[headerBytes++] = data[0];
      if (headerBytes == header.size() && !headerChecked) {
        if (!validZlibHeader(header[0], header[1])) return "image data damaged: bad zlib header";
        headerChecked = true;
      }
      stream.next_in = reinterpret_cast<const Bytef*>(data.data());
      stream.avail_in = static_cast<uInt>(data.size());
      while (stream.avail_in > 0 && result == Z_OK) {
        stream.next_out = scratch.data();
        stream.avail_out = static_cast<uInt>(scratch.size());
        result = inflate(&stream, Z_NO_FLUSH);
        inflated += scratch.size() - stream.avail_out;
        if (inflated > limit) return "image data larger than the image";
      }
    }
    at += 12 + length;
  }
  if (result == Z_STREAM_END) return "";
  if (result == Z_OK || result == Z_BUF_ERROR) return "image data cut short";
  return std::string("image data damaged: ") + (stream.msg ? stream.msg : "zlib error " + std::to_string(result));
}

}  // namespace lumo
