// lumo-import sheet: PNGs of every colour type and bit depth, written with
// libpng, imported and loaded back with loadSpriteSheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lumo/lumo.hpp"
#include "lumo/reset_state.hpp"
#include "lumo/sprite_state.hpp"
#include "lumo_import/sheet_import.hpp"
#include "unit/support/png_bytes.hpp"
#include "unit/support/temp_folder.hpp"
#include "unit/tools/import_test_support.hpp"

namespace {

using namespace lumo_import::testing_support;
using lumo::testing_support::TempFolder;
using Indices = std::vector<uint8_t>;

// Entries 0-7 of the palette the sheets are matched with; 8-15 stay pico8's.
const std::string greysAndColours =
    "GIMP Palette\nName: test\n"
    "0 0 0 black\n255 255 255 white\n85 85 85 dark\n170 170 170 light\n"
    "255 0 77 red\n41 173 255 blue\n0 231 86 green\n17 34 51 navy\n";

// These match entries 0 to 3 of greysAndColours exactly. Navy, entry 7, has no constant here.
const Pixel black{0, 0, 0}, white{255, 255, 255}, dark{85, 85, 85}, light{170, 170, 170};
// Entries 4 to 6.
const Pixel red{255, 0, 77}, blue{41, 173, 255}, green{0, 231, 86};
// Fully transparent white takes entry 0; half-transparent red stays red.
const Pixel clearWhite{255, 255, 255, 0}, halfRed{255, 0, 77, 128};

// Each test starts from reset framework state, with the asset path set to its own temporary folder
// and test.gpl written there.
class SheetImport : public testing::Test {
 protected:
  void SetUp() override {
    lumo::resetState();
    lumo::setAssetPath(folder.path());
    // write returns the file's full path, which the tests pass after --palette.
    palette = folder.write("test.gpl", greysAndColours);
  }
  void TearDown() override { lumo::resetState(); }

  // The sheet as loadSpriteSheet reads it under the same palette.
  Indices loaded(const std::string& name) {
    // Both palettes are reloaded on each call because SetUp's resetState leaves the framework with
    // no palette loaded.
    testing::internal::CaptureStdout();  // the palette loader's lines
    // The GPL file is loaded after pico8, so its 8 lines replace entries 0 to 7 and entries 8 to
    // 15 keep pico8's colours.
    lumo::loadPalettePico8();
    lumo::loadPaletteFromGPL("test.gpl");
    testing::internal::GetCapturedStdout();
    // The name is resolved against the asset path set in SetUp. Slot 0 then holds one palette
    // index per pixel.
    lumo::loadSpriteSheet(name);
    return lumo::spriteState.sheetSlots[0].data;
  }

