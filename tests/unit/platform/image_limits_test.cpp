// Image files the framework refuses: anything but PNG, and PNGs declaring
// more pixels than it takes. The sheet slot or font in use stays as it was.
#include <stb_image_write.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lumo/font_state.hpp"
#include "lumo/lumo.hpp"
#include "lumo/palette_state.hpp"
#include "lumo/sprite_state.hpp"
#include "platform/paths_state.hpp"
#include "unit/support/system_features.hpp"
#include "unit/support/named_pipe.hpp"
#include "unit/support/png_bytes.hpp"
#include "unit/support/temp_folder.hpp"

namespace {

using namespace lumo;
using namespace std::string_literals;
using lumo::testing_support::NamedPipe;
using lumo::testing_support::TempFolder;

// ---- Files made byte by byte --------------------------------------------------

using testing_support::pngChunk;
using testing_support::pngSignature;

// The signature and the header chunk of a PNG of w × h pixels, one bit each.
std::string pngStart(uint32_t w, uint32_t h) { return testing_support::pngStart(w, h, 1, 0); }

// A valid black PNG of w × h pixels: a few kilobytes for millions of them.
std::string blackPng(uint32_t w, uint32_t h) {
  uint64_t rowBytes = 1 + (uint64_t{w} + 7) / 8;  // a filter byte, then the bits
  return pngStart(w, h) + pngChunk("IDAT", testing_support::zlibZeros(rowBytes * h)) + pngChunk("IEND", "");
}

// A w × h RGBA PNG whose stream holds `extra` zero bytes beyond the image's
// data; interlaced, the data is that of the seven passes.
std::string overfullPng(uint32_t w, uint32_t h, bool interlaced, uint64_t extra) {
  testing_support::PngImage image{.w = w, .h = h, .interlaced = interlaced};
  image.samples.assign(size_t{w} * h * 4, 0);
  std::string data = testing_support::pngRawData(image);
  return testing_support::pngStart(w, h, 8, 6, interlaced) +
         pngChunk("IDAT", testing_support::zlibZeros(data.size() + extra)) + pngChunk("IEND", "");
}

// An image in another format stb_image reads, written by stb_image_write.
std::string otherFormat(int (*write)(stbi_write_func*, void*, int, int, int, const void*)) {
  const uint8_t rgba[] = {0, 0, 0, 255, 85, 255, 255, 255};
  std::string out;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  EXPECT_NE(write(append, &out, 2, 1, 4, rgba), 0);
  return out;
}

struct Refused {
  const char* name;
  std::function<std::string()> bytes;
};

std::vector<Refused> refusedFiles() {
  return {
      // A 16-bit PNM of one pixel, and the 19 bytes that promise 10^8 pixels
      // of them: the decoder reads past its buffer for both.
      {"pnm_16bit.png", [] { return "P5\n1 1\n65535\n\x12\x34"s; }},
      {"pnm_header_only.png", [] { return "P5\n9999 9999\n65535\n"s; }},
      {"pnm_rgb.png", [] { return "P6\n2 1\n255\n\x00\x00\x00\x55\xff\xff"s; }},
      {"bitmap.png", [] { return otherFormat(stbi_write_bmp_to_func); }},
      {"targa.png", [] { return otherFormat(stbi_write_tga_to_func); }},
      {"jpeg.png",
       [] {
         return otherFormat([](stbi_write_func* f, void* c, int w, int h, int n, const void* d) {
           return stbi_write_jpg_to_func(f, c, w, h, n, d, 90);
         });
       }},
      {"signature_only.png", [] { return pngSignature; }},
      {"no_header_first.png", [] { return pngSignature + pngChunk("tEXt", "a\0b"s) + blackPng(1, 1).substr(8); }},
      // One pixel over the limit, in either direction, and far over it.
      {"wide.png", [] { return blackPng(maxImagePixels + 1, 1); }},
      {"square.png", [] { return blackPng(4001, 4000); }},
      {"five_thousand.png", [] { return blackPng(5000, 5000); }},
      {"widest.png", [] { return pngStart(0xFFFFFFFFu, 0xFFFFFFFFu) + pngChunk("IEND", ""); }},
      // Image data beyond what the header declares: one byte more, plain
      // and interlaced, and a megabyte more.
      {"one_byte_over.png", [] { return overfullPng(3, 2, false, 1); }},
      {"interlaced_one_byte_over.png", [] { return overfullPng(9, 9, true, 1); }},
      {"megabyte_over.png", [] { return overfullPng(1, 1, false, 1 << 20); }},
  };
}

// The growth of this process's peak resident memory from the moment it is
// made, read from Linux's /proc.
class PeakMemoryGrowth {
 public:
  PeakMemoryGrowth() {
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";  // the peak starts again from what is resident now
    reset.close();
    if (!reset) ADD_FAILURE() << "cannot reset the peak resident memory";
    start_ = kilobytes("VmRSS:");
  }
  uint64_t bytes() const { return (kilobytes("VmHWM:") - start_) * 1024; }

