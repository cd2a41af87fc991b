// Sprite sheets and the sprite operations, on in-memory sheets and small
// screens, asserting whole screens and sheets.
#include <climits>

#include <gtest/gtest.h>

#include "blit_test_support.hpp"
#include "lumo/lumo.hpp"
#include "platform/paths_state.hpp"

namespace {

using namespace lumo;
using blittest::Grid;

// Two cells: sprite 0 with no transparent pixel, sprite 1 with some.
const Grid sheetRows = {
    "123456781.......",
    "23456789.2......",
    "3456789a..3.....",
    "456789ab...4....",
    "56789abc....5...",
    "6789abcd.....6..",
    "789abcde......7.",
    "89abcdef.......8",
};

// Ten rows of twelve '.': the default 12 × 10 screen with nothing drawn.
const Grid blankScreen(10, "............");

class Sprites : public testing::Test {
 protected:
  // Every test starts with a 12 × 10 screen and the two-cell sheet in slot 0.
  void SetUp() override { useScreen(12, 10); }
  void TearDown() override { resetState(); }

  // This also reinstalls the sheet, so calling it again inside a loop undoes any earlier changes
  // to slot 0.
  static void useScreen(int32_t w, int32_t h) {
    blittest::freshScreen(w, h);
    spriteState.sheetSlots[0] = blittest::indexedSurface(sheetRows);
  }

  // Reads the currently selected slot, which is not always slot 0.
  static Grid sheetGrid() { return blittest::gridOf(spriteState.sheetSlots[spriteState.spritesheet]); }
};

// Passes only when the action throws an Error of kind Range with exactly this message. No throw,
// or another kind or message, adds a failure.
void expectRangeError(const std::function<void()>& action, const std::string& message) {
  try {
    action();
    ADD_FAILURE() << "no error, expected " << message;
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::Range);
    EXPECT_EQ(std::string(e.what()), message);
  }
}

TEST_F(Sprites, GetSprRectAddressesCellsSixteenToARow) {
  struct Case {
    int32_t n, w, h;
    Rect expected;
  };
  // Cell n sits at column n % 16 and row n / 16, 8 pixels each: 17 gives (8, 8) and 255 gives
  // (120, 120). Sizes are cells × 8 with no clamping, so 15 × 2 reaches x 136, and a zero or
  // negative size gives 0 or -8.
  const Case cases[] = {
      {0, 1, 1, {0, 0, 8, 8}},      {17, 1, 1, {8, 8, 8, 8}},  {255, 1, 1, {120, 120, 8, 8}},
      {15, 2, 1, {120, 0, 16, 8}},  {0, 2, 3, {0, 0, 16, 24}}, {16, 0, -1, {0, 8, 0, -8}},
  };
  for (const Case& c : cases) EXPECT_EQ(getSprRect(c.n, c.w, c.h), c.expected) << c.n;
  expectRangeError([] { getSprRect(256, 1, 1); }, "value out of range: 256");
  expectRangeError([] { getSprRect(-1, 1, 1); }, "value out of range: -1");
  // 2^28 cells × 8 pixels is 2^31, which does not fit in an int32_t.
  EXPECT_THROW(getSprRect(0, 1 << 28, 1), Error);  // the size in pixels overflows
}

