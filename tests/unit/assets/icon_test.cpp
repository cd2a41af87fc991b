// The program's icon: its pixel original and the whole-number magnifications
// the package installs.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "../../../tools/icon_generator.hpp"
#include "unit/support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using assetgen::Image;
using assetgen::Rgba;

// The source folder comes from the build, so the committed icon source is read in place.
const fs::path kRepo = LUMO_SOURCE_DIR;

// Row-major with four bytes a pixel and no bounds check.
Rgba pixelOf(const Image& image, int x, int y) {
  size_t at = (static_cast<size_t>(y) * image.w + x) * 4;
  return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
}

Image parse(const std::string& text) {
  std::istringstream in(text);
  return assetgen::parseIcon(in, "i");
}

TEST(Icon, OriginalIsSixteenSquareInTheGamesFourColoursAndTransparency) {
  std::ifstream in(kRepo / "assets-src" / "icon.txt");
  Image icon = assetgen::parseIcon(in, "icon.txt");
  ASSERT_EQ(icon.w, 16);
  ASSERT_EQ(icon.h, 16);
  int counts[5] = {};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      Rgba p = pixelOf(icon, x, y);
      int kind = 0;
      while (kind < 4 && assetgen::kColours[kind] != p) ++kind;
      ASSERT_TRUE(kind < 4 || p == assetgen::kTransparent) << x << "," << y;
      ++counts[kind];
    }
  // Every colour of the table shows, and only the corners are see-through.
  for (int kind = 0; kind < 4; ++kind) EXPECT_GT(counts[kind], 0) << "colour " << kind;
  // Exactly 12 pixels are transparent.
  EXPECT_EQ(counts[4], 12);
  EXPECT_EQ(pixelOf(icon, 0, 0), assetgen::kTransparent);
  EXPECT_EQ(pixelOf(icon, 8, 8), assetgen::kColours[1]);
}

// Each size is the original with every pixel a square of size/16 pixels,
// as written to and read back from the PNG files.
TEST(Icon, EverySizeIsAWholeNumberMagnificationOfTheOriginal) {
  std::ifstream in(kRepo / "assets-src" / "icon.txt");
  Image icon = assetgen::parseIcon(in, "icon.txt");
  lumo::testing_support::TempFolder folder("icon_test");
  const std::vector<int> sizes{16, 32, 48, 64, 128, 256};
  assetgen::generateIcons(kRepo / "assets-src", fs::path(folder.path()), sizes);
  for (int size : sizes) {
    const fs::path path = fs::path(folder.path()) / ("icon-" + std::to_string(size) + ".png");
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(data, nullptr) << path;
    ASSERT_EQ(w, size);
    ASSERT_EQ(h, size);
    // For size 48 the factor is 3, so output pixel (47, 47) must equal original pixel (15, 15).
    int factor = size / 16;
    int wrong = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const unsigned char* p = data + (static_cast<size_t>(y) * size + x) * 4;
        // Mismatches are counted instead of asserted one by one, so a bad size reports one line
        // rather than thousands.
        wrong += Rgba{p[0], p[1], p[2], p[3]} != pixelOf(icon, x / factor, y / factor);
      }
    stbi_image_free(data);
    EXPECT_EQ(wrong, 0) << size << " pixels";
  }
}

TEST(Icon, SizesThatWouldBlurAreRefusedBeforeAnythingIsWritten) {
  lumo::testing_support::TempFolder folder("icon_blur_test");
  try {
    // 16 comes before 24 in the list, yet the empty folder checked below shows that every size is
    // validated before any file is written.
    assetgen::generateIcons(kRepo / "assets-src", fs::path(folder.path()), {16, 24});
    ADD_FAILURE() << "24 accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "icon.txt: 24 is not a whole multiple of 16 pixels");
  }
  EXPECT_TRUE(fs::is_empty(fs::path(folder.path())));
}

TEST(Icon, MistakesInTheSourceAreReportedWithTheirLine) {
  struct Bad {
    const char* what;
    std::string text;
    std::string message;
  };
  // These messages are compared whole, not as prefixes.
  const Bad cases[] = {
      {"not square", "icon 2x1\n-.\n", "i:1: expected \"icon <n>x<n>\", a square"},
      {"bad header", "sprite 2x2\n-.\n.-\n", "i:1: expected \"icon <n>x<n>\", a square"},
      {"two blocks", "icon 1x1\n.\n\nicon 1x1\n.\n", "i: expected one icon block, found 2"},
      {"no block", "// nothing\n", "i: expected one icon block, found 0"},
      {"wrong row count", "icon 2x2\n-.\n", "i:1: icon has 1 rows, not 2"},
      {"wrong row width", "icon 2x2\n-.\n...\n", "i:3: row is not 2 wide"},
      {"unknown colour", "icon 2x2\n-.\n.r\n", "i:3: unknown colour letter 'r'"},
  };
  for (const Bad& c : cases) {
    try {
      parse(c.text);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), c.message) << c.what;
    }
  }
}

TEST(Icon, LettersNameTheFourColoursAndTransparency) {
  // "-" is transparent and c, m and w are colours 1 to 3. The leading comment line is skipped.
  Image image = parse("// an icon\nicon 2x2\n-c\nmw\n");
  EXPECT_EQ(pixelOf(image, 0, 0), assetgen::kTransparent);
  EXPECT_EQ(pixelOf(image, 1, 0), assetgen::kColours[1]);
  EXPECT_EQ(pixelOf(image, 0, 1), assetgen::kColours[2]);
  EXPECT_EQ(pixelOf(image, 1, 1), assetgen::kColours[3]);
  // A factor of 3 turns the 2 × 2 image into 6 × 6, with each pixel becoming a 3 × 3 square.
  Image big = assetgen::magnify(image, 3);
  ASSERT_EQ(big.w, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(pixelOf(big, x, y), pixelOf(image, x / 3, y / 3)) << x << "," << y;
}

}  // namespace
