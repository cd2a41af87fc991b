// libpng's own transformations expand every colour type to 8-bit RGBA.
// libpng reports errors by a long jump: the two calls that may make one
// hold no object with a destructor between the jump's ends.
#include "lumo_import/png_reader.hpp"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "lumo/lumo.hpp"
#include "lumo_import/import_error.hpp"

namespace lumo_import {

namespace {

// What libpng reads from and where its error goes.
struct Source {
  std::string_view bytes;
  size_t at = 0;
  char error[200] = {};
};

void readBytes(png_structp png, png_bytep out, size_t count) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  if (count > source->bytes.size() - source->at) png_error(png, "file cut short");
  std::memcpy(out, source->bytes.data() + source->at, count);
  source->at += count;
}

void onError(png_structp png, png_const_charp message) {
  auto* source = static_cast<Source*>(png_get_error_ptr(png));
  std::snprintf(source->error, sizeof source->error, "%s", message);
  png_longjmp(png, 1);
}

// Warnings (a damaged ancillary chunk, say) do not change the pixels.
void onWarning(png_structp, png_const_charp) {}

// Frees libpng's structures however decoding ends.
struct PngRead {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngRead() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// The header and the transformations; false with source.error set on failure.
bool start(PngRead& read, Source& source, png_uint_32& w, png_uint_32& h) {
  if (setjmp(png_jmpbuf(read.png))) return false;
  png_set_read_fn(read.png, &source, readBytes);
  png_read_info(read.png, read.info);
  w = png_get_image_width(read.png, read.info);
  h = png_get_image_height(read.png, read.info);
  if (uint64_t{w} * h > static_cast<uint64_t>(lumo::maxImagePixels)) return true;
  png_set_expand(read.png);    // palette to RGB, grey below 8 bits to 8, tRNS to alpha
  png_set_scale_16(read.png);  // 16-bit samples rounded to 8
  png_set_gray_to_rgb(read.png);
  png_set_add_alpha(read.png, 0xFF, PNG_FILLER_AFTER);  // only where there is none
  png_set_interlace_handling(read.png);
  png_read_update_info(read.png, read.info);
  return true;
}

// The pixels and the chunks after them; false with source.error set on failure.
bool finish(PngRead& read, png_bytep* rows) {
  if (setjmp(png_jmpbuf(read.png))) return false;
  png_read_image(read.png, rows);
  png_read_end(read.png, nullptr);
  return true;
}

}  // namespace

RgbaImage decodePng(const std::string& path, std::string_view bytes) {
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
    fail(path, "not a PNG file");
  }
  Source source{bytes};
  PngRead read;
  read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, onError, onWarning);
  if (read.png) read.info = png_create_info_struct(read.png);
  if (!read.png || !read.info) fail(path, "out of memory");
  png_uint_32 w = 0, h = 0;
  if (!start(read, source, w, h)) fail(path, std::string("damaged PNG: ") + source.error);
  if (uint64_t{w} * h > static_cast<uint64_t>(lumo::maxImagePixels)) {
    fail(path, std::to_string(w) + " x " + std::to_string(h) + " pixels, more than the " +
                   std::to_string(lumo::maxImagePixels) + " a sheet may hold");
  }
  if (png_get_rowbytes(read.png, read.info) != size_t{w} * 4) fail(path, "unsupported PNG layout");
  RgbaImage image;
  image.w = static_cast<int32_t>(w);
  image.h = static_cast<int32_t>(h);
  image.rgba.resize(size_t{w} * h * 4);
  std::vector<png_bytep> rows(h);
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = image.rgba.data() + size_t{y} * w * 4;
  if (!finish(read, rows.data())) fail(path, std::string("damaged PNG: ") + source.error);
  return image;
}

}  // namespace lumo_import
