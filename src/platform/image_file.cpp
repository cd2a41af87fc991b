// Decoding image files into surfaces: PNG only, of a bounded size, whose
// data inflates to no more than that size needs.
#include <stb_image.h>

#include <climits>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "lumo/lumo.hpp"
#include "platform/png_image_data.hpp"
#include "support/files.hpp"

namespace lumo {

namespace {

// Refuses the file: the IOError naming the path, with the reason nested in
// it as an IOError of its own.
[[noreturn]] void refuse(const std::string& path, const std::string& reason) {
  try {
    throwIO(reason);
  } catch (const Error&) {
    std::throw_with_nested(Error(ErrorKind::IO, "Unable to load surface: " + path));
  }
}

// Why the bytes are no PNG the framework decodes, or "" when they may be.
// The header chunk must come first (as the decoder requires of PNGs), so
// the size read here is the size decoded. stb_image reads other formats
// too, and one of them (TGA) has no signature at all: no other format may
// reach it.
std::string pngRefusal(std::string_view bytes) {
  const std::optional<PngHeader> header = readPngHeader(bytes);
  if (!header) return "not a PNG file";
  if (uint64_t{header->w} * header->h > static_cast<uint64_t>(maxImagePixels)) {
    return "more than " + std::to_string(maxImagePixels) + " pixels";
  }
  if (!validPngHeader(*header)) return "invalid PNG header";
  // stb_image gathers the image data whole before inflating it and grows
  // its output without regard to the header: the data is measured first.
  return pngImageDataProblem(bytes, pngImageDataSize(*header));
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