 private:
  static uint64_t kilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind(field, 0) == 0) return std::stoull(line.substr(field.size()));
    }
    ADD_FAILURE() << "no " << field << " in /proc/self/status";
    return 0;
  }
  uint64_t start_;
};

class ImageLimits : public testing::Test {
 protected:
  void SetUp() override {
    paletteState = PaletteState{};
    loadPaletteCGA();
    spriteState = SpriteState{};
    fontState = FontState{};
    pathState = PathState{};
    pathState.assetPath = folder.path() + "/";
  }
  void TearDown() override {
    paletteState = PaletteState{};
    spriteState = SpriteState{};
    fontState = FontState{};
    pathState = PathState{};
  }

  // Runs `load` and expects the IO error naming `path`.
  static void expectUnableToLoad(const std::function<void()>& load, const std::string& path) {
    try {
      load();
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::IO);
      EXPECT_EQ(std::string(e.what()), "Unable to load surface: " + path);
    }
  }

  TempFolder folder{"lumo_image_limits"};
};

TEST_F(ImageLimits, OnlyPngFilesWithinThePixelLimitAreDecoded) {
  LUMO_SKIP_WITHOUT(namedPipes, "a POSIX named pipe");
  NamedPipe pipe(folder / "pipe.png");
  std::vector<std::string> paths{pipe.path()};
  for (const Refused& r : refusedFiles()) paths.push_back(folder.write(r.name, r.bytes()));
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    bool called = false;
    expectUnableToLoad([&] { loadSurface(path, [&](Surface&) { called = true; }); }, path);
    EXPECT_FALSE(called);
  }
}

TEST_F(ImageLimits, APngOfExactlyTheLimitLoads) {
  std::string path = folder.write("limit.png", blackPng(maxImagePixels, 1));
  int calls = 0;
  loadSurface(path, [&](Surface& s) {
    ++calls;
    EXPECT_EQ(s.w, maxImagePixels);
    EXPECT_EQ(s.h, 1);
    EXPECT_EQ(s.channels, 1);
    ASSERT_EQ(s.data.size(), static_cast<size_t>(maxImagePixels) * 4);
    size_t notBlack = 0;
    for (size_t i = 0; i < s.data.size(); i += 4) {
      if (s.data[i] != 0 || s.data[i + 1] != 0 || s.data[i + 2] != 0 || s.data[i + 3] != 255) ++notBlack;
    }
    EXPECT_EQ(notBlack, 0u);
  });
  EXPECT_EQ(calls, 1);
}

