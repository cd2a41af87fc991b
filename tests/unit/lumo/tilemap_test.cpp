// The tile map's cells, drawing it in 8-pixel tiles, and the sprite flags.
#include <gtest/gtest.h>

#include "blit_test_support.hpp"
#include "lumo/lumo.hpp"
#include "lumo/tilemap_state.hpp"
#include "unit/support/expect_error.hpp"
#include "unit/support/temp_folder.hpp"

namespace {

using namespace lumo;
using blittest::Grid;
using lumo::testing_support::expectError;
using lumo::testing_support::TempFolder;

// The screen's fill colour, apart from the sprite colours 0 to 6 and 15, so every drawn pixel
// stands out.
constexpr uint8_t background = 9;

// Sprite n of the sheet: one colour, a marker of colour 15 at its top-left
// pixel and a transparent bottom-right pixel, so placement and cutting show.
void paintSprite(Surface& sheet, int32_t n, uint8_t colour) {
  // With a 1x1 size this is sprite n's 8x8 cell in the sheet; pixel (x, y) of the sheet is byte y
  // * sheet.w + x.
  Rect r = getSprRect(n, 1, 1);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x) sheet.data[static_cast<size_t>(r.y + y) * sheet.w + r.x + x] = colour;
  sheet.data[static_cast<size_t>(r.y) * sheet.w + r.x] = 15;
  sheet.data[static_cast<size_t>(r.y + 7) * sheet.w + r.x + 7] = 0;
}

class Tilemaps : public testing::Test {
 protected:
  void SetUp() override {
    resetState();
    freshScreen();
    // A single-channel 128 x 128 sheet: sprites 0 to 4 get colours 1 to 5 and sprite 255 colour 6.
    Surface sheet = newSurface(128, 128);
    sheet.channels = 1;
    for (int32_t n : {0, 1, 2, 3, 4}) paintSprite(sheet, n, static_cast<uint8_t>(n + 1));
    paintSprite(sheet, 255, 6);
    spriteState.sheetSlots[0] = sheet;
  }
  void TearDown() override { resetState(); }

  // A blank screen; the sheet and the map stay.
  static void freshScreen() {
    // Saved before blittest::freshScreen and put back after it, so only the screen starts over.
    Surface sheet = spriteState.sheetSlots[0];
    Tilemap map = tilemapState.tilemap;
    blittest::freshScreen(128, 128);
    spriteState.sheetSlots[0] = sheet;
    replaceMap(map);
    blittest::fillScreen(background);
  }

  // The 16 x 8 map of the examples: tile (i + 2j + 1) mod 5, so every fifth
  // cell is empty, and tile 255 in the bottom-right cell.
  static void exampleMap() {
    newMap(16, 8);
    for (int32_t j = 0; j < 8; ++j)
      for (int32_t i = 0; i < 16; ++i) mset(i, j, static_cast<uint8_t>((i + 2 * j + 1) % 5));
    mset(15, 7, 255);
  }

  struct Placement {
    int32_t tile, x, y;  // world position
  };

  // The screen that drawing exactly these sprites on the background gives.
  static Grid screenWith(const std::vector<Placement>& placements, Point camera = {0, 0}) {
    freshScreen();
    setCamera(camera.x, camera.y);
    // Drawing each placement as a 1x1 unflipped sprite under the same camera gives the reference
    // that mapDraw must match.
    for (const Placement& p : placements) spr(p.tile, p.x, p.y, 1, 1, false, false);
    return blittest::screenGrid();
  }
};

