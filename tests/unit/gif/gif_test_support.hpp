// Shared by the encoder tests: frames to encode, a seeded pixel source, and
// giflib as the independent decoder the output is checked against.
#pragma once

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "gif/gif_encoder.hpp"

namespace gif::testing_support {

struct Frame {
  std::vector<uint8_t> pixels;  // width × height indices, row by row
  uint16_t delay = 0;
};

// xorshift32: the same pixels on every run.
class Pixels {
 public:
  // A seed of 0 is replaced by 1, because xorshift keeps a zero state at zero forever and would
  // give only zero pixels.
  explicit Pixels(uint32_t seed) : state_(seed ? seed : 1) {}
  uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  std::vector<uint8_t> noise(size_t count) {
    std::vector<uint8_t> out(count);
    // Each pixel takes the top 8 bits of one 32-bit output, so every byte value 0 to 255 can
    // appear, whatever the depth.
    for (uint8_t& p : out) p = static_cast<uint8_t>(next() >> 24);
    return out;
  }

 private:
  uint32_t state_;
};

// 2^depth distinct colours.
inline std::vector<uint8_t> testPalette(int32_t depth) {
  // Three bytes per colour: depth 2 gives 12 bytes. Colour j starts with red byte 21j + 1 mod 256,
  // and 21 shares no factor with 256, so even the 256 colours of depth 8 all differ.
  std::vector<uint8_t> palette(size_t{3} << depth);
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>(i * 7 + 1);
  return palette;
}

// Each frame written into the encoder's current buffer and added; the whole file.
inline std::vector<uint8_t> encodeInMemory(uint16_t width, uint16_t height, int32_t depth, int32_t loopCount,
                                           const std::vector<Frame>& frames) {
  std::vector<uint8_t> out;
  const std::vector<uint8_t> palette = testPalette(depth);
  GifEncoderPtr encoder = createGifInMemory(out, width, height, palette.data(), depth, loopCount);
  if (!encoder) throw std::runtime_error("createGifInMemory refused");
  for (const Frame& frame : frames) {
    // The frame must hold no more than width × height indices, since they are copied straight into
    // the encoder's buffer with no size given.
    std::copy(frame.pixels.begin(), frame.pixels.end(), encoder->currentFrame);
    addGifFrame(*encoder, frame.delay);
  }
  // The encoder is moved in, so it cannot be used after this call; `out` is read only after
  // closing.
  if (!closeGif(std::move(encoder))) throw std::runtime_error("closeGif reported a failed write");
  return out;
}

struct DecodedImage {
  int left = 0, top = 0, width = 0, height = 0;
  // The -1 defaults stay when readExtensions finds no graphic control block for the image.
  int delay = -1;  // -1: no graphic control extension
  int disposal = -1;
  int transparent = -1;
  std::vector<uint8_t> pixels;
};

struct DecodedGif {
  int width = 0, height = 0;
  int colourCount = 0;
  std::vector<uint8_t> palette;
  int loopCount = -1;  // -1: no loop extension
  std::vector<DecodedImage> images;

  // The canvas after each image, drawn over the canvas before it, which
  // starts all 0 (every frame leaves its image in place).
  std::vector<std::vector<uint8_t>> canvases() const {
    std::vector<std::vector<uint8_t>> out;
    // The canvas starts all 0, and each image overwrites only its rectangle with no transparency
    // applied. For example, a 1 × 1 image at (9, 6) on a 10-wide canvas changes only index 69. A
    // copy is pushed after every image.
    std::vector<uint8_t> canvas(static_cast<size_t>(width) * height, 0);
    for (const DecodedImage& image : images) {
      for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
          canvas[static_cast<size_t>(image.top + y) * width + image.left + x] =
              image.pixels[static_cast<size_t>(y) * image.width + x];
        }
      }
      out.push_back(canvas);
    }
    return out;
  }
};