TEST_F(Sprites, EveryUnscaledOperationDrawsTheBlockAtTheCameraOffset) {
  // Camera (10, 10) with a draw at (12, 11) puts the block's top-left at screen (2, 1). Sprite 0
  // has no transparent pixel, so every operation must show the same 8 × 8 block whether or not it
  // applies transparency.
  const Grid expected = {
      "............",
      "..12345678..",
      "..23456789..",
      "..3456789a..",
      "..456789ab..",
      "..56789abc..",
      "..6789abcd..",
      "..789abcde..",
      "..89abcdef..",
      "............",
  };
  struct Case {
    const char* name;
    void (*draw)(int32_t x, int32_t y);
  };
  const Case cases[] = {
      {"spr", [](int32_t x, int32_t y) { spr(0, x, y, 1, 1, false, false); }},
      {"sprBlit", [](int32_t x, int32_t y) { sprBlit(0, x, y, 1, 1); }},
      {"sprBlitFast", [](int32_t x, int32_t y) { sprBlitFast(0, x, y, 1, 1); }},
      {"sprBlitFastRaw", [](int32_t x, int32_t y) { sprBlitFastRaw(0, x, y, 1, 1); }},
      {"sprBlitStretch", [](int32_t x, int32_t y) { sprBlitStretch(0, x, y, 1, 1); }},
      {"sprs", [](int32_t x, int32_t y) { sprs(0, x, y, 1, 1, 1, 1, false, false); }},
      {"sprss", [](int32_t x, int32_t y) { sprss(0, x, y, 1, 1, 8, 8, false, false); }},
      {"sspr", [](int32_t x, int32_t y) { sspr(0, 0, 8, 8, x, y, -1, -1, false, false); }},
  };
  for (const Case& c : cases) {
    useScreen(12, 10);
    setCamera(10, 10);
    c.draw(12, 11);
    EXPECT_EQ(blittest::screenGrid(), expected) << c.name;
  }
}

TEST_F(Sprites, SprIsCutAtTheScreenAndTheSheetEdges) {
  struct Case {
    const char* name;
    int32_t n, x, y, w, h;
    Grid expected;
  };
  // At x = -3 the first three columns are cut off. Cell 2 would start at x 16 of the 16-wide
  // sheet, so only sprite 1 draws and its transparent pixels stay blank. A height of 2 cells asks
  // for rows 8..15, which the 8-row sheet does not have.
  const Case cases[] = {
      {"left of the screen", 0, -3, 0, 1, 1,
       {"45678.......", "56789.......", "6789a.......", "789ab.......", "89abc.......",
        "9abcd.......", "abcde.......", "bcdef.......", "............", "............"}},
      {"right half beyond the sheet", 1, 0, 2, 2, 1,
       {"............", "............", "1...........", ".2..........", "..3.........",
        "...4........", "....5.......", ".....6......", "......7.....", ".......8...."}},
      {"below the sheet", 0, 3, 0, 1, 2,
       {"...12345678.", "...23456789.", "...3456789a.", "...456789ab.", "...56789abc.",
        "...6789abcd.", "...789abcde.", "...89abcdef.", "............", "............"}},
      {"cell 2 lies outside a two-cell sheet", 2, 0, 0, 1, 1, blankScreen},
  };
  for (const Case& c : cases) {
    useScreen(12, 10);
    spr(c.n, c.x, c.y, c.w, c.h, false, false);
    EXPECT_EQ(blittest::screenGrid(), c.expected) << c.name;
  }
}

TEST_F(Sprites, SprFlipsMirrorTheCell) {
  struct Case {
    bool hflip, vflip;
    Grid cell;
  };
  // hflip reverses each row and vflip reverses the order of the rows; both together do both.
  const Case cases[] = {
      {true, false, {"87654321", "98765432", "a9876543", "ba987654", "cba98765", "dcba9876", "edcba987", "fedcba98"}},
      {false, true, {"89abcdef", "789abcde", "6789abcd", "56789abc", "456789ab", "3456789a", "23456789", "12345678"}},
      {true, true, {"fedcba98", "edcba987", "dcba9876", "cba98765", "ba987654", "a9876543", "98765432", "87654321"}},
  };
  for (const Case& c : cases) {
    useScreen(8, 8);
    spr(0, 0, 0, 1, 1, c.hflip, c.vflip);
    EXPECT_EQ(blittest::screenGrid(), c.cell) << c.hflip << c.vflip;
    // The scaled path mirrors the same way.
    useScreen(8, 8);
    sprs(0, 0, 0, 1, 1, 1, 1, c.hflip, c.vflip);
    EXPECT_EQ(blittest::screenGrid(), c.cell) << "scaled " << c.hflip << c.vflip;
  }
}