  TempFolder folder{"lumo_import_sheets"};
  std::string palette;
};

// Every colour type and bit depth: the indices the artist meant.
TEST_F(SheetImport, EveryPngColourTypeGivesTheIndicesMeant) {
  struct Case {
    std::string name;
    int colorType, depth;
    bool interlaced;
    // Eight pixels 4 wide make a 4 x 2 image.
    std::vector<Pixel> pixels;  // 4 wide
    Indices expected;
  };
  const std::vector<Pixel> colours = {black, white, red, blue, green, dark, light, black};
  const Indices colourIndices = {0, 1, 4, 5, 6, 2, 3, 0};
  const std::vector<Pixel> clear = {black, clearWhite, red, halfRed, blue, green, white, clearWhite};
  // clearWhite has alpha 0 and becomes entry 0. halfRed's alpha of 128 is not zero, so it still
  // matches red, entry 4.
  const Indices clearIndices = {0, 0, 4, 4, 5, 6, 1, 0};
  // Only four distinct values, so this fits the four entries of a 2-bit palette. A 2-bit grey
  // sample scales to 8 bits in steps of 255 / 3 = 85, giving 0, 85, 170 and 255: exactly black,
  // dark, light and white.
  const std::vector<Pixel> greys = {black, white, dark, light, light, dark, white, black};
  const Indices greyIndices = {0, 1, 2, 3, 3, 2, 1, 0};
  // An alpha of 3 is not transparent, so that pixel stays white (index 1). Only alpha 0 takes
  // entry 0.
  const std::vector<Pixel> greysClear = {black, white, dark, clearWhite, light, {255, 255, 255, 3}, white, black};
  const Indices greysClearIndices = {0, 1, 2, 0, 3, 1, 1, 0};
  // Only black and white appear, so this fits 1-bit palette and grey images.
  const std::vector<Pixel> twoGreys = {black, white, white, black, white, black, black, white};
  const Indices twoGreyIndices = {0, 1, 1, 0, 1, 0, 0, 1};
  const std::vector<Case> cases = {
      {"palette 1-bit", PNG_COLOR_TYPE_PALETTE, 1, false, twoGreys, twoGreyIndices},
      {"palette 2-bit", PNG_COLOR_TYPE_PALETTE, 2, false, greys, greyIndices},
      {"palette 4-bit", PNG_COLOR_TYPE_PALETTE, 4, false, colours, colourIndices},
      {"palette 8-bit", PNG_COLOR_TYPE_PALETTE, 8, false, colours, colourIndices},
      {"palette 8-bit with tRNS", PNG_COLOR_TYPE_PALETTE, 8, false, clear, clearIndices},
      {"grey 1-bit", PNG_COLOR_TYPE_GRAY, 1, false, twoGreys, twoGreyIndices},
      {"grey 2-bit", PNG_COLOR_TYPE_GRAY, 2, false, greys, greyIndices},
      {"grey 4-bit", PNG_COLOR_TYPE_GRAY, 4, false, greys, greyIndices},
      {"grey 8-bit", PNG_COLOR_TYPE_GRAY, 8, false, greys, greyIndices},
      {"grey 16-bit", PNG_COLOR_TYPE_GRAY, 16, false, greys, greyIndices},
      {"grey and alpha 8-bit", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, greysClear, greysClearIndices},
      {"grey and alpha 16-bit", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, greysClear, greysClearIndices},
      {"RGB 8-bit", PNG_COLOR_TYPE_RGB, 8, false, colours, colourIndices},
      {"RGB 8-bit interlaced", PNG_COLOR_TYPE_RGB, 8, true, colours, colourIndices},
      {"RGB 16-bit", PNG_COLOR_TYPE_RGB, 16, false, colours, colourIndices},
      {"RGBA 8-bit", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, clear, clearIndices},
      {"RGBA 16-bit", PNG_COLOR_TYPE_RGB_ALPHA, 16, true, clear, clearIndices},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case overwrites in.png and out.png.
    writePngFile(folder / "in.png", 4, c.pixels, c.colorType, c.depth, c.interlaced);
    ImportRun run = runImporter({"sheet", folder / "in.png", folder / "out.png", "--palette", palette});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(loaded("out.png"), c.expected);
  }
}

// Every pixel written is exactly an entry's colour; fully transparent ones
// are entry 0's and stay transparent, all others become opaque.
TEST_F(SheetImport, WritesExactlyThePalettesColours) {
  // A 2 x 1 RGBA image at 16 bits per sample.
  writePngFile(folder / "in.png", 2, {clearWhite, halfRed}, PNG_COLOR_TYPE_RGB_ALPHA, 16);
  ASSERT_EQ(runImporter({"sheet", folder / "in.png", folder / "out.png", "--palette", "pico8"}).status, 0);
  lumo::Surface written;
  lumo::loadSurface(folder / "out.png", [&](const lumo::Surface& s) { written = s; });
  EXPECT_EQ(written.channels, 4);
  // Four bytes per pixel. The transparent pixel is written as entry 0's black with alpha 0, and
  // the half-transparent red is written with alpha 255.
  EXPECT_EQ(written.data, (std::vector<uint8_t>{0, 0, 0, 0, 255, 0, 77, 255}));
}

// The built-in sets by name: CGA's white is entry 3; black is in entries 0
// and 4-15, and the lowest is meant.
TEST_F(SheetImport, TheBuiltInSetsByName) {
  // These are entries 0 to 3 of the built-in CGA set. Black matches entries 0 and 4 to 15, and the
  // lowest of these, 0, is chosen.
  writePngFile(folder / "in.png", 4, {black, {85, 255, 255}, {255, 85, 255}, white}, PNG_COLOR_TYPE_RGB, 8);
  ImportRun run = runImporter({"sheet", folder / "in.png", folder / "out.png", "--palette", "cga"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Only the framework's CGA palette is loaded here, so the expected indices refer to that set.
  lumo::loadPaletteCGA();
  lumo::loadSpriteSheet("out.png");
  EXPECT_EQ(lumo::spriteState.sheetSlots[0].data, (Indices{0, 1, 2, 3}));
}

// Colours no entry has: listed most frequent first (then by colour), status
// 1 and no file; --nearest maps each to its nearest entry by CIE76 delta E
// and says which.
TEST_F(SheetImport, UnmatchedColoursAreListedOrMappedToTheNearest) {
  // None of these three colours is in the palette. nearRed appears 3 times, nearBlack twice and
  // pale once; red and white match exactly.
  const Pixel nearRed{250, 0, 70}, nearBlack{10, 10, 10}, pale{200, 200, 200};
  std::vector<Pixel> pixels = {red, nearRed, nearBlack, nearRed, pale, nearBlack, nearRed, white};
  writePngFile(folder / "in.png", 4, pixels, PNG_COLOR_TYPE_RGB, 8);
  const std::string in = folder / "in.png";
  ImportRun refused = runImporter({"sheet", in, folder / "out.png", "--palette", palette});
  EXPECT_EQ(refused.status, 1);
  // Hex is lower case: 250 is fa and 70 is 46. Ties in count would fall back to ordering by
  // colour. A count of 1 is written as "pixel".
  EXPECT_EQ(refused.err, in + ": colours that match no palette entry:\n"
                              "  #fa0046: 3 pixels\n"
                              "  #0a0a0a: 2 pixels\n"
                              "  #c8c8c8: 1 pixel\n"
                              "lumo-import: " + in + ": 3 colours matching no palette entry; nothing written "
                              "(--nearest maps them)\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "out.png"));

  ImportRun mapped = runImporter({"sheet", in, folder / "out.png", "--palette", palette, "--nearest"});
  ASSERT_EQ(mapped.status, 0) << mapped.err;
  // The mapping report goes to standard output, not standard error. pale (200, 200, 200) is
  // nearest light, entry 3.
  EXPECT_NE(mapped.out.find(in + ": colours mapped to the perceptually nearest entry (CIE76 delta E):\n"
                                 "  #fa0046: 3 pixels -> entry 4 #ff004d\n"
                                 "  #0a0a0a: 2 pixels -> entry 0 #000000\n"
                                 "  #c8c8c8: 1 pixel -> entry 3 #aaaaaa\n"),
            std::string::npos)
      << mapped.out;
  // Red and nearRed give 4, nearBlack gives 0, pale gives 3 and white gives 1.
  EXPECT_EQ(loaded("out.png"), (Indices{4, 4, 0, 4, 3, 0, 4, 1}));
}

// The nearest entry is the perceptual one, not the nearest in plain RGB:
// (0, 0, 255) is nearer navy (17, 34, 51) than blue (41, 173, 255) in RGB,
// but looks nearer the blue.
TEST_F(SheetImport, NearestIsPerceptual) {
  // Entries from 3 onward copy entry 0, so several entries tie as nearest to a near-white colour.
  lumo_import::Palette entries{};
  entries[0] = {255, 255, 255};
  entries[1] = {17, 34, 51};
  entries[2] = {41, 173, 255};
  for (size_t i = 3; i < entries.size(); ++i) entries[i] = entries[0];
  // Colours are packed as 0xRRGGBB: 0x0000FF is (0, 0, 255).
  EXPECT_EQ(lumo_import::nearestEntry(0x0000FF, entries), 2);
  EXPECT_EQ(lumo_import::nearestEntry(0x112233, entries), 1);  // its own colour
  // 0xF0F0F0 is equally near entry 0 and every entry from 3 onward, and the lowest index wins.
  EXPECT_EQ(lumo_import::nearestEntry(0xF0F0F0, entries), 0);  // the lowest of equals
}

TEST_F(SheetImport, BadInputsNameTheFileAndWriteNothing) {
  using lumo::testing_support::pngChunk;
  using lumo::testing_support::pngStart;
  using lumo::testing_support::zlibCompress;
  writePngFile(folder / "whole.png", 4, {black, white, red, blue}, PNG_COLOR_TYPE_RGB, 8);
  const std::string whole = folder.read("whole.png");
  struct Case {
    std::string name, content, reason;
  };
  // huge.png's header declares 5000 x 5000 = 25,000,000 pixels of 8-bit colour type 6 (RGBA), with
  // an empty IDAT. The size limit is checked from the header alone, before any pixel data is read.
  const std::vector<Case> cases = {
      {"cut.png", whole.substr(0, whole.size() - 20), "damaged PNG: file cut short"},
      {"map.png", "{\"width\": 1}", "not a PNG file"},
      {"huge.png",
       pngStart(5000, 5000, 8, 6) + pngChunk("IDAT", zlibCompress("")) + pngChunk("IEND", ""),
       "5000 x 5000 pixels, more than the 16000000 a sheet may hold"},
      {"empty.png", "", "empty file"},
  };
  // A failing import must leave this earlier output byte for byte.
  const std::string out = folder.write("kept.png", "earlier");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string in = folder.write(c.name, c.content);
    // No --palette is given, so each failure comes from the input file itself.
    ImportRun run = runImporter({"sheet", in, out});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "lumo-import: " + in + ": " + c.reason + "\n");
    EXPECT_EQ(folder.read("kept.png"), "earlier");
  }
  // A palette file with no colour line is no palette.
  const std::string notPalette = folder.write("notes.gpl", "just words\n");
  ImportRun run = runImporter({"sheet", folder / "whole.png", out, "--palette", notPalette});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "lumo-import: " + notPalette + ": no colour line read: not a GIMP palette\n");
  // The unreadable line is reported on standard output, while the error goes to standard error.
  EXPECT_EQ(run.out, "not matched: just words\n");
  // A palette that cannot be opened gets a different wording, with the path after the reason.
  EXPECT_EQ(runImporter({"sheet", folder / "whole.png", out, "--palette", folder / "none.gpl"}).err,
            "lumo-import: cannot open: " + (folder / "none.gpl") + "\n");
  EXPECT_EQ(folder.read("kept.png"), "earlier");
}

// The command line: usage errors are status 2 with the usage.
TEST_F(SheetImport, AWrongCommandLineShowsTheUsage) {
  // These are: no arguments, an unknown command, a missing output, --layer given to sheet, --layer
  // with no value, and a map whose input and output are the same file.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {}, {"convert", "a", "b"}, {"sheet", "a.png"}, {"sheet", "a.png", "b.png", "--layer", "x"},
           {"map", "a.json", "b.json", "--layer"}, {"map", "a.json", "a.json"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    ImportRun run = runImporter(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.starts_with("lumo-import: ")) << run.err;
    EXPECT_TRUE(run.err.ends_with(lumo_import::usage)) << run.err;
  }
}

}  // namespace
