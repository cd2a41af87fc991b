// Decoding image files into surfaces: PNG only, of a bounded size, whose
// data inflates to no more than that size needs.
#include <stb_image.h>

#include <climits>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <string_view>

#include "lumo/lumo.hpp"
#include "platform/png_image_data.hpp"
#include "support/files.hpp"

namespace lumo {

namespace {

uint32_t bigEndian32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = at; i < at + 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[i]);
  return value;
}

// Refuses the file: the IOError naming the path, with the reason nested in
// it as an IOError of its own.
[[noreturn]] void refuse(const std::string& path, const std::string& reason) {
  try {
    throwIO(reason);
  } catch (const Error&) {
    std::throw_with_nested(Error(ErrorKind::IO, "Unable to load surface: " + path));
  }
}

// Whether the header's fields are a combination PNG allows. stb_image
// takes some others too (RGB of 4 bits, say), which are refused here.
bool validPngHeader(uint8_t depth, uint8_t colorType, char compression, char filter, char interlace) {
  if (compression != 0 || filter != 0 || (interlace != 0 && interlace != 1)) return false;
  switch (colorType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;  // grey
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;  // palette
    case 2:  // RGB
    case 4:  // grey and alpha
    case 6: return depth == 8 || depth == 16;  // RGBA
    default: return false;
  }
}

// Why the bytes are no PNG the framework decodes, or "" when they may be:
// judged on the signature and on the header chunk, which must come first
// (as the decoder requires of PNGs), so the size read here is the size
// decoded. stb_image reads other formats too, and one of them (TGA) has no
// signature at all: no other format may reach it.
std::string pngRefusal(std::string_view bytes) {
  constexpr std::string_view signature = "\x89PNG\r\n\x1a\n";
  // The signature, then the header chunk: length 13, "IHDR", width, height,
  // bit depth, colour type, compression, filter and interlace methods.
  if (bytes.size() < 33 || bytes.substr(0, 8) != signature || bytes.substr(12, 4) != "IHDR") {
    return "not a PNG file";
  }
  const uint32_t w = bigEndian32(bytes, 16);
  const uint32_t h = bigEndian32(bytes, 20);
  if (uint64_t{w} * h > static_cast<uint64_t>(maxImagePixels)) {
    return "more than " + std::to_string(maxImagePixels) + " pixels";
  }
  const auto depth = static_cast<uint8_t>(bytes[24]);
  const auto colorType = static_cast<uint8_t>(bytes[25]);
  if (!validPngHeader(depth, colorType, bytes[26], bytes[27], bytes[28])) return "invalid PNG header";
  // stb_image gathers the image data whole before inflating it and grows
  // its output without regard to the header: the data is measured first.
  return pngImageDataProblem(bytes, pngImageDataSize(w, h, depth, colorType, bytes[28] != 0));
}

bool nothingAt(const std::string& path) {
  std::error_code error;
  return std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found;
}

}  // namespace

void loadSurface(const std::string& path, const SurfaceFunc& callback) {
  // Read once, checked, then decoded from memory: what is checked is what
  // is decoded. The decoder takes an int length.
  std::string bytes;
  try {
    bytes = readWholeFile(path, INT_MAX);
  } catch (const Error& e) {
    if (e.kind() != ErrorKind::IO) throw;
    // A missing file is the plain error: there is no more to tell about it.
    if (nothingAt(path)) throwIO("Unable to load surface: " + path);
    refuse(path, "not a readable file");
  }
  if (std::string reason = pngRefusal(bytes); !reason.empty()) refuse(path, reason);
  int w = 0, h = 0, fileChannels = 0;
  // Always four bytes per pixel, whatever the file stores, so readers such
  // as the font builder can rely on RGBA; `channels` keeps the file's count.
  std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w,
                            &h, &fileChannels, 4),
      &stbi_image_free);
  if (!pixels) refuse(path, stbi_failure_reason());
  bytes = std::string();  // the file's bytes are not needed beside the pixels
  Surface surface;
  surface.data.assign(pixels.get(), pixels.get() + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  surface.channels = fileChannels;
  surface.w = w;
  surface.h = h;
  pixels.reset();
  callback(surface);
}

}  // namespace lumo
