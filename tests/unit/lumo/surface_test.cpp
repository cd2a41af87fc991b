/*
 * Tests creating surfaces, copying them, turning indexed surfaces into RGBA or ABGR bytes through
 * the palette and display map, and matching RGBA pixels back to palette indexes. Each test starts
 * from a reset state with the CGA palette loaded. The fixture's helpers build surfaces from raw
 * bytes and check both the kind and the message of a thrown Error.
 */
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lumo/draw_state.hpp"
#include "lumo/lumo.hpp"
#include "lumo/palette_state.hpp"
#include "lumo/reset_state.hpp"

namespace {

using namespace lumo;
using Bytes = std::vector<uint8_t>;

class SurfaceTest : public testing::Test {
 protected:
  void SetUp() override {
    // Reset before loading CGA, so palette and display map edits made by one test never reach the
    // next.
    resetState();
    loadPaletteCGA();
  }
  void TearDown() override { resetState(); }

  static Surface indexed(int32_t w, int32_t h, Bytes data) {
    // Width, height and channels come from newSurface, then the given bytes replace its buffer;
    // they may be shorter than w * h, which the size assertions need.
    Surface s = newSurface(w, h);
    s.data = std::move(data);
    return s;
  }

  static Surface rgba(int32_t w, int32_t h, Bytes data) {
    // Built directly as four channels, and the byte count is not checked against w * h * 4 here.
    Surface s{std::move(data), 4, w, h};
    return s;
  }

  // Passes only if call throws an Error whose kind and what() both match; a normal return records
  // a failure, and other exception types are not caught.
  static void expectError(const std::function<void()>& call, ErrorKind kind, const std::string& message) {
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), kind);
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
};

TEST_F(SurfaceTest, NewSurfaceHoldsZeroBytesAndCopiesNeverSharePixels) {
  Surface s = newSurface(3, 2);
  EXPECT_EQ(s.data, Bytes(6, 0));
  EXPECT_EQ(s.channels, 0);
  EXPECT_EQ(s.w, 3);
  EXPECT_EQ(s.h, 2);
  // A zero side gives an empty buffer, not an error.
  EXPECT_TRUE(newSurface(0, 5).data.empty());

  // Copy construction and assignment each get their own bytes, so the writes through copy and
  // assigned leave s all zero.
  Surface copy = s;
  copy.data[0] = 9;
  Surface assigned;
  assigned = s;
  assigned.data[1] = 8;
  EXPECT_EQ(s.data, Bytes(6, 0));
  EXPECT_EQ(copy.data, (Bytes{9, 0, 0, 0, 0, 0}));
}

TEST_F(SurfaceTest, NewSurfaceRefusesNegativeOrOversizedAreas) {
  // The message reports -4, the area -1 * 4, not the negative side.
  expectError([] { newSurface(-1, 4); }, ErrorKind::Range, "value out of range: -4");
  // 65536 * 65536 = 2^32 does not fit 32 bits, so this is an overflow, not a range error.
  expectError([] { newSurface(65536, 65536); }, ErrorKind::Overflow, "over- or underflow");
}

TEST_F(SurfaceTest, ConversionsWriteTheDisplayedColourInTheirByteOrder) {
  struct Case {
    uint8_t index;
    Bytes rgba;
    Bytes abgr;
  };
  const Case cases[] = {
      {3, {255, 255, 255, 255}, {255, 255, 255, 255}},
      {1, {85, 255, 255, 255}, {255, 255, 255, 85}},
      {2, {255, 85, 255, 255}, {255, 255, 85, 255}},
      {0, {0, 0, 0, 255}, {255, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.index));
    Surface s = indexed(1, 1, {c.index});
    // Prefilled with 7 so any byte the conversion skips would show.
    Bytes out(4, 7);
    convertToRGBA(s, out.data(), 4, 1, 1);
    EXPECT_EQ(out, c.rgba);
    convertToABGR(s, out.data(), 4, 1, 1);
    // ABGR is RGBA reversed: index 1 gives 85,255,255,255 and 255,255,255,85.
    EXPECT_EQ(out, c.abgr);
  }
}

TEST_F(SurfaceTest, ConversionRespectsThePitchAndLooksUpThroughTheDisplayMap) {
  paletteState.palette[0] = {1, 2, 3};
  // Nothing in the framework changes the display map, but presentation
  // must still go through it.
  drawState.displayMap[2] = 3;
  // Bytes above 15 show palette entry 0.
  Surface s = indexed(2, 2, {1, 16, 2, 255});
  Bytes out(2 * 12, 0xEE);  // rows of 12 bytes for 8 bytes of pixels
  // A pitch of 12 is three pixels per row, but only two are written, so each row's last 4 bytes
  // keep 0xEE.
  convertToRGBA(s, out.data(), 12, 2, 2);
  // Pixel 1 is CGA entry 1, 16 and 255 show the changed entry 0 (1,2,3), and 2 goes through the
  // display map to entry 3, white.
  EXPECT_EQ(out, (Bytes{85, 255, 255, 255, 1,   2,   3,   255, 0xEE, 0xEE, 0xEE, 0xEE,
                        255, 255, 255, 255, 1, 2, 3, 255, 0xEE, 0xEE, 0xEE, 0xEE}));
}