namespace detail {

struct Source {
  // The source is reached through giflib's UserData; `at` is the offset of the next byte to hand
  // out.
  const std::vector<uint8_t>* bytes;
  size_t at;
};

inline int readBytes(GifFileType* file, GifByteType* into, int count) {
  auto* source = static_cast<Source*>(file->UserData);
  // Reads are clamped to the bytes left, so a request past the end returns fewer bytes than asked
  // for.
  const size_t n = std::min(static_cast<size_t>(count), source->bytes->size() - source->at);
  std::memcpy(into, source->bytes->data() + source->at, n);
  source->at += n;
  return static_cast<int>(n);
}

inline void readExtensions(const ExtensionBlock* blocks, int count, DecodedGif& gif, DecodedImage* image) {
  for (int i = 0; i < count; ++i) {
    const ExtensionBlock& block = blocks[i];
    // Graphic control data is taken only when an image is given; file-level blocks are read with
    // nullptr.
    if (block.Function == GRAPHICS_EXT_FUNC_CODE && image) {
      GraphicsControlBlock control;
      if (DGifExtensionToGCB(static_cast<size_t>(block.ByteCount), block.Bytes, &control) != GIF_OK) {
        throw std::runtime_error("bad graphic control extension");
      }
      image->delay = control.DelayTime;
      image->disposal = control.DisposalMode;
      image->transparent = control.TransparentColor;
    }
    // The NETSCAPE2.0 block is followed by a data block holding 1 and then a little-endian count:
    // bytes 1, 0, 0 give a loop count of 0.
    if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
        std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && i + 1 < count) {
      const ExtensionBlock& data = blocks[i + 1];
      if (data.Function == CONTINUE_EXT_FUNC_CODE && data.ByteCount == 3 && data.Bytes[0] == 1) {
        gif.loopCount = data.Bytes[1] | data.Bytes[2] << 8;
      }
    }
  }
}

}  // namespace detail

// Throws with giflib's reason when it refuses the bytes.
inline DecodedGif decodeGif(const std::vector<uint8_t>& bytes) {
  detail::Source source{&bytes, 0};
  int error = 0;
  GifFileType* file = DGifOpen(&source, detail::readBytes, &error);
  if (!file) throw std::runtime_error(std::string("DGifOpen: ") + GifErrorString(error));
  // giflib's reason is copied before DGifCloseFile frees the file structure.
  if (DGifSlurp(file) != GIF_OK) {
    std::string reason = GifErrorString(file->Error);
    DGifCloseFile(file, &error);
    throw std::runtime_error("DGifSlurp: " + reason);
  }
  DecodedGif gif;
  gif.width = file->SWidth;
  gif.height = file->SHeight;
  // Without a global colour map, colourCount stays 0 and the palette stays empty.
  if (file->SColorMap) {
    gif.colourCount = file->SColorMap->ColorCount;
    for (int i = 0; i < gif.colourCount; ++i) {
      const GifColorType& c = file->SColorMap->Colors[i];
      gif.palette.insert(gif.palette.end(), {c.Red, c.Green, c.Blue});
    }
  }
  // Both this call and the per-image call pass `gif`, so a loop extension is recorded from either
  // list.
  detail::readExtensions(file->ExtensionBlocks, file->ExtensionBlockCount, gif, nullptr);
  for (int i = 0; i < file->ImageCount; ++i) {
    const SavedImage& saved = file->SavedImages[i];
    DecodedImage image;
    image.left = saved.ImageDesc.Left;
    image.top = saved.ImageDesc.Top;
    image.width = saved.ImageDesc.Width;
    image.height = saved.ImageDesc.Height;
    image.pixels.assign(saved.RasterBits, saved.RasterBits + static_cast<size_t>(image.width) * image.height);
    detail::readExtensions(saved.ExtensionBlocks, saved.ExtensionBlockCount, gif, &image);
    gif.images.push_back(std::move(image));
  }
  // The file is closed only after every raster and extension has been copied out.
  DGifCloseFile(file, &error);
  return gif;
}

}  // namespace gif::testing_support
