#include "gif/gif_encoder.hpp"

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>

#include "gif/byte_writer.hpp"
#include "gif/changed_rect.hpp"
#include "gif/lzw_encoder.hpp"

namespace gif {

struct GifEncoder::Internals {
  Internals(size_t pixels, int32_t codeSize, uint8_t pixelMask)
      : frames(new uint8_t[2 * pixels]()), lzw(codeSize, pixelMask) {}

  std::unique_ptr<uint8_t[]> frames;  // both frame buffers, zero at the start
  LzwEncoder lzw;
  std::unique_ptr<ByteWriter> out;
};

GifEncoder::GifEncoder() = default;
GifEncoder::~GifEncoder() = default;

namespace {

constexpr uint8_t extensionIntroducer = 0x21;
constexpr uint8_t imageSeparator = 0x2C;
constexpr uint8_t trailer = 0x3B;

void writeHeader(ByteWriter& out, uint16_t width, uint16_t height, const uint8_t* palette, int32_t depth) {
  static const uint8_t signature[] = {'G', 'I', 'F', '8', '9', 'a'};
  out.put(signature, sizeof signature);
  out.put16(width);
  out.put16(height);
  // A global table of 2^depth colours with 8-bit resolution, not sorted:
  // the depth as given, so a 2-colour palette is announced as 2 entries.
  out.put(static_cast<uint8_t>(0xF0 | (depth - 1)));
  out.put(0);  // background colour index
  out.put(0);  // pixel aspect ratio not given
  const size_t tableBytes = size_t{3} << depth;
  if (palette) {
    out.put(palette, tableBytes);
  } else {
    for (size_t i = 0; i < tableBytes; ++i) out.put(0);
  }
}

// Repeats the animation loopCount times, 0 meaning forever.
void writeLoopExtension(ByteWriter& out, uint16_t loopCount) {
  static const uint8_t start[] = {extensionIntroducer, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E',
                                  '2',                 '.',  '0',  0x03, 0x01};
  out.put(start, sizeof start);
  out.put16(loopCount);
  out.put(0);  // block terminator
}

// Shows the frame for `delay` hundredths of a second and leaves it in place.
void writeGraphicControl(ByteWriter& out, uint16_t delay) {
  static const uint8_t start[] = {extensionIntroducer, 0xF9, 0x04, 0x04};
  out.put(start, sizeof start);
  out.put16(delay);
  out.put(0);  // transparent colour index, unused
  out.put(0);  // block terminator
}

void writeImageDescriptor(ByteWriter& out, const ImageRect& rect) {
  out.put(imageSeparator);
  out.put16(rect.left);
  out.put16(rect.top);
  out.put16(rect.width);
  out.put16(rect.height);
  out.put(0);  // no local colour table, not interlaced
}

template <typename OpenWriter>
GifEncoderPtr create(OpenWriter openWriter, uint16_t width, uint16_t height, const uint8_t* palette, int32_t depth,
                     int32_t loopCount) {
  if (width == 0 || height == 0 || depth < 1 || depth > 8) return nullptr;
  GifEncoderPtr encoder;
  try {
    encoder = std::make_unique<GifEncoder>();
    const size_t pixels = size_t{width} * height;
    // LZW needs codes for at least four values even when pixels have two.
    const int32_t codeSize = std::max(depth, 2);
    encoder->internals =
        std::make_unique<GifEncoder::Internals>(pixels, codeSize, static_cast<uint8_t>((1u << depth) - 1));
    encoder->width = width;
    encoder->height = height;
    encoder->depth = codeSize;
    encoder->currentFrame = encoder->internals->frames.get();
    encoder->previous = encoder->currentFrame + pixels;
    // Opened only once the memory is had, so a failure leaves no file.
    encoder->internals->out = openWriter();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (!encoder->internals->out) return nullptr;
  ByteWriter& out = *encoder->internals->out;
  writeHeader(out, width, height, palette, depth);
  if (loopCount >= 0 && loopCount <= 0xFFFF) writeLoopExtension(out, static_cast<uint16_t>(loopCount));
  return encoder;
}

}  // namespace

GifEncoderPtr createGif(const std::string& path, uint16_t width, uint16_t height, const uint8_t* palette,
                        int32_t depth, int32_t loopCount) {
  return create([&] { return ByteWriter::toFile(path); }, width, height, palette, depth, loopCount);
}

GifEncoderPtr createGifInMemory(std::vector<uint8_t>& out, uint16_t width, uint16_t height, const uint8_t* palette,
                                int32_t depth, int32_t loopCount) {
  return create([&] { return ByteWriter::toMemory(out); }, width, height, palette, depth, loopCount);
}

GifEncoderPtr createGifToSink(ByteSink sink, uint16_t width, uint16_t height, const uint8_t* palette,
                              int32_t depth, int32_t loopCount) {
  return create([&] { return ByteWriter::toSink(std::move(sink)); }, width, height, palette, depth, loopCount);
}

void addGifFrame(GifEncoder& encoder, uint16_t delay) {
  ByteWriter& out = *encoder.internals->out;
  if (delay != 0) writeGraphicControl(out, delay);
  const ImageRect rect = encoder.frameCount == 0
                             ? ImageRect{0, 0, encoder.width, encoder.height}
                             : changedRect(encoder.currentFrame, encoder.previous, encoder.width, encoder.height);
  writeImageDescriptor(out, rect);
  const uint8_t* corner = encoder.currentFrame + size_t{rect.top} * encoder.width + rect.left;
  encoder.internals->lzw.encode(corner, encoder.width, rect.width, rect.height, out);
  ++encoder.frameCount;
  std::swap(encoder.currentFrame, encoder.previous);
}

bool closeGif(GifEncoderPtr encoder) {
  if (!encoder) return false;
  ByteWriter& out = *encoder->internals->out;
  out.put(trailer);
  return out.close();
}

}  // namespace gif
