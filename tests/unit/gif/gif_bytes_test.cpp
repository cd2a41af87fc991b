// The encoder's output byte for byte, on the cases where the bytes can be
// worked out by hand. Code bits are packed lowest bit first.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gif_test_support.hpp"

namespace {

using namespace gif;
using namespace gif::testing_support;
using Bytes = std::vector<uint8_t>;

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Signature, screen size, packed byte, background 0, aspect 0, colour table.
Bytes header(uint16_t width, uint16_t height, int32_t depth) {
  Bytes bytes = {'G', 'I', 'F', '8', '9', 'a'};
  bytes = bytes + Bytes{static_cast<uint8_t>(width & 0xFF), static_cast<uint8_t>(width >> 8),
                        static_cast<uint8_t>(height & 0xFF), static_cast<uint8_t>(height >> 8),
                        static_cast<uint8_t>(0xF0 | (depth - 1)), 0, 0};
  return bytes + testPalette(depth);
}

Bytes tail(const Bytes& bytes, size_t count) {
  return count <= bytes.size() ? Bytes(bytes.end() - static_cast<std::ptrdiff_t>(count), bytes.end()) : bytes;
}

const Bytes fullOnePixelDescriptor = {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0};

// 1 × 1 at depth 4: clear 16 = 10000, pixel 5 = 00101, end 17 = 10001, five
// bits each: byte 0 = 101|10000 = 0xB0, byte 1 = 0|10001|00 = 0x44. Fifteen
// bits make one sub-block of 2 bytes.
const Bytes pixel5AtDepth4 = {0x04, 0x02, 0xB0, 0x44, 0x00};

TEST(GifBytes, OnePixelCanvasAtDepth4WithBitsAboveTheDepthIgnored) {
  for (uint8_t pixel : {uint8_t{0x05}, uint8_t{0xF5}, uint8_t{0x35}}) {
    SCOPED_TRACE(static_cast<int>(pixel));
    Bytes out = encodeInMemory(1, 1, 4, -1, {{{pixel}, 0}});
    EXPECT_EQ(out, header(1, 1, 4) + fullOnePixelDescriptor + pixel5AtDepth4 + Bytes{0x3B});
  }
}

// Depth 1 announces 2 colours (0xF0) and 6 palette bytes, codes with the
// 4-value alphabet of code size 2 and keeps only each pixel's lowest bit:
// 0 1 3 2 are coded as 0 1 1 0. Clear 4 (3 bits), 0, 1 (adds 6, 7), 1
// (code 8 is next: width 4), then 0 and end 5 at 4 bits: 20 bits.
TEST(GifBytes, DepthOneKeepsTwoColoursAndCodeSizeTwo) {
  Bytes out = encodeInMemory(2, 2, 1, -1, {{{0, 1, 3, 2}, 0}});
  Bytes expected = Bytes{'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0xF0, 0, 0} + testPalette(1) +
                   Bytes{0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0} + Bytes{0x02, 0x03, 0x44, 0x02, 0x05, 0x00, 0x3B};
  ASSERT_EQ(testPalette(1).size(), 6u);
  EXPECT_EQ(out, expected);
}

TEST(GifBytes, LoopExtensionOnlyForCountsThatFitSixteenBits) {
  const Bytes netscape = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 0x03, 0x01};
  struct Case {
    int32_t loopCount;
    Bytes extension;
  };
  const Case cases[] = {
      {0, netscape + Bytes{0x00, 0x00, 0x00}},
      {300, netscape + Bytes{0x2C, 0x01, 0x00}},
      {65535, netscape + Bytes{0xFF, 0xFF, 0x00}},
      {-1, {}},
      {65536, {}},
      {INT32_MIN, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loopCount);
    EXPECT_EQ(encodeInMemory(1, 1, 4, c.loopCount, {}), header(1, 1, 4) + c.extension + Bytes{0x3B});
  }
}

TEST(GifBytes, GraphicControlExtensionOnlyForANonZeroDelay) {
  struct Case {
    uint16_t delay;
    Bytes control;
  };
  const Case cases[] = {
      {0, {}},
      {1, {0x21, 0xF9, 0x04, 0x04, 0x01, 0x00, 0x00, 0x00}},
      {0x0102, {0x21, 0xF9, 0x04, 0x04, 0x02, 0x01, 0x00, 0x00}},
      {65535, {0x21, 0xF9, 0x04, 0x04, 0xFF, 0xFF, 0x00, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    Bytes out = encodeInMemory(1, 1, 4, -1, {{{5}, c.delay}});
    EXPECT_EQ(out, header(1, 1, 4) + c.control + fullOnePixelDescriptor + pixel5AtDepth4 + Bytes{0x3B});
  }
}

// An unchanged frame is still written, as the top-left pixel, to carry its delay.
TEST(GifBytes, IdenticalFrameIsOnePixelAtTheOrigin) {
  const Bytes pixels = {9, 1, 2, 3, 4, 5};
  Bytes out = encodeInMemory(3, 2, 4, 0, {{pixels, 3}, {pixels, 7}});
  // Pixel 9 = 01001 after clear 16: 001|10000 = 0x30, 0|10001|01 = 0x45.
  const Bytes second = {0x21, 0xF9, 0x04, 0x04, 0x07, 0x00, 0x00, 0x00, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0,
                        0x04, 0x02, 0x30, 0x45, 0x00, 0x3B};
  EXPECT_EQ(tail(out, second.size()), second);
}

TEST(GifBytes, BottomRightChangeIsOnePixelThere) {
  Bytes first(5 * 4, 3);
  Bytes changed = first;
  changed.back() = 6;
  Bytes out = encodeInMemory(5, 4, 4, 0, {{first, 2}, {changed, 0}});
  // Pixel 6 = 00110: 110|10000 = 0xD0, 0|10001|00 = 0x44.
  const Bytes second = {0x2C, 4, 0, 3, 0, 1, 0, 1, 0, 0, 0x04, 0x02, 0xD0, 0x44, 0x00, 0x3B};
  EXPECT_EQ(tail(out, second.size()), second);
}

// Depth 7 codes are 8 bits wide: clear 0x80, the pixel, end 0x81 end on a
// byte boundary, so the last sub-block carries one extra zero byte.
TEST(GifBytes, CodesEndingOnAByteBoundaryGetAZeroByte) {
  Bytes out = encodeInMemory(1, 1, 7, -1, {{{0x55}, 0}});
  const Bytes data = {0x07, 0x04, 0x80, 0x55, 0x81, 0x00, 0x00};
  EXPECT_EQ(out, header(1, 1, 7) + fullOnePixelDescriptor + data + Bytes{0x3B});
}

// 38504 pixels of one value at depth 2 take exactly 2040 code bits, one
// full sub-block: the extra zero byte then makes a last sub-block of its own.
TEST(GifBytes, CodesEndingOnASubBlockBoundaryGetAOneByteSubBlock) {
  const uint16_t width = 38504;
  Bytes out = encodeInMemory(width, 1, 2, -1, {{Bytes(width, 1), 0}});
  const Bytes start = header(width, 1, 2) + Bytes{0x2C, 0, 0, 0, 0, 0x68, 0x96, 1, 0, 0, 0x02, 0xFF};
  ASSERT_EQ(out.size(), start.size() + 255 + 4);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(start.size())), start);
  EXPECT_EQ(tail(out, 4), (Bytes{0x01, 0x00, 0x00, 0x3B}));
  DecodedGif gif = decodeGif(out);
  ASSERT_EQ(gif.images.size(), 1u);
  EXPECT_EQ(gif.images[0].pixels, Bytes(width, 1));
}

}  // namespace
