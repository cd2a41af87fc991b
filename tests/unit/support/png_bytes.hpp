// PNG files made byte by byte for the image loader's tests: any colour type,
// bit depth, palette, tRNS chunk and interlacing, and streams that inflate
// to far more than their header declares.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumo::testing_support {

inline std::string bigEndian32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A chunk: length, type, data and the CRC of type and data.
inline std::string pngChunk(const std::string& type, const std::string& data) {
  std::string typed = type + data;
  auto crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), typed.size()));
  return bigEndian32(static_cast<uint32_t>(data.size())) + typed + bigEndian32(crc);
}

inline const std::string pngSignature = "\x89PNG\r\n\x1a\n";

// The signature and the header chunk.
inline std::string pngStart(uint32_t w, uint32_t h, uint8_t depth, uint8_t colorType, bool interlaced = false) {
  std::string header = bigEndian32(w) + bigEndian32(h);
  header += static_cast<char>(depth);
  header += static_cast<char>(colorType);
  header += std::string(2, '\0');  // deflate, adaptive filtering
  header += static_cast<char>(interlaced ? 1 : 0);
  return pngSignature + pngChunk("IHDR", header);
}

// The zlib stream of `raw` at the best compression.
inline std::string zlibCompress(const std::string& raw) {
  uLongf size = compressBound(raw.size());
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size(),
                Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("compress2 failed");
  }
  out.resize(size);
  return out;
}

// A zlib stream of `count` zero bytes, as zlib's best compression makes it
// (about a thousand to one), built from one compressed mebibyte repeated:
// compressing the whole would take seconds.
inline std::string zlibZeros(uint64_t count) {
  constexpr uint64_t piece = uint64_t{1} << 20;
  z_stream z{};
  if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK) throw std::runtime_error("deflateInit failed");
  std::vector<Bytef> zeros(piece, 0);
  std::vector<Bytef> buffer(deflateBound(&z, piece) + 64);
  // Each full flush forgets the history and ends on a byte boundary, so
  // the compressed form of every further mebibyte is the same bytes.
  auto deflatePart = [&](uint64_t length, int flush) {
    z.next_in = zeros.data();
    z.avail_in = static_cast<uInt>(length);
    z.next_out = buffer.data();
    z.avail_out = static_cast<uInt>(buffer.size());
    if (deflate(&z, flush) == Z_STREAM_ERROR || z.avail_in != 0) throw std::runtime_error("deflate failed");
    return std::string(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z.avail_out);
  };
  std::string out = deflatePart(std::min(count, piece), Z_FULL_FLUSH);  // the zlib header first
  uint64_t left = count - std::min(count, piece);
  if (left >= piece) {
    std::string repeated = deflatePart(piece, Z_FULL_FLUSH);
    for (; left >= piece; left -= piece) out += repeated;
  }
  out += deflatePart(left, Z_FINISH);
  deflateEnd(&z);
  // zlib's own checksum covers only what it was given: the Adler-32 of
  // `count` zeros is (count mod 65521) << 16 | 1.
  out.resize(out.size() - 4);
  return out + bigEndian32(static_cast<uint32_t>((count % 65521) << 16 | 1));
}

// An image to write: samples of every pixel, row by row, each channel a
// value of `depth` bits (palette indices for colour type 3).
struct PngImage {
  uint32_t w = 0;
  uint32_t h = 0;
  uint8_t depth = 8;
  uint8_t colorType = 6;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
  bool interlaced = false;
  std::vector<uint16_t> samples{};
  std::string palette{};  // PLTE content, three bytes a colour
  std::string trns{};     // tRNS content; empty: no chunk
};

inline int pngChannels(uint8_t colorType) {
  static constexpr std::array<int, 7> channels{1, 0, 3, 1, 2, 0, 4};
  return channels.at(colorType);
}

// The filtered scanlines of the pixels at (x0 + i·dx, y0 + j·dy): each row
// has a filter byte, rows taking the five filter types in turn so that the
// decoder undoes each of them.
inline std::string pngScanlines(const PngImage& image, uint32_t x0, uint32_t y0, uint32_t dx, uint32_t dy) {
  const int channels = pngChannels(image.colorType);
  const uint32_t w = image.w > x0 ? (image.w - x0 + dx - 1) / dx : 0;
  const uint32_t h = image.h > y0 ? (image.h - y0 + dy - 1) / dy : 0;
  if (w == 0 || h == 0) return "";  // an empty pass has no rows at all
  const size_t rowBytes = (size_t{w} * channels * image.depth + 7) / 8;
  const size_t pixelBytes = std::max<size_t>(1, static_cast<size_t>(channels) * image.depth / 8);
  std::string out;
  std::vector<uint8_t> previous(rowBytes, 0);
  for (uint32_t j = 0; j < h; ++j) {
    std::vector<uint8_t> row(rowBytes, 0);
    size_t bit = 0;
    for (uint32_t i = 0; i < w; ++i) {
      size_t pixel = size_t{y0 + j * dy} * image.w + x0 + i * dx;
      for (int c = 0; c < channels; ++c, bit += image.depth) {
        uint16_t v = image.samples.at(pixel * channels + c);
        if (image.depth == 16) {
          row[bit / 8] = static_cast<uint8_t>(v >> 8);
          row[bit / 8 + 1] = static_cast<uint8_t>(v);
        } else {
          row[bit / 8] |= static_cast<uint8_t>(v << (8 - image.depth - bit % 8));
        }
      }
    }
    const int filter = static_cast<int>(j % 5);
    out += static_cast<char>(filter);
    for (size_t k = 0; k < rowBytes; ++k) {
      int a = k >= pixelBytes ? row[k - pixelBytes] : 0;
      int b = previous[k];
      int c = k >= pixelBytes ? previous[k - pixelBytes] : 0;
      int p = a + b - c;
      int paeth = std::abs(p - a) <= std::abs(p - b) && std::abs(p - a) <= std::abs(p - c) ? a
                  : std::abs(p - b) <= std::abs(p - c)                                    ? b
                                                                                          : c;
      const int predictions[] = {0, a, b, (a + b) / 2, paeth};
      out += static_cast<char>(row[k] - predictions[filter]);
    }
    previous = row;
  }
  return out;
}

// The decompressed image data: the whole image, or its seven Adam7 passes.
inline std::string pngRawData(const PngImage& image) {
  if (!image.interlaced) return pngScanlines(image, 0, 0, 1, 1);
  static constexpr uint32_t passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  std::string out;
  for (const auto& p : passes) out += pngScanlines(image, p[0], p[1], p[2], p[3]);
  return out;
}

// The whole file; the compressed data is split over two IDAT chunks.
inline std::string pngFile(const PngImage& image) {
  std::string out = pngStart(image.w, image.h, image.depth, image.colorType, image.interlaced);
  if (!image.palette.empty()) out += pngChunk("PLTE", image.palette);
  if (!image.trns.empty()) out += pngChunk("tRNS", image.trns);
  std::string data = zlibCompress(pngRawData(image));
  size_t half = data.size() / 2;
  return out + pngChunk("IDAT", data.substr(0, half)) + pngChunk("IDAT", data.substr(half)) + pngChunk("IEND", "");
}

}  // namespace lumo::testing_support
