// Fonts built from small in-memory images, and text drawn with them.
#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "blit_test_support.hpp"
#include "lumo/default_font.hpp"
#include "lumo/lumo.hpp"
#include "platform/paths_state.hpp"
#include "unit/support/log_capture.hpp"

namespace {

using namespace lumo;
using blittest::Grid;

// An RGBA surface from a character grid: 'R' opaque red and 'w' opaque
// white (class 2), '#' opaque black and 'c' opaque cyan (ink, class 1),
// '.' transparent black and 'o' transparent red (class 0).
Surface rgbaImage(const Grid& rows) {
  // Four bytes per pixel, row after row, in the order R, G, B, A. The width is taken from the
  // first row.
  Surface s;
  s.channels = 4;
  s.h = static_cast<int32_t>(rows.size());
  s.w = static_cast<int32_t>(rows[0].size());
  for (const std::string& row : rows) {
    for (char c : row) {
      std::array<uint8_t, 4> rgba{};
      switch (c) {
        case 'R': rgba = {255, 0, 0, 255}; break;
        case 'w': rgba = {255, 255, 255, 255}; break;
        case '#': rgba = {0, 0, 0, 255}; break;
        case 'c': rgba = {0, 255, 255, 255}; break;
        case 'o': rgba = {255, 0, 0, 0}; break;
        // Any other character, '.' among them, becomes all-zero transparent black.
        default: rgba = {0, 0, 0, 0}; break;
      }
      s.data.insert(s.data.end(), rgba.begin(), rgba.end());
    }
  }
  return s;
}

// Two glyphs for "ab", three rows tall, in an image three rows taller;
// their holes hold the two classes that are never drawn.
const Grid twoGlyphs = {
    "R###R#.R",
    "R#w#R##R",
    "R###Ro#R",
    "R...R..R",
    "R...R..R",
    "R...R..R",
};

// Slot 0 holds the two-glyph font on a 12 by 6 screen, with current colour 7. Every test draws
// with it unless it replaces it.
class Fonts : public testing::Test {
 protected:
  void SetUp() override {
    blittest::freshScreen(12, 6);
    fontState.fonts[0] = createFontFromSurface(rgbaImage(twoGlyphs), "ab");
    setColor(7);
  }
  void TearDown() override { resetState(); }
};

// Rects are indexed by character code. The cast keeps codes above 127 at 128 to 255, and `.at`
// throws when the font has no entry that far.
Rect cellOf(const FontRef& font, char c) { return font->rects.at(static_cast<uint8_t>(c)); }

TEST_F(Fonts, PixelsAreClassedByAlphaThenRed) {
  // Opaque pixels split by red: 'R' and 'w' have full red and become class 2, while '#' and 'c'
  // have none and become class 1. Transparent pixels are class 0 whatever their red.
  FontRef font = createFontFromSurface(rgbaImage({"Rw#c.o"}), "");
  EXPECT_EQ(font->data, (std::vector<uint8_t>{2, 2, 1, 1, 0, 0}));
  EXPECT_EQ(font->w, 6);
  EXPECT_EQ(font->h, 1);
}

TEST_F(Fonts, CellsAreFoundBetweenSeparatorColumns) {
  struct Case {
    const char* name;
    Grid image;
    Rect a, b, c;
  };
  const Rect none{};
  // The top-left pixel's colour is the separator, opaque red in the first image and transparent in
  // the second. A cell is the run of columns between two separator columns: in `twoGlyphs`, 'a' is
  // x 1, width 3, and 'b' is x 5, width 2. The rects grow to the highest charset code plus one,
  // 'c' (99) giving 100 entries, and a character without a cell keeps an empty rect.
  const Case cases[] = {
      {"opaque red separators", twoGlyphs, {1, 0, 3, 3}, {5, 0, 2, 3}, none},
      {"transparent top-left pixel: transparent separators",
       {".#R.##.", ".R#.#R.", ".##.R#.", ".......", ".......", "......."},
       {1, 0, 2, 3}, {4, 0, 2, 3}, none},
      {"adjacent separators make no cell, trailing columns none",
       {"R#RR#R##", "R#RR#R##", "R.RR.R..", "RRRRRRRR"},
       {1, 0, 1, 1}, {4, 0, 1, 1}, none},
      {"each closing column sets its own cell's height",
       {"R#R#R#R#R", "R#R#R#R#R", "R#R#R###R", "R#R###R#R", "R#####R#R", "R#######R"},
       {1, 0, 1, 1}, {3, 0, 1, 0}, {5, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    FontRef font = createFontFromSurface(rgbaImage(c.image), "abc");
    EXPECT_EQ(font->rects.size(), 100u) << c.name;
    EXPECT_EQ(cellOf(font, 'a'), c.a) << c.name;
    EXPECT_EQ(cellOf(font, 'b'), c.b) << c.name;
    EXPECT_EQ(cellOf(font, 'c'), c.c) << c.name;
  }
}

TEST_F(Fonts, CellHeightIsTwoAboveTheLowestSeparatorRowOfTheClosingColumn) {
  struct Case {
    std::string closingColumn;  // rows 0 to 5 of the column after the cell
    int32_t height;
  };
  const Case cases[] = {
      {"RRRRRR", 3}, {"R####R", 3}, {"R##R##", 1}, {"RRR###", 0}, {"RR####", -1}, {"R#####", -2},
  };
  for (const Case& c : cases) {
    Grid image;
    for (char pixel : c.closingColumn) image.push_back(std::string("R#") + pixel);
    FontRef font = createFontFromSurface(rgbaImage(image), "a");
    EXPECT_EQ(cellOf(font, 'a'), (Rect{1, 0, 1, c.height})) << c.closingColumn;
  }
}

TEST_F(Fonts, CellWithoutHeightDrawsNothingButAdvances) {
  // The closing column is separators in rows 0 to 2 only, so 'a' has height 0. The glyph still
  // advances by (width+1)×scale: (2+1)×1 gives 3, and at scale 2 it gives 6.
  fontState.fonts[0] = createFontFromSurface(rgbaImage({"R##R", "R##R", "R##R", "R###", "R###"}), "a");
  EXPECT_EQ(glyph('a', 0, 0, 1), 3);
  EXPECT_EQ(glyph('a', 0, 0, 2), 6);
  EXPECT_EQ(blittest::screenGrid(), Grid(6, "............"));
}

TEST_F(Fonts, ShortCharsetFilesOneCellUnderCodeZeroThenFails) {
  const Grid threeCells = {"R#R#R#R", "R#R#R#R", "R#R#R#R", "RRRRRRR"};
  const Grid twoCells = {"R#R#R", "R#R#R", "R#R#R", "RRRRR"};
  // Two cells for the one-character charset "a": the surplus cell is filed under code 0. The rects
  // run to 'a' (97) plus one, which is 98.
  FontRef font = createFontFromSurface(rgbaImage(twoCells), "a");
  EXPECT_EQ(font->rects.size(), 98u);
  EXPECT_EQ(cellOf(font, 'a'), (Rect{1, 0, 1, 1}));
  EXPECT_EQ(font->rects[0], (Rect{3, 0, 1, 1}));

  FontRef empty = createFontFromSurface(rgbaImage({"R#R", "R#R", "R#R", "RRR"}), "");
  EXPECT_EQ(empty->rects, (std::vector<Rect>{{1, 0, 1, 1}}));

  // Two surplus cells for "a", or one surplus beyond the code-0 cell for an empty charset, is an
  // Index error.
  for (const auto& [image, charset] : {std::pair{threeCells, std::string("a")}, std::pair{twoCells, std::string()}}) {
    try {
      createFontFromSurface(rgbaImage(image), charset);
      ADD_FAILURE() << "no error for charset '" << charset << "'";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Index);
      EXPECT_STREQ(e.what(), "index out of bounds");
    }
  }
}

TEST_F(Fonts, ImagesThatAreNotFourBytesPerPixelAreRefused) {
  Surface threeChannels = rgbaImage(twoGlyphs);
  // The bytes are cut to three per pixel, so the shape is consistent and only the channel count is
  // wrong.
  threeChannels.data.resize(threeChannels.data.size() * 3 / 4);
  threeChannels.channels = 3;
  try {
    createFontFromSurface(threeChannels, "ab");
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::Index);
  }
  Surface negative = rgbaImage(twoGlyphs);
  negative.w = -8;
  EXPECT_THROW(createFontFromSurface(negative, "ab"), Error);

  // An image with no pixels finds no cells but still sizes the rects to 'b' (98) plus one, which
  // is 99, all empty.
  FontRef blank = createFontFromSurface(Surface{}, "ab");
  EXPECT_EQ(blank->rects, std::vector<Rect>(99));
}

TEST_F(Fonts, PrintDrawsInkInTheCurrentColourAtEveryScale) {
  struct Case {
    std::string text;
    int32_t x, y, scale;
    Grid expected;
    int32_t width;
  };
  const Grid blank(6, "............");
  // 'a' advances 4 and 'b' 3, so "ab" is 7 wide. Only ink (class 1) is drawn, so the 'w' in 'a''s
  // hole stays blank. At scale 2 each source pixel becomes 2 by 2. Zero and negative scales draw
  // nothing; the width is still advance×scale, so scale -1 gives -7 for "ab" and -4 for one 'a'.
  const Case cases[] = {
      {"ab", 1, 1, 1,
       {"............", ".777.7......", ".7.7.77.....", ".777..7.....", "............", "............"}, 7},
      {"a", 0, 0, 2,
       {"777777......", "777777......", "77..77......", "77..77......", "777777......", "777777......"}, 8},
      {"ab", 0, 0, 0, blank, 0},
      {"ab", 6, 0, -1, blank, -7},
      {"", 0, 0, 1, blank, 0},
  };
  for (const Case& c : cases) {
    blittest::fillScreen(0);
    print(c.text, c.x, c.y, c.scale);
    EXPECT_EQ(blittest::screenGrid(), c.expected) << c.text << " at scale " << c.scale;
    EXPECT_EQ(textWidth(c.text, c.scale), c.width) << c.text << " at scale " << c.scale;
  }
  EXPECT_EQ(glyph('a', 0, 0, -1), -4);
  EXPECT_EQ(glyph('b', 0, 0, 0), 0);
  EXPECT_EQ(blittest::screenGrid(), blank);
}

TEST_F(Fonts, TextColourIsStoredUnmapped) {
  // The current colour is written as it stands: the draw map's 5-to-9 and the transparency of 5
  // are both ignored for text.
  setColor(5);
  pal(5, 9);
  palt(5, true);
  print("a", 0, 0, 1);
  EXPECT_EQ(blittest::screenGrid(),
            (Grid{"555.........", "5.5.........", "555.........", "............", "............", "............"}));
}

TEST_F(Fonts, GlyphsAreCutAtTheClipArea) {
  struct Case {
    Rect area;
    Grid expected;
  };
  // The glyph sits at x 1 to 3. A clip from x 2 cuts its first column, and a clip from x 4 hides
  // it entirely. The advance of 4 is returned either way.
  const Case cases[] = {
      {{2, 0, 10, 6}, {"..77........", "...7........", "..77........", "............", "............", "............"}},
      {{0, 2, 12, 4}, {"............", "............", ".777........", "............", "............", "............"}},
      {{4, 0, 8, 6}, Grid(6, "............")},
  };
  for (const Case& c : cases) {
    blittest::fillScreen(0);
    clip(c.area.x, c.area.y, c.area.w, c.area.h);
    EXPECT_EQ(glyph('a', 1, 0, 1), 4);
    EXPECT_EQ(blittest::screenGrid(), c.expected) << c.area.x << "," << c.area.y;
  }
}

TEST_F(Fonts, HugeScalesDrawOnlyTheClipAreaAtTheRightSourcePixel) {
  // A scale of 2^28 makes the step 2^-28, added exactly: the screen shows
  // one source pixel, the one the skipped steps lead to.
  const int32_t big = 1 << 28;
  struct Case {
    int32_t x, y;
    const char* fill;
  };
  // Each source pixel covers `big` screen pixels, so drawing at x -big puts source column 1 at
  // screen 0.
  const Case cases[] = {
      {0, 0, "777777777777"},       // source (0, 0) of the cell: ink
      {-big, 0, "777777777777"},    // source (1, 0): ink
      {-big, -big, "............"}, // source (1, 1): the hole in the middle
  };
  for (const Case& c : cases) {
    blittest::fillScreen(0);
    EXPECT_EQ(glyph('a', c.x, c.y, big), 4 * big);
    EXPECT_EQ(blittest::screenGrid(), Grid(6, c.fill)) << c.x << "," << c.y;
  }
  EXPECT_THROW(glyph('a', 0, 0, INT32_MAX), Error);  // width times scale overflows
}

TEST_F(Fonts, PrintAppliesTheCameraOnceAndAlignsByWidth) {
  struct Case {
    const char* name;
    void (*draw)();
    Grid top;  // rows 0 to 2; the rest stays blank
  };
  // The camera is subtracted once: x 10 with camera 10 lands at 0. `printr` starts at x minus
  // width: 10-3 gives 7 for "b". `printc` subtracts half the width, rounded down: 10-1 gives 9 for
  // "b" (width 3), and 10-3 gives 7 for "ba" (width 7).
  const Case cases[] = {
      {"print with camera", [] { setCamera(10, 0); print("b", 10, 0, 1); },
       {"7...........", "77..........", ".7.........."}},
      {"printr", [] { printr("b", 10, 0, 1); }, {".......7....", ".......77...", "........7..."}},
      {"printc, odd width", [] { printc("b", 10, 0, 1); }, {".........7..", ".........77.", "..........7."}},
      {"printc, even width", [] { printc("ba", 10, 0, 1); }, {".......7..77", ".......77.7.", "........7.77"}},
  };
  for (const Case& c : cases) {
    blittest::fillScreen(0);
    // The first case leaves the camera at 10, so each case resets it before drawing.
    setCamera(0, 0);
    c.draw();
    Grid expected = c.top;
    expected.resize(6, "............");
    EXPECT_EQ(blittest::screenGrid(), expected) << c.name;
  }
}

TEST_F(Fonts, BuiltinCharsetExchangesCasesAndRepeatsTheColon) {
  // 95 cells one pixel wide; cell 92 has its ink in row 0, all others in row 1.
  Grid image(6, "R");
  for (int cell = 0; cell < 95; ++cell) {
    image[0] += cell == 92 ? "#R" : ".R";
    image[1] += cell == 92 ? ".R" : "#R";
    for (int row = 2; row < 6; ++row) image[row] += ".R";
  }
  fontState.fonts[0] = createFontFromSurface(rgbaImage(image), builtinCharset());
  EXPECT_EQ(builtinCharset().size(), 95u);
  EXPECT_EQ(fontState.fonts[0]->rects.size(), 127u);
  struct Case {
    char c;
    int cell;  // -1: no glyph
  };
  // The cell order puts lower case where the upper case codes would be ('a' at 33) and upper case
  // after the backquote ('A' at 65). ':' takes cell 92, its later place in the charset. '|' gets
  // no cell, but it lies within the 127 rects (up to '~', 126), so it keeps an empty entry.
  const Case cases[] = {
      {' ', 0}, {'0', 16}, {'@', 32}, {'a', 33}, {'z', 58}, {'[', 59}, {'`', 64},
      {'A', 65}, {'Z', 90}, {'{', 91}, {':', 92}, {'}', 93}, {'~', 94}, {'|', -1}, {'\n', -1},
  };
  for (const Case& c : cases) {
    Rect expected = c.cell < 0 ? Rect{} : Rect{2 * c.cell + 1, 0, 1, 3};
    EXPECT_EQ(cellOf(fontState.fonts[0], c.c), expected) << c.c;
  }

  // ':' advances 2 and draws its row-0 ink at x 0. '|' has an empty rect of width 0, so it
  // advances 1 and draws nothing. 'a' then draws at x 3. Codes 127 and above lie past the rects
  // and advance 0, which gives the total of 5 below.
  print(":|a\x7f\x80", 0, 0, 1);
  EXPECT_EQ(blittest::screenGrid(),
            (Grid{"7...........", "...7........", "............", "............", "............", "............"}));
  EXPECT_EQ(textWidth(":|a\x7f\x80\xff", 1), 5);
  EXPECT_EQ(glyphWidth('|', 3), 3);
  EXPECT_EQ(glyphWidth('\x7f', 3), 0);
  EXPECT_EQ(glyph('\x80', 0, 0, 1), 0);
}

TEST_F(Fonts, SlotsSelectAndEmptySlotsDrawNothing) {
  // Only slots 0 to 3 exist. Other numbers leave the current slot as it was.
  for (int32_t ignored : {4, -1, INT32_MAX}) {
    setFont(ignored);
    EXPECT_EQ(getFont(), 0);
  }
  // Slot 3 was never filled, so every draw does nothing and every width reads 0.
  setFont(3);
  EXPECT_EQ(getFont(), 3);
  print("ab", 0, 0, 1);
  printr("ab", 10, 0, 1);
  printc("ab", 10, 0, 1);
  EXPECT_EQ(glyph('a', 0, 0, 1), 0);
  EXPECT_EQ(glyphWidth('a', 1), 0);
  EXPECT_EQ(textWidth("ab", 1), 0);
  EXPECT_EQ(blittest::screenGrid(), Grid(6, "............"));
}

TEST_F(Fonts, IndexErrorInAGlyphIsReportedAndRaisedAgain) {
  auto broken = std::make_shared<Font>(*fontState.fonts[0]);
  // The cut leaves 9 bytes: the image's first row of 8 and one more pixel. The glyph's second row
  // reads past the end.
  broken->data.resize(9);  // the image's first row and one more pixel
  fontState.fonts[0] = broken;
  testing::internal::CaptureStdout();
  try {
    // The glyph writes one line to stdout with the character and position, and then throws the
    // same Index error again.
    glyph('a', 3, 4, 1);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::Index);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "index error glyph: a @ 3,4\r\n");
}

