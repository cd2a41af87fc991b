// Encoded frames decoded again by giflib: every image composited over the
// canvas before it must give back the frame as given, reduced to the
// depth's bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gif/byte_writer.hpp"
#include "gif/lzw_encoder.hpp"
#include "gif_test_support.hpp"

namespace {

using namespace gif;
using namespace gif::testing_support;
using Bytes = std::vector<uint8_t>;

// How each frame is made from the one before.
enum class Motion {
  Noise,     // every pixel new, any byte value
  Patches,   // a few rectangles of one value move over the frame before
  Stripes,   // long runs: strings in the dictionary grow long
  Still,     // every other frame repeats the one before
};

struct Case {
  uint16_t width;
  uint16_t height;
  int32_t depth;
  Motion motion;
  int frames;
};

std::vector<Frame> makeFrames(const Case& c, uint32_t seed) {
  Pixels random(seed);
  const size_t pixels = size_t{c.width} * c.height;
  std::vector<Frame> frames;
  Bytes frame(pixels, 0);
  for (int i = 0; i < c.frames; ++i) {
    switch (c.motion) {
      case Motion::Noise:
        frame = random.noise(pixels);
        break;
      case Motion::Patches:
        for (int patch = 0; patch < 3; ++patch) {
          const uint32_t left = random.next() % c.width, top = random.next() % c.height;
          const uint32_t w = 1 + random.next() % 5, h = 1 + random.next() % 5;
          const uint8_t value = static_cast<uint8_t>(random.next());
          for (uint32_t y = top; y < std::min<uint32_t>(top + h, c.height); ++y) {
            for (uint32_t x = left; x < std::min<uint32_t>(left + w, c.width); ++x) frame[y * c.width + x] = value;
          }
        }
        break;
      case Motion::Stripes: {
        const uint32_t run = 1 + random.next() % 40;
        for (size_t p = 0; p < pixels; ++p) frame[p] = static_cast<uint8_t>((p + i) / run);
        break;
      }
      case Motion::Still:
        if (i % 2 == 0) frame = random.noise(pixels);
        break;
    }
    frames.push_back({frame, static_cast<uint16_t>(i % 3 == 0 ? 0 : i)});
  }
  return frames;
}

void expectRoundTrip(uint16_t width, uint16_t height, int32_t depth, const std::vector<Frame>& frames) {
  const Bytes bytes = encodeInMemory(width, height, depth, 0, frames);
  const DecodedGif gif = decodeGif(bytes);
  EXPECT_EQ(gif.width, width);
  EXPECT_EQ(gif.height, height);
  EXPECT_EQ(gif.colourCount, 1 << depth);
  EXPECT_EQ(gif.palette, testPalette(depth));
  EXPECT_EQ(gif.loopCount, 0);
  ASSERT_EQ(gif.images.size(), frames.size());
  const auto canvases = gif.canvases();
  const uint8_t mask = static_cast<uint8_t>((1u << depth) - 1);
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    Bytes expected = frames[i].pixels;
    for (uint8_t& p : expected) p &= mask;
    EXPECT_EQ(canvases[i], expected);
    const DecodedImage& image = gif.images[i];
    if (frames[i].delay == 0) {
      EXPECT_EQ(image.delay, -1);
    } else {
      EXPECT_EQ(image.delay, frames[i].delay);
      EXPECT_EQ(image.disposal, 1);
      EXPECT_EQ(image.transparent, -1);
    }
  }
}

TEST(GifRoundTrip, SizesDepthsAndMotions) {
  const Case cases[] = {
      {1, 1, 1, Motion::Noise, 4},      {7, 5, 1, Motion::Noise, 6},        {16, 16, 2, Motion::Patches, 12},
      {33, 17, 3, Motion::Stripes, 5},  {64, 48, 4, Motion::Patches, 30},   {128, 128, 4, Motion::Noise, 3},
      {100, 3, 5, Motion::Still, 6},    {3, 100, 6, Motion::Patches, 10},   {200, 150, 7, Motion::Stripes, 4},
      {255, 2, 8, Motion::Noise, 3},    {256, 256, 8, Motion::Patches, 8},  {320, 200, 1, Motion::Stripes, 3},
      {640, 10, 2, Motion::Noise, 2},   {90, 90, 8, Motion::Still, 5},
  };
  uint32_t seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " depth " + std::to_string(c.depth));
    expectRoundTrip(c.width, c.height, c.depth, makeFrames(c, seed++));
  }
}

// Noise at depth 8 on 256 × 256 gives out every code up to 4095 within the
// first image and then goes on with 12-bit codes and no clear code.
TEST(GifRoundTrip, ImagesThatFillTheDictionary) {
  Pixels random(77);
  for (int32_t depth : {1, 4, 8}) {
    SCOPED_TRACE(depth);
    std::vector<Frame> frames;
    for (int i = 0; i < 3; ++i) frames.push_back({random.noise(256 * 256), 2});

    Bytes scratch;
    std::unique_ptr<ByteWriter> writer = ByteWriter::toMemory(scratch);
    LzwEncoder lzw(std::max(depth, 2), static_cast<uint8_t>((1u << depth) - 1));
    lzw.encode(frames[0].pixels.data(), 256, 256, 256, *writer);
    EXPECT_EQ(lzw.nextCode(), LzwEncoder::maxCodes);

    expectRoundTrip(256, 256, depth, frames);
  }
}