TEST_F(Tilemaps, CellsAreSetAndReadInsideTheMapOnly) {
  EXPECT_EQ(mapWidth(), 0);
  EXPECT_EQ(mget(0, 0), 0);
  mset(0, 0, 4);  // no map yet: nothing to change

  newMap(16, 8);
  mset(15, 7, 3);
  EXPECT_EQ(mget(15, 7), 3);
  // Reads outside the map give 0, and the three msets below, each one cell outside, change
  // nothing.
  EXPECT_EQ(mget(16, 7), 0);
  EXPECT_EQ(mget(15, 8), 0);
  mset(-1, 0, 5);
  mset(16, 0, 5);
  mset(0, 8, 5);
  EXPECT_EQ(mapWidth(), 16);
  EXPECT_EQ(mapHeight(), 8);
  std::vector<uint8_t> expected(128, 0);
  expected[127] = 3;
  EXPECT_EQ(tilemapState.tilemap.data, expected);

  // Cell (x, y) is byte y * w + x.
  mset(2, 1, 7);
  // (2, 1) in a 16-wide map is byte 1 * 16 + 2 = 18.
  EXPECT_EQ(tilemapState.tilemap.data[18], 7);
  newMap(2, 3);
  EXPECT_EQ(tilemapState.tilemap.data, std::vector<uint8_t>(6, 0));
  newMap(0, 5);
  EXPECT_TRUE(tilemapState.tilemap.data.empty());
  // Zero width gives no bytes, yet the height is kept.
  EXPECT_EQ(mapHeight(), 5);
}

TEST_F(Tilemaps, NewMapRefusesBadSizesAndKeepsTheMap) {
  newMap(2, 1);
  mset(1, 0, 9);
  expectError([] { newMap(-1, 4); }, ErrorKind::Range, "value out of range: -1");
  expectError([] { newMap(4, -2); }, ErrorKind::Range, "value out of range: -2");
  // With both sides negative the width, -2, is the one reported.
  expectError([] { newMap(-2, -3); }, ErrorKind::Range, "value out of range: -2");
  // 65536 * 32768 = 2^31 overflows 32 bits.
  expectError([] { newMap(65536, 32768); }, ErrorKind::Overflow, "over- or underflow");
  // After every refused call the earlier 2x1 map, with 9 in cell (1, 0), is intact.
  EXPECT_EQ(tilemapState.tilemap.data, (std::vector<uint8_t>{0, 9}));
  EXPECT_EQ(mapWidth(), 2);
  EXPECT_EQ(mapHeight(), 1);
}

TEST_F(Tilemaps, MapDrawKeepsTheRegionsShapeAndSkipsWhatIsOffTheMap) {
  struct Case {
    const char* name;
    int32_t tx, ty, tw, th, dx, dy;
    Point camera;
    std::vector<Placement> expected;
  };
  // In the first case cells -2 and -1 are off the map but still take their places, so cell 0 (tile
  // 1) lands at 10 + 2 * 8 = 26 and cell 1 (tile 2) at 34. In the fourth, cell (4, 0) is empty, so
  // cell (5, 0), tile 1, lands at 20 + 2 * 8 = 36.
  const Case cases[] = {
      {"columns -2 and -1 are skipped", -2, 0, 4, 1, 10, 20, {0, 0}, {{1, 26, 20}, {2, 34, 20}}},
      {"a row and a column before the map", -1, -1, 3, 3, 0, 0, {0, 0},
       {{1, 8, 8}, {2, 16, 8}, {3, 8, 16}, {4, 16, 16}}},
      {"past the bottom-right corner", 14, 6, 4, 4, 100, 100, {0, 0},
       {{2, 100, 100}, {3, 108, 100}, {4, 100, 108}, {255, 108, 108}}},
      {"an empty cell keeps its place", 3, 0, 3, 1, 20, 30, {4, 8}, {{4, 20, 30}, {1, 36, 30}}},
      {"wholly beside the map", 16, 0, 4, 4, 0, 0, {0, 0}, {}},
      {"no rows", 0, 0, 16, 0, 0, 0, {0, 0}, {}},
  };
  exampleMap();
  for (const Case& c : cases) {
    // The reference comes first because screenWith clears the screen itself; the screen is cleared
    // again before mapDraw.
    Grid expected = screenWith(c.expected, c.camera);
    freshScreen();
    setCamera(c.camera.x, c.camera.y);
    mapDraw(c.tx, c.ty, c.tw, c.th, c.dx, c.dy);
    EXPECT_EQ(blittest::screenGrid(), expected) << c.name;
  }

  // The first case spelled out: its cell (0, 0) starts with the marker at (26, 20).
  freshScreen();
  mapDraw(-2, 0, 4, 1, 10, 20);
  EXPECT_EQ(pget(25, 20), background);
  EXPECT_EQ(pget(26, 20), 15);
  // Sprite 1 is painted in colour 2, with the marker 15 at its top-left.
  EXPECT_EQ(pget(27, 20), 2);
  // (26 + 7, 20 + 7) is the transparent bottom-right pixel.
  EXPECT_EQ(pget(33, 27), background);  // the transparent corner
}