TEST_F(Sprites, DoubledSpritesCoverTwoByTwoBlocks) {
  // Each source pixel becomes a 2 × 2 block.
  const Grid doubled = {
      "1122334455667788", "1122334455667788", "2233445566778899", "2233445566778899",
      "33445566778899aa", "33445566778899aa", "445566778899aabb", "445566778899aabb",
      "5566778899aabbcc", "5566778899aabbcc", "66778899aabbccdd", "66778899aabbccdd",
      "778899aabbccddee", "778899aabbccddee", "8899aabbccddeeff", "8899aabbccddeeff",
  };
  Grid mirrored;
  // Each row reversed: the horizontal flip of the doubled picture.
  for (const std::string& row : doubled) mirrored.emplace_back(row.rbegin(), row.rend());
  struct Case {
    const char* name;
    void (*draw)();
    const Grid& expected;
  };
  const Case cases[] = {
      {"sspr 16 x 16", [] { sspr(0, 0, 8, 8, 0, 0, 16, 16, false, false); }, doubled},
      {"sprs 2 x 2 cells", [] { sprs(0, 0, 0, 1, 1, 2, 2, false, false); }, doubled},
      {"sprs mirrored", [] { sprs(0, 0, 0, 1, 1, 2, 2, true, false); }, mirrored},
  };
  for (const Case& c : cases) {
    useScreen(16, 16);
    c.draw();
    EXPECT_EQ(blittest::screenGrid(), c.expected) << c.name;
  }
}

TEST_F(Sprites, StretchedSsprSamplesByAccumulatedSteps) {
  struct Case {
    int32_t sw, dw, dx;
    Point camera;
    std::string row;  // '#': not drawn
  };
  // The source step is sw / dw per destination pixel, accumulated. For 10 → 3 it is 10/3, so the
  // samples are at 0, 3.33 and 6.67, giving bytes 0, 3 and 6. With dx 5 and camera x 5 the row
  // starts at column 0, while without the camera it starts at column 5.
  const Case cases[] = {
      {3, 9, 0, {0, 0}, "...111122###############"},  // 1/3 added six times falls short of 2
      {16, 24, 0, {0, 0}, "..12233456678899abbcddef"},
      {10, 3, 0, {0, 0}, ".36#####################"},
      {3, 9, 5, {5, 0}, "...111122###############"},
      {3, 9, 5, {0, 0}, "#####...111122##########"},
  };
  for (const Case& c : cases) {
    blittest::freshScreen(24, 1);
    spriteState.sheetSlots[0] = blittest::indexedSurface({"0123456789abcdef"});
    // Byte 0 is made opaque so that the first source pixel is drawn, as '.'.
    palt(0, false);
    // Untouched pixels hold 16, shown as '#', a byte the sheet never contains.
    blittest::fillScreen(16);
    setCamera(c.camera.x, c.camera.y);
    sspr(0, 0, c.sw, 1, c.dx, 0, c.dw, 1, false, false);
    EXPECT_EQ(blittest::screenGrid(), Grid{c.row}) << c.sw << " to " << c.dw;
  }
}

TEST_F(Sprites, RawSpriteCopyIgnoresTransparencyAndColourMap) {
  pal(1, 9);
  pal(3, 4);
  struct Case {
    void (*draw)();
    Grid expected;
  };
  // spr maps 1 → 9 and 3 → 4 and skips 0, leaving the 5s. The raw copy writes sprite 1's bytes as
  // stored, including its 0s.
  const Case cases[] = {
      {[] { spr(1, 0, 0, 1, 1, false, false); },
       {"9555", "5255", "5545", "5554"}},
      {[] { sprBlitFastRaw(1, 0, 0, 1, 1); },
       {"1...", ".2..", "..3.", "...4"}},
  };
  for (const Case& c : cases) {
    useScreen(4, 4);
    pal(1, 9);
    pal(3, 4);
    blittest::fillScreen(5);
    c.draw();
    EXPECT_EQ(blittest::screenGrid(), c.expected);
  }
}