// The dictionary table is reused: what an image leaves in it must not
// change the next image's codes.
TEST(GifRoundTrip, DictionaryStartsEmptyForEveryImage) {
  Pixels random(5);
  const Bytes large = random.noise(256 * 256);
  const Bytes small = {1, 1, 1, 2, 1, 1, 2, 3, 3, 1, 1, 1, 2, 1, 2, 3};
  auto encodeSmall = [&](LzwEncoder& lzw) {
    Bytes out;
    {
      std::unique_ptr<ByteWriter> writer = ByteWriter::toMemory(out);
      lzw.encode(small.data(), 4, 4, 4, *writer);
      EXPECT_TRUE(writer->close());
    }
    return out;
  };
  LzwEncoder fresh(4, 0x0F);
  LzwEncoder used(4, 0x0F);
  Bytes ignored;
  std::unique_ptr<ByteWriter> writer = ByteWriter::toMemory(ignored);
  used.encode(large.data(), 256, 256, 256, *writer);
  used.encode(small.data(), 4, 4, 4, *writer);
  EXPECT_EQ(encodeSmall(used), encodeSmall(fresh));
}

// The changed rectangle found by comparing with the frame before, as
// giflib reads it from the image descriptor.
TEST(GifRoundTrip, SecondImageCoversExactlyTheChangedPixels) {
  struct Change {
    uint16_t x, y;
  };
  struct Expected {
    std::vector<Change> changes;
    int left, top, width, height;
  };
  const Expected cases[] = {
      {{}, 0, 0, 1, 1},
      {{{0, 0}}, 0, 0, 1, 1},
      {{{9, 6}}, 9, 6, 1, 1},
      {{{4, 2}}, 4, 2, 1, 1},
      {{{0, 3}, {9, 3}}, 0, 3, 10, 1},
      {{{5, 0}, {5, 6}}, 5, 0, 1, 7},
      {{{7, 1}, {2, 4}, {3, 5}}, 2, 1, 6, 5},
      {{{9, 0}, {0, 6}}, 0, 0, 10, 7},
  };
  Pixels random(3);
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.changes.size());
    Bytes first = random.noise(10 * 7);
    for (uint8_t& p : first) p &= 0x0F;
    Bytes second = first;
    for (const Change& change : c.changes) second[change.y * 10 + change.x] ^= 0x0F;
    const Bytes bytes = encodeInMemory(10, 7, 4, 0, {{first, 1}, {second, 1}});
    const DecodedGif gif = decodeGif(bytes);
    ASSERT_EQ(gif.images.size(), 2u);
    const DecodedImage& image = gif.images[1];
    EXPECT_EQ((std::vector<int>{image.left, image.top, image.width, image.height}),
              (std::vector<int>{c.left, c.top, c.width, c.height}));
    EXPECT_EQ(gif.canvases()[1], second);
  }
}

// The caller writes into the encoder's buffers: they start all zero, and
// after a frame is added the one to fill next still holds the frame before last.
TEST(GifRoundTrip, FrameBuffersBelongToTheEncoder) {
  Bytes out;
  const Bytes palette = testPalette(2);
  GifEncoderPtr encoder = createGifInMemory(out, 3, 2, palette.data(), 2, -1);
  ASSERT_TRUE(encoder);
  EXPECT_EQ(Bytes(encoder->currentFrame, encoder->currentFrame + 6), Bytes(6, 0));
  EXPECT_EQ(Bytes(encoder->previous, encoder->previous + 6), Bytes(6, 0));
  EXPECT_EQ(encoder->depth, 2);
  addGifFrame(*encoder, 1);  // the zero frame as it was handed out
  std::fill_n(encoder->currentFrame, 6, 1);
  addGifFrame(*encoder, 1);
  EXPECT_EQ(Bytes(encoder->currentFrame, encoder->currentFrame + 6), Bytes(6, 0));
  EXPECT_EQ(Bytes(encoder->previous, encoder->previous + 6), Bytes(6, 1));
  std::fill_n(encoder->currentFrame, 6, 2);
  encoder->currentFrame[5] = 1;
  addGifFrame(*encoder, 1);
  EXPECT_EQ(encoder->frameCount, 3);
  ASSERT_TRUE(closeGif(std::move(encoder)));

  const auto canvases = decodeGif(out).canvases();
  ASSERT_EQ(canvases.size(), 3u);
  EXPECT_EQ(canvases[0], Bytes(6, 0));
  EXPECT_EQ(canvases[1], Bytes(6, 1));
  EXPECT_EQ(canvases[2], (Bytes{2, 2, 2, 2, 2, 1}));
}

}  // namespace
