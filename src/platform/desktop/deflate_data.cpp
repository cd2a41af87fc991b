// Measuring deflate data with zlib, a piece at a time into a small buffer.
#define ZLIB_CONST  // next_in points at the file's bytes, which stay read-only
#include <zlib.h>

#include <array>
#include <memory>

#include "platform/png_image_data.hpp"

namespace lumo {

std::string deflateDataProblem(const std::vector<std::string_view>& pieces, uint64_t limit) {
  z_stream stream{};
  if (inflateInit2(&stream, -15) != Z_OK) return "out of memory";
  std::unique_ptr<z_stream, decltype(&inflateEnd)> ending(&stream, &inflateEnd);
  std::array<Bytef, 65536> scratch;
  uint64_t inflated = 0;
  int result = Z_OK;
  for (size_t i = 0; i < pieces.size() && result == Z_OK; ++i) {
    stream.next_in = reinterpret_cast<const Bytef*>(pieces[i].data());
    stream.avail_in = static_cast<uInt>(pieces[i].size());
    while (stream.avail_in > 0 && result == Z_OK) {
      stream.next_out = scratch.data();
      stream.avail_out = static_cast<uInt>(scratch.size());
      result = inflate(&stream, Z_NO_FLUSH);
      inflated += scratch.size() - stream.avail_out;
      if (inflated > limit) return "image data larger than the image";
    }
  }
  if (result == Z_STREAM_END) return "";
  if (result == Z_OK || result == Z_BUF_ERROR) return "image data cut short";
  return std::string("image data damaged: ") + (stream.msg ? stream.msg : "zlib error " + std::to_string(result));
}

}  // namespace lumo
