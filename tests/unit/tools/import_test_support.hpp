// What the importer's tests make for themselves: the map editor's JSON maps
// in every layout, PNG files of every colour type written with libpng, and
// a run of the importer with what it wrote.
#pragma once

#include <png.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lumo_import/command_line.hpp"

namespace lumo_import::testing_support {

using nlohmann::json;

// What one run of the importer wrote and how it ended.
struct ImportRun {
  // The value runImport returned; out and err hold all it wrote to its output and error streams.
  int status = 0;
  std::string out, err;
};

// Runs the importer in this process with string streams for its output and error, so a test checks
// the texts and the status from one ImportRun.
inline ImportRun runImporter(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  ImportRun run;
  run.status = runImport(args, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// ---------------------------------------------------------------------------
// Layer data

inline std::string encodeBase64(const std::string& bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Each byte goes through uint8_t first, so a char above 127 does not sign-extend into the
    // group's high bits.
    uint32_t group = uint32_t{static_cast<uint8_t>(bytes[i])} << 16;
    if (i + 1 < bytes.size()) group |= uint32_t{static_cast<uint8_t>(bytes[i + 1])} << 8;
    if (i + 2 < bytes.size()) group |= static_cast<uint8_t>(bytes[i + 2]);
    // The number of real bytes in this group; absent ones become '=' padding. For example, "Ma"
    // gives group 0x4D6100 and indices 19, 22, 4, so "TWE=".
    const size_t held = std::min<size_t>(3, bytes.size() - i);
    text += alphabet[(group >> 18) & 63];
    text += alphabet[(group >> 12) & 63];
    text += held > 1 ? alphabet[(group >> 6) & 63] : '=';
    text += held > 2 ? alphabet[group & 63] : '=';
  }
  return text;
}

// windowBits 15 for zlib, 31 for gzip.
inline std::string deflateWith(const std::string& raw, int windowBits) {
  // Zero-initialising leaves zalloc, zfree and opaque null, so zlib uses its own allocator.
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  // The buffer exceeds deflateBound, so one deflate call with Z_FINISH can end the stream; if it
  // could not, the call would not return Z_STREAM_END and this throws.
  std::string out(deflateBound(&z, raw.size()) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate failed");
  // total_out is the compressed length, so the unused end of the buffer is cut off.
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

inline std::string zstdCompress(const std::string& raw) {
  // ZSTD_compressBound is the worst case, so one call at level 3 always has room.
  std::string out(ZSTD_compressBound(raw.size()), '\0');
  size_t size = ZSTD_compress(out.data(), out.size(), raw.data(), raw.size(), 3);
  if (ZSTD_isError(size)) throw std::runtime_error("ZSTD_compress failed");
  out.resize(size);
  return out;
}

// Four bytes per gid, least significant first: 258 becomes 02 01 00 00.
inline std::string littleEndianIds(const std::vector<uint32_t>& gids) {
  std::string bytes;
  for (uint32_t id : gids) {
    for (int k = 0; k < 4; ++k) bytes += static_cast<char>(id >> (8 * k));
  }
  return bytes;
}

// How a layer's data is written: "array", or base64 with a compression
// ("", "zlib", "gzip" or "zstd").
struct Layout {
  std::string name;  // for the test's messages
  // When set, the data is a JSON array and the compression is not used.
  bool array = false;
  std::string compression;
};

// One Layout per way of writing data; the first, "array", is tileLayer's default.
inline const std::vector<Layout> allLayouts = {
    {"array", true, ""}, {"base64", false, ""}, {"zlib", false, "zlib"}, {"gzip", false, "gzip"},
    {"zstd", false, "zstd"}};

// Array layouts return the gids as a JSON array; the others encode the bytes, compress them if
// asked, then base64 them. A compression not named here gives plain base64.
inline json layerData(const std::vector<uint32_t>& gids, const Layout& layout) {
  if (layout.array) return gids;
  const std::string raw = littleEndianIds(gids);
  if (layout.compression == "zlib") return encodeBase64(deflateWith(raw, 15));
  if (layout.compression == "gzip") return encodeBase64(deflateWith(raw, 31));
  if (layout.compression == "zstd") return encodeBase64(zstdCompress(raw));
  return encodeBase64(raw);
}

// The encoding members a layer of this layout carries beside its data.
inline void describeLayout(json& layer, const Layout& layout) {
  // An array layer carries no encoding member, and uncompressed base64 carries "encoding" but no
  // "compression".
  if (layout.array) return;
  layer["encoding"] = "base64";
  if (!layout.compression.empty()) layer["compression"] = layout.compression;
}

inline json tileLayer(const std::string& name, int w, int h, const std::vector<uint32_t>& gids,
                      const Layout& layout = allLayouts[0]) {
  // Every test layer lies at 0,0, fully opaque and visible.
  json layer = {{"type", "tilelayer"}, {"name", name}, {"width", w}, {"height", h}, {"x", 0}, {"y", 0},
                {"opacity", 1}, {"visible", true}, {"data", layerData(gids, layout)}};
  describeLayout(layer, layout);
  return layer;
}

// A chunk carries no encoding members of its own; infiniteLayer puts them on the layer that holds
// the chunks.
inline json chunk(int x, int y, int w, int h, const std::vector<uint32_t>& gids, const Layout& layout) {
  return {{"x", x}, {"y", y}, {"width", w}, {"height", h}, {"data", layerData(gids, layout)}};
}

inline json infiniteLayer(const std::string& name, const std::vector<json>& chunks, const Layout& layout) {
  // The size and start are left at zero; the tiles lie only in the chunks.
  json layer = {{"type", "tilelayer"}, {"name", name}, {"startx", 0}, {"starty", 0}, {"width", 0},
                {"height", 0}, {"chunks", chunks}};
  describeLayout(layer, layout);
  return layer;
}

inline json group(const std::string& name, const std::vector<json>& layers) {
  return {{"type", "group"}, {"name", name}, {"layers", layers}};
}

inline json objectLayer(const std::string& name) {
  return {{"type", "objectgroup"}, {"name", name}, {"objects", json::array()}};
}

// Each test tile set has 512 tiles of 8 by 8 pixels.
inline json tileSet(const std::string& name, int firstGid) {
  return {{"firstgid", firstGid}, {"name", name}, {"tilewidth", 8}, {"tileheight", 8}, {"tilecount", 512}};
}

// A 10 by 10 map of 8-pixel tiles; `infinite` only sets the member, so the layers passed must
// match it.
inline json editorMap(const std::vector<json>& layers, const std::vector<json>& tileSets, bool infinite = false) {
  return {{"type", "map"}, {"orientation", "orthogonal"}, {"tilewidth", 8}, {"tileheight", 8},
          {"width", 10}, {"height", 10}, {"infinite", infinite}, {"layers", layers}, {"tilesets", tileSets}};
}

// ---------------------------------------------------------------------------
// PNG files

// An image as the artist meant it: 8-bit red, green, blue, alpha a pixel.
struct Pixel {
  // A pixel left at its defaults is opaque black.
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Writes `pixels` (w wide) to `path` as a PNG of the colour type and bit
// depth given, interlaced or not. Paletted images list the distinct colours
// in PLTE and their alphas in tRNS; grey images below 8 bits take the high
// bits of red; 16-bit samples are the 8-bit ones times 257.
inline void writePngFile(const std::string& path, int w, const std::vector<Pixel>& pixels, int colorType, int depth,
                         bool interlaced = false) {
  // Whole rows only: pixels past the last full row are not written, and w must not be zero.
  const int h = static_cast<int>(pixels.size()) / w;
  std::vector<Pixel> entries;  // a paletted image's colours
  std::vector<int> indexOf(pixels.size());
  // Builds the palette by a linear search in order of first appearance, so red, blue, red give
  // entries red, blue and indices 0, 1, 0. Colours differing only in alpha get separate entries.
  if (colorType == PNG_COLOR_TYPE_PALETTE) {
    for (size_t i = 0; i < pixels.size(); ++i) {
      const Pixel& p = pixels[i];
      size_t k = 0;
      while (k < entries.size() &&
             !(entries[k].r == p.r && entries[k].g == p.g && entries[k].b == p.b && entries[k].a == p.a)) {
        ++k;
      }
      if (k == entries.size()) entries.push_back(p);
      indexOf[i] = static_cast<int>(k);
    }
  }
  std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(h));
  // A paletted image has no alpha channel; its alphas go to tRNS below.
  const bool alpha = colorType & PNG_COLOR_MASK_ALPHA;
  for (int y = 0; y < h; ++y) {
    std::vector<int> samples;  // the row's samples, each below 2^depth
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y * w + x);
      const Pixel& p = pixels[i];
      // Multiplying by 257 maps 8-bit values onto the 16-bit range, 255 to 65535.
      const int scale = depth == 16 ? 257 : 1;
      if (colorType == PNG_COLOR_TYPE_PALETTE) {
        samples.push_back(indexOf[i]);
      } else if (colorType & PNG_COLOR_MASK_COLOR) {
        for (uint8_t v : {p.r, p.g, p.b}) samples.push_back(v * scale);
      } else {
        // Grey below 8 bits keeps the high bits of red: at depth 2, red 200 gives 200 >> 6 = 3.
        samples.push_back(depth < 8 ? p.r >> (8 - depth) : p.r * scale);
      }
      if (alpha) samples.push_back(p.a * scale);
    }
    std::vector<uint8_t>& row = rows[static_cast<size_t>(y)];
    // PNG stores 16-bit samples high byte first.
    if (depth == 16) {
      for (int s : samples) {
        row.push_back(static_cast<uint8_t>(s >> 8));
        row.push_back(static_cast<uint8_t>(s));
      }
    } else {
      // Packs the samples from each byte's most significant bit down. At depth 2, samples 3, 0, 1
      // give a row of (6 + 7) / 8 = 1 byte: 3 << 6 | 0 << 4 | 1 << 2 = 0xC4. At depth 8 the shift
      // is zero, one sample a byte.
      row.assign((samples.size() * static_cast<size_t>(depth) + 7) / 8, 0);
      for (size_t k = 0; k < samples.size(); ++k) {
        const size_t bit = k * static_cast<size_t>(depth);
        row[bit / 8] |= static_cast<uint8_t>(samples[k] << (8 - depth - static_cast<int>(bit % 8)));
      }
    }
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng jumps back here on any error in the calls below; the structures and file are released
  // and the error becomes an exception.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    throw std::runtime_error("libpng could not write " + path);
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), depth, colorType,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // PLTE and tRNS list the entries in the same order, one alpha per colour, so indexOf's numbers
  // index both.
  if (colorType == PNG_COLOR_TYPE_PALETTE) {
    std::vector<png_color> plte;
    std::vector<png_byte> trns;
    for (const Pixel& e : entries) {
      plte.push_back({e.r, e.g, e.b});
      trns.push_back(e.a);
    }
    png_set_PLTE(png, info, plte.data(), static_cast<int>(plte.size()));
    png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
  }
  std::vector<png_bytep> rowPointers;
  for (auto& row : rows) rowPointers.push_back(row.data());
  // png_write_png writes the whole image from these rows in one call, interlace passes included,
  // so rows and rowPointers must live until it returns.
  png_set_rows(png, info, rowPointers.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

}  // namespace lumo_import::testing_support
