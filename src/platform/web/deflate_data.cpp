// Measuring deflate data in a browser, which has no zlib: stb_image's own
// inflater into a buffer one byte larger than the limit, which it never
// grows, freed before the image is decoded.
#include <stb_image.h>

#include <string>

#include "platform/png_image_data.hpp"

namespace lumo {

std::string deflateDataProblem(const std::vector<std::string_view>& pieces, uint64_t limit) {
  std::string joined;
  for (std::string_view piece : pieces) joined += piece;
  // The decoder counts in int; an image needing more is refused anyway.
  if (limit >= INT32_MAX || joined.size() >= INT32_MAX) return "image data larger than the image";
  std::string inflated(static_cast<size_t>(limit) + 1, '\0');
  int size = stbi_zlib_decode_noheader_buffer(inflated.data(), static_cast<int>(inflated.size()), joined.data(),
                                              static_cast<int>(joined.size()));
  if (size < 0) return "image data damaged, cut short or larger than the image";
  return static_cast<uint64_t>(size) > limit ? "image data larger than the image" : "";
}

}  // namespace lumo