TEST_F(Sprites, ScaledSpritesWithoutDestinationAreaDrawNothing) {
  // A destination width or height of zero or below yields no pixels and no error.
  sprss(0, 0, 0, 1, 1, 0, 8, false, false);
  sprss(0, 0, 0, 1, 1, 8, -1, false, false);
  sprs(0, 0, 0, 1, 1, -1, 1, true, true);
  sspr(0, 0, 8, 8, 0, 0, 0, 8, false, false);
  EXPECT_EQ(blittest::screenGrid(), blankScreen);
}

TEST_F(Sprites, SsetWritesMappedColourAndSgetReadsIt) {
  setColor(6);
  pal(6, 2);
  // -1 means the current colour 6, which the map turns into 2. The explicit 12 is unmapped and is
  // stored as 12.
  sset(3, 4, -1);
  sset(15, 7, 12);
  Grid expected = sheetRows;
  expected[4][3] = '2';
  expected[7][15] = 'c';
  EXPECT_EQ(sheetGrid(), expected);
  EXPECT_EQ(sget(3, 4), 2);
  EXPECT_EQ(sget(15, 7), 12);
  // The sheet is read in place: the next draw shows the new pixel.
  pal();
  spr(0, 0, 0, 1, 1, false, false);
  // pal() clears the map, so the stored 2 shows as 2. Row 4 of sprite 0 was "56789abc", and column
  // 3 now holds the new pixel.
  EXPECT_EQ(blittest::screenGrid()[4], "56729abc....");
}

TEST_F(Sprites, SheetPixelsOutsideTheSheet) {
  const Point outside[] = {{-1, 0}, {0, -1}, {16, 0}, {0, 8}, {INT32_MIN, INT32_MAX}};
  for (Point p : outside) {
    EXPECT_EQ(sget(p.x, p.y), 0);
    // Reading outside the sheet gives 0, while writing is a Range error naming the point; the
    // INT32_MIN / INT32_MAX point checks the extremes too.
    expectRangeError([p] { sset(p.x, p.y, 3); },
                     "sset (" + std::to_string(p.x) + "," + std::to_string(p.y) + ") out of bounds");
  }
  // The colour is checked before the position.
  expectRangeError([] { sset(-1, 0, 16); }, "value out of range: 16");
  // -2 is refused, while -1 stands for the current colour.
  expectRangeError([] { sset(0, 0, -2); }, "value out of range: -2");
  EXPECT_EQ(sheetGrid(), sheetRows);

  // With the sheet 16 wide, index 5 is pixel (5, 0). A stored byte above the colour range makes
  // sget throw with that byte as the value.
  spriteState.sheetSlots[0].data[5] = 200;
  expectRangeError([] { sget(5, 0); }, "value out of range: 200");
}

TEST_F(Sprites, EmptySlotDrawsNothingAndHasNoPixels) {
  // Slot 4 was never filled, so it has no pixels: drawing shows nothing, sget gives 0 and sset is
  // out of bounds.
  setSpritesheet(4);
  spr(0, 0, 0, 1, 1, false, false);
  sspr(0, 0, 8, 8, 0, 0, 16, 16, false, false);
  EXPECT_EQ(blittest::screenGrid(), blankScreen);
  EXPECT_EQ(sget(0, 0), 0);
  expectRangeError([] { sset(0, 0, 1); }, "sset (0,0) out of bounds");
}

