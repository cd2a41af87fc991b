// PNG files through stb_image_write, built in memory and handed to the
// writer in one piece.
#include "platform/png_writing.hpp"

#include <stb_image_write.h>

namespace lumo {

namespace {

void writePngBytes(void* context, void* data, int size) {
  static_cast<FileWriter*>(context)->write(data, static_cast<size_t>(size));
}

}  // namespace

bool writePng(FileWriter& out, int32_t w, int32_t h, const std::vector<uint8_t>& rgba) {
  bool encoded = stbi_write_png_to_func(writePngBytes, &out, w, h, 4, rgba.data(), w * 4) != 0;
  return encoded && out.commit() == SaveResult::Saved;
}

}  // namespace lumo
