#include <stb_image.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lumo/lumo.hpp"
#include "lumo/reset_state.hpp"
#include "unit/support/png_bytes.hpp"

namespace {

using namespace lumo;
using Bytes = std::vector<uint8_t>;
using testing_support::PngImage;
namespace fs = std::filesystem;

// The reason nested in a load error, if it carries one.
std::optional<std::string> nestedReason(const Error& e) {
  try {
    std::rethrow_if_nested(e);
  } catch (const std::exception& reason) {
    return reason.what();
  }
  return std::nullopt;
}

class ImageFile : public testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("lumo_image_" + std::to_string(::getpid()) + "_" +
              testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
    resetState();
    loadPaletteCGA();
  }
  void TearDown() override {
    fs::remove_all(folder);
    resetState();
  }

  // Writes a PNG of w × h pixels with `channels` bytes each.
  std::string writePng(const std::string& name, int w, int h, int channels, const Bytes& pixels) {
    std::string path = (folder / name).string();
    EXPECT_NE(stbi_write_png(path.c_str(), w, h, channels, pixels.data(), w * channels), 0);
    return path;
  }

  static Surface load(const std::string& path) {
    Surface result;
    bool called = false;
    loadSurface(path, [&](Surface& s) {
      called = true;
      result = s;
    });
    EXPECT_TRUE(called);
    return result;
  }

  fs::path folder;
};

TEST_F(ImageFile, LoadsRgbaPixelsAndConvertsThemToPaletteIndices) {
  // White transparent, light cyan, a foreign colour, black, light magenta, white.
  const Bytes pixels{255, 255, 255, 0,   85, 255, 255, 255, 12, 34, 56, 255,
                     0,   0,   0,   255, 255, 85, 255, 128, 255, 255, 255, 255};
  Surface loaded = load(writePng("cga.png", 3, 2, 4, pixels));
  EXPECT_EQ(loaded.data, pixels);
  EXPECT_EQ(loaded.channels, 4);
  EXPECT_EQ(loaded.w, 3);
  EXPECT_EQ(loaded.h, 2);

  Surface indexed = convertToIndexed(loaded);
  EXPECT_EQ(indexed.data, (Bytes{3, 1, 0, 0, 2, 3}));
  EXPECT_EQ(indexed.channels, 1);
}

TEST_F(ImageFile, FilesWithFewerChannelsStillGiveFourBytesPerPixelButAreNotIndexed) {
  struct Case {
    int channels;
    Bytes stored;
    Bytes expected;  // RGBA as decoded
  };
  const Case cases[] = {
      {3, {85, 255, 255, 1, 2, 3}, {85, 255, 255, 255, 1, 2, 3, 255}},
      {2, {200, 10, 7, 255}, {200, 200, 200, 10, 7, 7, 7, 255}},
      {1, {0, 255}, {0, 0, 0, 255, 255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channels);
    Surface loaded = load(writePng("grey_or_rgb.png", 2, 1, c.channels, c.stored));
    EXPECT_EQ(loaded.channels, c.channels);
    EXPECT_EQ(loaded.data, c.expected);
    try {
      convertToIndexed(loaded);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "Converting non RGBA surface to indexed");
    }
  }
}

TEST_F(ImageFile, UnreadableFilesAreAnIoErrorNamingThePathWithTheReasonNested) {
  const std::string png = testing_support::pngFile({.w = 2, .h = 1, .depth = 8, .colorType = 0, .samples = {7, 9}});
  std::string badStream = png;
  badStream[41] ^= 1;  // the zlib header, the first bytes of the first IDAT chunk
  const std::string cutShort = png.substr(0, png.size() - 20);  // inside the second IDAT chunk
  // A whole image, then an IDAT chunk claiming a gigabyte the file does not
  // hold: the decoder would set the gigabyte aside first.
  const std::string claimsTooMuch =
      png.substr(0, png.size() - 12) + testing_support::bigEndian32(0x40000007) + "IDAT" + "x^c";
  std::string badDepth = testing_support::pngStart(2, 1, 3, 0) + png.substr(33);
  std::string notImage = (folder / "notes.png").string();
  std::ofstream(notImage) << "GIMP Palette\n1 2 3\n";
  std::string empty = (folder / "empty.png").string();
  std::ofstream(empty).close();
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  };
  struct Case {
    std::string path;
    std::optional<std::string> reason;  // none for a file that is not there
  };
  const Case cases[] = {
      {(folder / "missing.png").string(), std::nullopt},
      {(folder / "no_folder" / "missing.png").string(), std::nullopt},
      {notImage, "not a PNG file"},
      {empty, "not a PNG file"},
      {folder.string(), "not a readable file"},
      {write("stream.png", badStream), "image data damaged: bad zlib header"},
      {write("cut.png", cutShort), "image data cut short"},
      {write("claims.png", claimsTooMuch), "image data cut short"},
      {write("depth.png", badDepth), "invalid PNG header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    bool called = false;
    try {
      loadSurface(c.path, [&](Surface&) { called = true; });
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::IO);
      EXPECT_EQ(std::string(e.what()), "Unable to load surface: " + c.path);
      EXPECT_EQ(nestedReason(e), c.reason);
    }
    EXPECT_FALSE(called);
  }
}