TEST_F(Sprites, ShortSheetDataIsTheIndexError) {
  // The sheet still claims 16 × 8 but holds 10 bytes. (8, 0) is index 8 and reads '1', whereas
  // (15, 7) is index 127 and a two-cell spr reads past byte 10, so both raise Index errors.
  spriteState.sheetSlots[0].data.resize(10);
  EXPECT_EQ(sget(8, 0), 1);
  for (auto action : {+[] { sget(15, 7); }, +[] { sset(15, 7, 1); }, +[] { spr(0, 0, 0, 2, 1, false, false); }}) {
    try {
      action();
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Index);
    }
  }
}

TEST_F(Sprites, OutOfRangeNumbersAndSlotsChangeNothing) {
  // Each range error is raised before anything is drawn or selected: the slot stays 0 and the
  // screen blank.
  expectRangeError([] { spr(256, 0, 0, 1, 1, false, false); }, "value out of range: 256");
  expectRangeError([] { sprs(-1, 0, 0, 1, 1, 1, 1, false, false); }, "value out of range: -1");
  expectRangeError([] { sprBlitFastRaw(300, 0, 0, 1, 1); }, "value out of range: 300");
  expectRangeError([] { setSpritesheet(16); }, "value out of range: 16");
  expectRangeError([] { setSpritesheet(-1); }, "value out of range: -1");
  EXPECT_EQ(spriteState.spritesheet, 0);
  EXPECT_EQ(blittest::screenGrid(), blankScreen);
}

TEST_F(Sprites, SlotsAreIndependent) {
  spriteState.sheetSlots[15] = blittest::indexedSurface(Grid(8, "77777777"));
  setSpritesheet(15);
  spr(0, 0, 0, 1, 1, false, false);
  setSpritesheet(0);
  // Sprite 0 has no transparent pixels, so where it overlaps the 7s from slot 15 it replaces them.
  spr(0, 4, 2, 1, 1, false, false);
  EXPECT_EQ(blittest::screenGrid(),
            (Grid{"77777777....", "77777777....", "777712345678", "777723456789", "77773456789a",
                  "7777456789ab", "777756789abc", "77776789abcd", "....789abcde", "....89abcdef"}));
}

TEST_F(Sprites, LoadSpriteSheetConvertsIntoTheDesignatedSlot) {
  std::string folder = blittest::freshFolder("sprites");
  pathState.assetPath = folder + "/";
  loadPaletteCGA();
  // Black, cyan, magenta; white, a colour not in the palette, transparent white.
  blittest::writePng(folder + "/sheet.png", 3, 2, 4,
                     {0, 0, 0, 255, 85, 255, 255, 255, 255, 85, 255, 255,
                      255, 255, 255, 255, 1, 2, 3, 255, 255, 255, 255, 0});
  blittest::writePng(folder + "/grey.png", 2, 1, 1, {0, 255});

  setSpritesheet(5);
  // The image goes into slot 5 because slot 5 is selected, with one index byte per pixel. The
  // colour not in the palette becomes 0, and white with alpha 0 still becomes 3 like opaque white.
  loadSpriteSheet("sheet.png");
  EXPECT_EQ(spriteState.sheetSlots[5].w, 3);
  EXPECT_EQ(spriteState.sheetSlots[5].h, 2);
  EXPECT_EQ(spriteState.sheetSlots[5].channels, 1);
  EXPECT_EQ(sheetGrid(), (Grid{".12", "3.3"}));
  EXPECT_EQ(spriteState.sheetSlots[0].w, 16);  // other slots untouched

  // Failed loads leave the slot as it was.
  try {
    loadSpriteSheet("missing.png");
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::IO);
    EXPECT_EQ(std::string(e.what()), "Unable to load surface: " + folder + "/missing.png");
  }
  try {
    // This file has a single channel per pixel and is refused before the slot changes.
    loadSpriteSheet("grey.png");
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Converting non RGBA surface to indexed");
  }
  // Both failed loads left slot 5 holding the first sheet.
  EXPECT_EQ(sheetGrid(), (Grid{".12", "3.3"}));
}

}  // namespace