TEST_F(Fonts, LoadFontFillsTheCurrentSlotAndLogsOneLine) {
  std::string folder = blittest::freshFolder("fonts");
  // Fonts load from the asset path plus the file name.
  pathState.assetPath = folder + "/";
  Surface image = rgbaImage(twoGlyphs);
  blittest::writePng(folder + "/tiny.png", image.w, image.h, 4, image.data);

  // `loadFont` fills the current slot, so selecting 2 sends the result there, and the success line
  // goes to stderr.
  setFont(2);
  testing::internal::CaptureStderr();
  loadFont("tiny.png", "ab");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "font created from tiny.png\r\n");
  ASSERT_TRUE(fontState.fonts[2]);
  EXPECT_EQ(cellOf(fontState.fonts[2], 'b'), (Rect{5, 0, 2, 3}));
  EXPECT_EQ(fontState.fonts[2]->data, fontState.fonts[0]->data);

  FontRef before = fontState.fonts[2];
  testing::internal::CaptureStderr();
  try {
    // A file that cannot be loaded throws an IO error with the full path. It logs nothing and
    // leaves slot 2 holding the font it had.
    loadFont("missing.png", "ab");
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::IO);
    EXPECT_EQ(std::string(e.what()), "Unable to load surface: " + folder + "/missing.png");
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(fontState.fonts[2], before);
}