// Every kind of PNG decodes to the bytes and channel count stb_image gave
// for it: grey, RGB, palette, grey with alpha and RGBA, at every bit depth
// the format allows, with and without a tRNS chunk, plain and interlaced.
TEST_F(ImageFile, EveryKindOfPngDecodesAsStbImageDecodesIt) {
  struct Kind {
    uint8_t colorType;
    std::vector<uint8_t> depths;
    bool transparency;  // whether a tRNS chunk may be added
  };
  const Kind kinds[] = {
      {0, {1, 2, 4, 8, 16}, true}, {2, {8, 16}, true}, {3, {1, 2, 4, 8}, true},
      {4, {8, 16}, false},         {6, {8, 16}, false},
  };
  for (const Kind& kind : kinds) {
    for (uint8_t depth : kind.depths) {
      for (bool interlaced : {false, true}) {
        for (bool transparency : {false, true}) {
          if (transparency && !kind.transparency) continue;
          SCOPED_TRACE(testing::Message() << "colour type " << int{kind.colorType} << ", " << int{depth}
                                          << " bits, interlaced " << interlaced << ", tRNS " << transparency);
          // 13 × 11 pixels fill every Adam7 pass, some of them partly.
          PngImage image{.w = 13, .h = 11, .depth = depth, .colorType = kind.colorType, .interlaced = interlaced};
          const int channels = testing_support::pngChannels(kind.colorType);
          const uint32_t top = depth == 16 ? 65535 : (1u << depth) - 1;
          uint32_t highest = top;
          if (kind.colorType == 3) {
            const uint32_t colours = std::min(top + 1, 200u);
            for (uint32_t i = 0; i < colours; ++i) {
              image.palette += {static_cast<char>(i * 37), static_cast<char>(i * 91 + 5), static_cast<char>(255 - i)};
            }
            // Alpha for the first half of the palette only: the rest stays opaque.
            if (transparency) {
              for (uint32_t i = 0; i <= colours / 2; ++i) image.trns += static_cast<char>(i * 53);
            }
            highest = colours - 1;
          }
          const uint16_t key = depth == 16 ? 0x1234 : static_cast<uint16_t>(top / 3);
          if (transparency && kind.colorType != 3) {
            for (int c = 0; c < channels; ++c) image.trns += testing_support::bigEndian32(key).substr(2);
          }
          uint32_t seed = kind.colorType * 100u + depth * 10u + interlaced;
          for (uint32_t i = 0; i < image.w * image.h * static_cast<uint32_t>(channels); ++i) {
            seed = seed * 1103515245u + 12345u;
            image.samples.push_back(static_cast<uint16_t>((seed >> 8) % (highest + 1)));
          }
          // Every fourth pixel takes the transparent colour.
          if (!image.trns.empty() && kind.colorType != 3) {
            for (uint32_t p = 0; p < image.w * image.h; p += 4) {
              for (int c = 0; c < channels; ++c) image.samples[p * channels + c] = key;
            }
          }
          const std::string bytes = testing_support::pngFile(image);

          int w = 0, h = 0, fileChannels = 0;
          stbi_uc* expected = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                    static_cast<int>(bytes.size()), &w, &h, &fileChannels, 4);
          ASSERT_NE(expected, nullptr) << stbi_failure_reason();
          const Bytes expectedPixels(expected, expected + static_cast<size_t>(w) * h * 4);
          stbi_image_free(expected);
          // A new file each time: rewriting one makes the file system flush it.
          std::string path = (folder / ("kind_" + std::to_string(kind.colorType) + "_" + std::to_string(depth) + "_" +
                                        std::to_string(interlaced) + "_" + std::to_string(transparency) + ".png"))
                                 .string();
          std::ofstream(path, std::ios::binary) << bytes;
          Surface loaded = load(path);
          EXPECT_EQ(loaded.w, 13);
          EXPECT_EQ(loaded.h, 11);
          EXPECT_EQ(loaded.channels, fileChannels);
          EXPECT_EQ(loaded.data, expectedPixels);
        }
      }
    }
  }
}

}  // namespace