TEST_F(Tilemaps, MapDrawOfTheWholeMapLeavesRowsBeyondItUntouched) {
  exampleMap();
  std::vector<Placement> expected;
  for (int32_t j = 0; j < 8; ++j)
    for (int32_t i = 0; i < 16; ++i)
      if (uint8_t t = mget(i, j)) expected.push_back({t, 8 * i, 8 * j});
  Grid expectedScreen = screenWith(expected);
  freshScreen();
  // Height 16 asks for map rows 8 to 15, which do not exist; they are skipped, and screen rows 64
  // to 127 keep the background.
  mapDraw(0, 0, 16, 16, 0, 0);
  Grid drawn = blittest::screenGrid();
  EXPECT_EQ(drawn, expectedScreen);
  for (int32_t y = 64; y < 128; ++y) EXPECT_EQ(drawn[y], std::string(128, '9')) << y;
  // Cell (4, 0) is empty: its place shows the background.
  EXPECT_EQ(drawn[3].substr(32, 8), std::string(8, '9'));
}

TEST_F(Tilemaps, EmptyCellsAndAnEmptyMapDrawNothing) {
  Grid untouched = blittest::screenGrid();
  mapDraw(0, 0, 16, 16, 0, 0);  // no map at all
  EXPECT_EQ(blittest::screenGrid(), untouched);

  // Tile 0 draws nothing even though sprite 0 has pixels.
  newMap(4, 4);  // every cell tile 0, although sprite 0 has pixels
  mapDraw(0, 0, 4, 4, 0, 0);
  EXPECT_EQ(blittest::screenGrid(), untouched);

  mset(1, 1, 255);
  mapDraw(0, 0, 4, 4, 0, 0);
  EXPECT_EQ(blittest::screenGrid(), screenWith({{255, 8, 8}}));
}

// A map file's 0 and 1 are empty cells, and 256 is the last sprite: what
// an editor left empty stays empty on the screen.
TEST_F(Tilemaps, ALoadedJsonMapDrawsOnlyTheTilesItNames) {
  TempFolder assets("lumo_tilemap_json");
  setAssetPath(assets.path() + "/");
  // In the file, value 2 names sprite 1 (x 8) and 256 names sprite 255 (x 24); 0, 1 and the float
  // 5.0 draw nothing.
  assets.write("maps/row.json", R"({"width": 5, "height": 1, "layers": [{"data": [0, 2, 1, 256, 5.0]}]})");
  loadMap("row.json");
  mapDraw(0, 0, 5, 1, 0, 0);
  EXPECT_EQ(blittest::screenGrid(), screenWith({{1, 8, 0}, {255, 24, 0}}));
}

TEST_F(Tilemaps, DrawTileDrawsAnySpritesTopLeftCorner) {
  drawTile(0, 0, 0, 8);  // called directly, tile 0 is sprite 0
  drawTile(255, 16, 0, 8);
  EXPECT_EQ(blittest::screenGrid(), screenWith({{0, 0, 0}, {255, 16, 0}}));

  freshScreen();
  // Size 3 draws the top-left 3x3 of sprite 1 at (2, 3): the marker f, then colour 2, and rows 2
  // and 6 stay background.
  drawTile(1, 2, 3, 3);
  Grid drawn = blittest::screenGrid();
  EXPECT_EQ(drawn[2].substr(0, 7), "9999999");
  EXPECT_EQ(drawn[3].substr(0, 7), "99f2299");
  EXPECT_EQ(drawn[4].substr(0, 7), "9922299");
  EXPECT_EQ(drawn[5].substr(0, 7), "9922299");
  EXPECT_EQ(drawn[6].substr(0, 7), "9999999");

  // The camera applies; the clip area cuts.
  freshScreen();
  // Camera -4 moves the tile 4 pixels right, and the clip width of 6 keeps only columns 4 and 5:
  // the marker and one colour-2 pixel.
  setCamera(-4, 0);
  clip(0, 0, 6, 128);
  drawTile(1, 0, 0, 8);
  drawn = blittest::screenGrid();
  EXPECT_EQ(drawn[0].substr(0, 10), "9999f29999");
  EXPECT_EQ(drawn[7].substr(0, 10), "9999229999");

  // Only sprite numbers 0 to 255 are accepted.
  expectError([] { drawTile(256, 0, 0, 8); }, ErrorKind::Range, "value out of range: 256");
  expectError([] { drawTile(-1, 0, 0, 8); }, ErrorKind::Range, "value out of range: -1");
}