// Start-up's font: a damaged font.png is left out with one line naming it
// and the reason; a missing one without a word.
TEST_F(Fonts, TheDefaultFontIsLeftOutWithALineWhenDamagedAndSilentlyWhenMissing) {
  std::string folder = blittest::freshFolder("default_font");
  pathState.assetPath = folder + "/";
  const std::string path = folder + "/font.png";
  Surface image = rgbaImage(twoGlyphs);
  blittest::writePng(path, image.w, image.h, 4, image.data);
  std::string png;
  {
    std::ifstream in(path, std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::string badStream = png;
  badStream[41] ^= 1;  // the zlib header, the first bytes of the first IDAT chunk
  struct Case {
    const char* name;
    std::optional<std::string> content;  // none: no file
    std::string out;
    std::string err;
    bool loaded;
  };
  // Failures go to stdout with the path and the reason, while success goes to stderr, just as for
  // `loadFont`.
  const Case cases[] = {
      {"missing", std::nullopt, "", "", false},
      {"a palette file", "GIMP Palette\n1 2 3\n", "could not load font: " + path + ": not a PNG file\r\n", "", false},
      {"a damaged PNG", badStream, "could not load font: " + path + ": image data damaged: bad zlib header\r\n", "",
       false},
      {"a good PNG", png, "", "font created from font.png\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(path);
    if (c.content) std::ofstream(path, std::ios::binary) << *c.content;
    // Slot 1 is cleared and selected, so `loaded` shows whether `loadDefaultFont` filled the
    // current slot.
    fontState.fonts[1] = nullptr;
    setFont(1);
    testing_support::Logged lines = testing_support::logged(loadDefaultFont);
    EXPECT_EQ(lines.out, c.out);
    EXPECT_EQ(lines.err, c.err);
    EXPECT_EQ(fontState.fonts[1] != nullptr, c.loaded);
  }
}

}  // namespace