TEST_F(SurfaceTest, ConversionOfTheWrongSizeIsAnAssertionAndWritesNothing) {
  struct Case {
    int32_t w, h;
  };
  Surface s = indexed(2, 2, {1, 1, 1, 1});
  // Even 0x0 is a mismatch against a 2x2 surface.
  for (Case c : {Case{1, 2}, Case{2, 3}, Case{0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    Bytes out(64, 7);
    expectError([&] { convertToRGBA(s, out.data(), 8, c.w, c.h); }, ErrorKind::Assertion,
                "\n  src.w == w and src.h == h ");
    expectError([&] { convertToABGR(s, out.data(), 8, c.w, c.h); }, ErrorKind::Assertion,
                "\n  src.w == w and src.h == h ");
    // The assertion fires before any byte is written.
    EXPECT_EQ(out, Bytes(64, 7));
  }
  // A surface whose bytes fall short of its size is refused, not over-read.
  Surface shortSurface = indexed(2, 2, {1});
  Bytes out(16, 7);
  expectError([&] { convertToRGBA(shortSurface, out.data(), 8, 2, 2); }, ErrorKind::Assertion,
              "\n  src.data.len >= src.w * src.h ");
  EXPECT_EQ(out, Bytes(16, 7));
}

TEST_F(SurfaceTest, MapRgbFindsTheLowestExactMatchOrZero) {
  struct Case {
    uint8_t r, g, b;
    int32_t expected;
  };
  // CGA: black sits in 0 and 4 to 15.
  const Case cga[] = {
      {0, 0, 0, 0}, {85, 255, 255, 1}, {255, 85, 255, 2}, {255, 255, 255, 3}, {255, 255, 254, 0}, {85, 255, 0, 0},
  };
  // (255,255,254) is one off white and (85,255,0) matches no entry, so both fall back to 0.
  for (const Case& c : cga) EXPECT_EQ(mapRGB(c.r, c.g, c.b), c.expected) << int(c.r) << "," << int(c.g) << "," << int(c.b);

  // The last entry is searched too.
  paletteState.palette[15] = {10, 20, 30};
  paletteState.palette[0] = {9, 9, 9};
  EXPECT_EQ(mapRGB(10, 20, 30), 15);
  // With entry 0 no longer black, the lowest black entry is 4.
  EXPECT_EQ(mapRGB(0, 0, 0), 4);
}

TEST_F(SurfaceTest, ConvertToIndexedMatchesColoursAndIgnoresAlpha) {
  loadPalettePico8();
  // Every palette colour, opaque and fully transparent, and two foreign ones.
  Bytes pixels;
  Bytes expected;
  for (int i = 0; i < 16; ++i) {
    const Color& c = paletteState.palette[i];
    // Alpha alternates between 255 and 0 and does not change the match; 16 pixels plus the 2 below
    // make 6 x 3.
    pixels.insert(pixels.end(), {c.r, c.g, c.b, static_cast<uint8_t>(i % 2 ? 0 : 255)});
    expected.push_back(static_cast<uint8_t>(i));
  }
  pixels.insert(pixels.end(), {1, 2, 3, 255, 255, 255, 255, 0});
  expected.insert(expected.end(), {0, 0});
  Surface result = convertToIndexed(rgba(6, 3, pixels));
  EXPECT_EQ(result.data, expected);
  EXPECT_EQ(result.channels, 1);
  EXPECT_EQ(result.w, 6);
  EXPECT_EQ(result.h, 3);
}

TEST_F(SurfaceTest, ConvertToIndexedRefusesAnythingButFourChannels) {
  for (int32_t channels : {0, 1, 2, 3, 5}) {
    SCOPED_TRACE(channels);
    Surface s{Bytes(16, 0), channels, 2, 2};
    expectError([&] { convertToIndexed(s); }, ErrorKind::Value, "Converting non RGBA surface to indexed");
  }
  // 15 bytes fall one short of 2 * 2 * 4 = 16.
  expectError([] { convertToIndexed(rgba(2, 2, Bytes(15, 0))); }, ErrorKind::Assertion,
              "\n  src.data.len >= src.w * src.h * 4 ");
}

}  // namespace