class SpriteFlags : public testing::Test {
 protected:
  void SetUp() override { resetState(); }
  void TearDown() override { resetState(); }
};

TEST_F(SpriteFlags, FlagsAreBitsOfOneBytePerSprite) {
  EXPECT_EQ(fget(5), 0);
  // The two-argument fset writes the whole flag byte; the three-argument form sets or clears one
  // bit.
  fset(5, 0b00001010);
  EXPECT_TRUE(fget(5, 1));
  EXPECT_FALSE(fget(5, 2));
  fset(5, 3, false);
  EXPECT_TRUE(fget(5, 1));
  EXPECT_EQ(fget(5), 0b00000010);
  fset(5, 7, true);
  EXPECT_EQ(fget(5), 0b10000010);
  fset(127, 0, true);
  // Bit 0 is value 1, and sprites 4 and 6 beside sprite 5 stay 0.
  EXPECT_EQ(tilemapState.spriteFlags[127], 1);
  EXPECT_EQ(fget(4), 0);
  EXPECT_EQ(fget(6), 0);

  uint8_t flags = 0b0101;
  set(flags, 1);
  EXPECT_EQ(flags, 0b0111);
  unset(flags, 0);
  EXPECT_EQ(flags, 0b0110);
  // Clearing a bit that is already clear changes nothing.
  unset(flags, 3);
  EXPECT_EQ(flags, 0b0110);
  EXPECT_TRUE(contains(flags, 2));
  EXPECT_FALSE(contains(flags, 0));
  EXPECT_TRUE(contains(0x80, 7));
}

TEST_F(SpriteFlags, HighSpritesHaveNoFlagsAndBadNumbersAreRangeErrors) {
  for (int32_t s : {128, 200, 255}) {
    // Sprites 128 to 255 keep no flags: writes are ignored and reads give 0.
    fset(s, 0xff);
    fset(s, 2, true);
    EXPECT_EQ(fget(s), 0) << s;
    EXPECT_FALSE(fget(s, 2)) << s;
  }
  // The whole flag array equals a default one, so no ignored write landed anywhere else.
  EXPECT_EQ(tilemapState.spriteFlags, TilemapState{}.spriteFlags);

  fset(3, 0b1000);
  struct Case {
    const char* name;
    std::function<void()> call;
    int32_t value;
  };
  uint8_t byte = 0;
  // A bit outside 0 to 7 or a sprite outside 0 to 255 is a range error naming the bad value, and
  // the bit is checked even for sprites above 127.
  const Case cases[] = {
      {"fget(s, -1)", [] { fget(3, -1); }, -1},
      {"fget(s, 8)", [] { fget(3, 8); }, 8},
      {"fget(high s, 8)", [] { fget(200, 8); }, 8},
      {"fset(s, 8, on)", [] { fset(3, 8, true); }, 8},
      {"fset(high s, -1, off)", [] { fset(130, -1, false); }, -1},
      {"contains", [] { contains(0xff, 8); }, 8},
      {"set", [&] { set(byte, 9); }, 9},
      {"unset", [&] { unset(byte, -3); }, -3},
      {"fget(256)", [] { fget(256); }, 256},
      {"fget(-1, 0)", [] { fget(-1, 0); }, -1},
      {"fset(256, byte)", [] { fset(256, 1); }, 256},
      {"fset(-5, 0, on)", [] { fset(-5, 0, true); }, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectError(c.call, ErrorKind::Range, "value out of range: " + std::to_string(c.value));
  }
  // The failed set and unset left byte alone, and sprite 3 keeps its flag.
  EXPECT_EQ(byte, 0);
  EXPECT_EQ(fget(3), 0b1000);
}

}  // namespace