// A 2 × 1 sheet of black and cyan, and a two-glyph font strip for "ab".
void writeSheetAndFont(const TempFolder& folder) {
  const std::vector<uint8_t> sheet = {0, 0, 0, 255, 85, 255, 255, 255};
  ASSERT_NE(stbi_write_png((folder / "sheet.png").c_str(), 2, 1, 4, sheet.data(), 8), 0);
  // Separator columns of opaque red around two cells of opaque black ink,
  // three rows taller than the glyphs.
  const char* rows[] = {"R#R#R", "R#R#R", "R.R.R", "R.R.R", "R.R.R"};
  std::vector<uint8_t> font;
  for (const char* row : rows) {
    for (const char* c = row; *c; ++c) {
      std::vector<uint8_t> rgba = *c == 'R' ? std::vector<uint8_t>{255, 0, 0, 255}
                                  : *c == '#' ? std::vector<uint8_t>{0, 0, 0, 255}
                                              : std::vector<uint8_t>{0, 0, 0, 0};
      font.insert(font.end(), rgba.begin(), rgba.end());
    }
  }
  ASSERT_NE(stbi_write_png((folder / "font.png").c_str(), 5, 5, 4, font.data(), 20), 0);
}

TEST_F(ImageLimits, ARefusedImageLeavesTheSheetAndTheFontAsTheyWere) {
  writeSheetAndFont(folder);
  setSpritesheet(3);
  loadSpriteSheet("sheet.png");
  setFont(1);
  testing::internal::CaptureStderr();
  loadFont("font.png", "ab");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "font created from font.png\r\n");
  const Surface sheet = spriteState.sheetSlots[3];
  ASSERT_EQ(sheet.data, (std::vector<uint8_t>{0, 1}));
  const FontRef font = fontState.fonts[1];
  ASSERT_TRUE(font);
  const Font fontContent = *font;

  for (const Refused& r : refusedFiles()) {
    SCOPED_TRACE(r.name);
    std::string path = folder.write(r.name, r.bytes());
    expectUnableToLoad([&] { loadSpriteSheet(r.name); }, path);
    testing::internal::CaptureStderr();
    expectUnableToLoad([&] { loadFont(r.name, "ab"); }, path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(spriteState.sheetSlots[3].data, sheet.data);
    EXPECT_EQ(spriteState.sheetSlots[3].w, 2);
    EXPECT_EQ(spriteState.sheetSlots[3].h, 1);
    EXPECT_EQ(fontState.fonts[1], font);
    EXPECT_EQ(fontState.fonts[1]->data, fontContent.data);
    EXPECT_EQ(fontState.fonts[1]->rects, fontContent.rects);
  }
  EXPECT_EQ(spriteState.spritesheet, 3);
  EXPECT_EQ(fontState.currentFont, 1);
}

// A 1 × 1 PNG of about 1.5 MB whose stream inflates to 1.5 GB, as the sheet
// and as the font: refused without holding more than a little of it.
TEST_F(ImageLimits, AStreamInflatingFarBeyondItsImageIsRefusedWithoutInflatingIt) {
  writeSheetAndFont(folder);
  loadSpriteSheet("sheet.png");
  loadFont("font.png", "ab");
  const Surface sheet = spriteState.sheetSlots[0];
  const FontRef font = fontState.fonts[0];
  const std::string bomb = testing_support::pngStart(1, 1, 8, 6) +
                           pngChunk("IDAT", testing_support::zlibZeros(uint64_t{1536} << 20)) + pngChunk("IEND", "");
  ASSERT_LT(bomb.size(), 2u << 20);
  for (const char* name : {"sprites.png", "font.png"}) {
    SCOPED_TRACE(name);
    std::string path = folder.write(name, bomb);
    PeakMemoryGrowth growth;
    expectUnableToLoad([&] { std::string(name) == "font.png" ? loadFont(name, "ab") : loadSpriteSheet(name); }, path);
    EXPECT_LT(growth.bytes(), uint64_t{64} << 20);
    EXPECT_EQ(spriteState.sheetSlots[0].data, sheet.data);
    EXPECT_EQ(fontState.fonts[0], font);
  }
}

}  // namespace
