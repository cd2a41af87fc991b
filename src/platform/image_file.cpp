// Decoding image files into surfaces: PNG only, of a bounded size.
#include <stb_image.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string_view>

#include "lumo/lumo.hpp"
#include "support/files.hpp"

namespace lumo {

namespace {

uint32_t bigEndian32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = at; i < at + 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[i]);
  return value;
}

// Whether the bytes are a PNG whose pixels stay within the limit, judged on
// its signature and on its header chunk, which must come first (as the
// decoder requires of PNGs), so the size read here is the size decoded.
// stb_image reads other formats too, and one of them (TGA) has no
// signature at all: no other format may reach it.
bool acceptablePng(std::string_view bytes) {
  constexpr std::string_view signature = "\x89PNG\r\n\x1a\n";
  // The signature, then the header chunk: length 13, "IHDR", width, height.
  if (bytes.size() < 24 || bytes.substr(0, 8) != signature || bytes.substr(12, 4) != "IHDR") return false;
  uint64_t pixels = uint64_t{bigEndian32(bytes, 16)} * bigEndian32(bytes, 20);
  return pixels <= static_cast<uint64_t>(maxImagePixels);
}

}  // namespace

void loadSurface(const std::string& path, const SurfaceFunc& callback) {
  const std::string failure = "Unable to load surface: " + path;
  // Read once, checked, then decoded from memory: what is checked is what
  // is decoded. The decoder takes an int length.
  std::string bytes;
  try {
    bytes = readWholeFile(path, INT_MAX);
  } catch (const Error& e) {
    if (e.kind() == ErrorKind::IO) throwIO(failure);
    throw;
  }
  if (!acceptablePng(bytes)) throwIO(failure);
  int w = 0, h = 0, fileChannels = 0;
  // Always four bytes per pixel, whatever the file stores, so readers such
  // as the font builder can rely on RGBA; `channels` keeps the file's count.
  std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w,
                            &h, &fileChannels, 4),
      &stbi_image_free);
  if (!pixels) throwIO(failure);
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
