// Hot reload: a file loaded by name and changed on disk is loaded again into
// its place at the next check, every half second of game time; what cannot
// be loaded keeps what was loaded and says so once per change.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "lumo/asset_watch_state.hpp"
#include "lumo/font_state.hpp"
#include "lumo/palette_state.hpp"
#include "lumo/sprite_state.hpp"
#include "lumo/tilemap_state.hpp"
#include "unit/lumo/blit_test_support.hpp"
#include "unit/platform/events_fixture.hpp"
#include "unit/support/log_capture.hpp"
#include "unit/support/system_features.hpp"
#include "unit/support/temp_folder.hpp"
#include "unit/support/test_system.hpp"

namespace {

using namespace lumo;
using namespace lumo::testing_support;
namespace fs = std::filesystem;

// The colours of loadPalettePico8, for the pixels of the images written
// (loading the palette here would stop a palette file being watched).
Color pico8(int32_t index) {
  static const Color colors[] = {{0, 0, 0},      {29, 43, 83},    {126, 37, 83},   {0, 135, 81},
                                 {171, 82, 54},  {95, 87, 79},    {194, 195, 199}, {255, 241, 232},
                                 {255, 0, 77},   {255, 163, 0},   {255, 240, 36},  {0, 231, 86},
                                 {41, 173, 255}, {131, 118, 156}, {255, 119, 168}, {255, 204, 170}};
  return colors[index];
}

void writeText(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// An RGBA PNG of w x h pixels, each from `pixel`(x).
void writeImage(const std::string& path, int32_t w, int32_t h, const std::function<Color(int32_t)>& pixel) {
  std::vector<uint8_t> bytes;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      Color c = pixel(x);
      bytes.insert(bytes.end(), {c.r, c.g, c.b, 255});
    }
  }
  blittest::writePng(path, w, h, 4, bytes);
}

// An 8 x 8 sheet of one colour.
void writeSheet(const std::string& path, int32_t color) {
  Color c = pico8(color);
  writeImage(path, 8, 8, [c](int32_t) { return c; });
}

// A font strip, 5 rows tall: '|' a separator column, '#' a column of ink.
void writeFont(const std::string& path, const std::string& columns) {
  writeImage(path, static_cast<int32_t>(columns.size()), 5, [&](int32_t x) {
    return columns[static_cast<size_t>(x)] == '|' ? Color{255, 0, 0} : Color{0, 0, 0};
  });
}

// Writes the file again through `write`, dated a second after the file it
// replaces: the change shows whatever the clock's resolution.
void rewrite(const std::string& path, const std::function<void()>& write) {
  fs::file_time_type before = fs::last_write_time(path);
  write();
  fs::last_write_time(path, before + std::chrono::seconds(1));
}

std::string reloaded(const std::string& path) { return "reloaded: " + path + "\r\n"; }
std::string notReloaded(const std::string& path, const std::string& reason) {
  return "could not reload: " + path + ": " + reason + "\r\n";
}

// A sheet drawn in every frame of a loop on the test clock, one update a pass.
class HotReload : public SdlInputTest {
 protected:
  void SetUp() override {
    SdlInputTest::SetUp();
    clip();  // as `init` leaves it
    // Half a step left over: each pass of the stalling clock then makes one
    // update and draws after it.
    loopState.timeAccumulator = loopState.timeStep / 2;
    setAssetPath(folder.path());
    writeSheet(sheet, 8);
    loadPalettePico8();
    loadSpriteSheet("sheet.png");
    loopState.drawFunc = [] {
      cls();
      spr(0, 0, 0, 1, 1, false, false);
    };
    watchAssets(true);
  }

  // What `count` loop passes print.
  std::string pass(int count) {
    return logged([count] {
             for (int i = 0; i < count; ++i) loopStep();
           })
        .out;
  }

  // The last frame's top-left pixel, drawn from the sheet.
  static int drawn() { return drawState.screen.data[0]; }

  TempFolder folder{"lumo_reload"};
  const std::string sheet = folder / "sheet.png";
};

TEST_F(HotReload, ASheetRewrittenBetweenUpdatesIsDrawnFromTheNextCheckOn) {
  EXPECT_EQ(pass(1), "");
  EXPECT_EQ(drawn(), 8);
  rewrite(sheet, [&] { writeSheet(sheet, 11); });
  // The check comes with the 30th update after watching began (half a
  // second at 60 updates a second), before that update and its draw.
  EXPECT_EQ(pass(28), "");
  EXPECT_EQ(drawn(), 8);
  EXPECT_EQ(pass(1), reloaded(sheet));
  EXPECT_EQ(updates, 30);
  EXPECT_EQ(drawn(), 11);
  EXPECT_EQ(pass(90), "") << "nothing changed since";
}

TEST_F(HotReload, ABrokenRewriteKeepsTheOldPixelsAndSaysSoOncePerChange) {
  struct Case {
    const char* what;
    std::function<void()> write;
    std::string reason;  // the load's own
  };
  const std::vector<Case> cases = {
      {"not an image", [&] { folder.write("sheet.png", "not a picture"); }, "not a PNG file"},
      {"no alpha", [&] { blittest::writePng(sheet, 1, 1, 3, {255, 0, 77}); },
       "Converting non RGBA surface to indexed"},
  };
  int32_t color = 8;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rewrite(sheet, c.write);
    EXPECT_EQ(pass(30), notReloaded(sheet, c.reason));
    EXPECT_EQ(drawn(), color);
    EXPECT_EQ(pass(60), "") << "one line per change, not per check";
    color += 1;
    rewrite(sheet, [&] { writeSheet(sheet, color); });
    EXPECT_EQ(pass(30), reloaded(sheet));
    EXPECT_EQ(drawn(), color);
  }
}

TEST_F(HotReload, AVanishedFileOrAFolderInItsPlaceIsToldOnceAndLoadedWhenBack) {
  struct Case {
    const char* what;
    std::function<void()> replace;
    std::string reason;
  };
  std::vector<Case> cases = {
      {"removed", [&] { fs::remove(sheet); }, "no such file"},
      {"a folder", [&] {
         fs::remove(sheet);
         fs::create_directory(sheet);
       }, "a folder, not a file"},
  };
  // Looked at, never opened: a pipe would wait for a writer.
  if (systemFeatures.namedPipes) {
    cases.push_back({"a named pipe", [&] {
                       fs::remove(sheet);
                       ASSERT_TRUE(makeNamedPipe(sheet));
                     }, "not a regular file"});
  }
  int32_t color = 8;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.replace();
    EXPECT_EQ(pass(30), notReloaded(sheet, c.reason));
    EXPECT_EQ(drawn(), color);
    EXPECT_EQ(pass(90), "") << "told once, not every half second";
    EXPECT_EQ(drawn(), color);
    fs::remove_all(sheet);
    color += 1;
    writeSheet(sheet, color);
    EXPECT_EQ(pass(30), reloaded(sheet));
    EXPECT_EQ(drawn(), color);
  }
}

TEST_F(HotReload, NothingIsLookedAtWhileWatchingIsOffAndChangesMeanwhileCountOnceOn) {
  watchAssets(false);
  rewrite(sheet, [&] { writeSheet(sheet, 12); });
  EXPECT_EQ(pass(120), "");
  EXPECT_EQ(drawn(), 8);
  watchAssets(true);
  EXPECT_EQ(pass(29), "");
  EXPECT_EQ(pass(1), reloaded(sheet));
  EXPECT_EQ(drawn(), 12);
}

TEST_F(HotReload, ChecksEveryHalfSecondOfGameTimeAtAnyUpdateRate) {
  fps(20);
  watchAssets(true);
  rewrite(sheet, [&] { writeSheet(sheet, 12); });
  EXPECT_EQ(pass(9), "");
  EXPECT_EQ(pass(1), reloaded(sheet));
  EXPECT_EQ(updates, 10);
  EXPECT_EQ(drawn(), 12);
}

// Every kind of file loaded by name, loaded into a place other than the
// selected one where it has a slot, rewritten, then broken: each check puts
// the new file in the same place with the same options, or keeps it.
TEST_F(HotReload, EveryKindOfAssetReloadsIntoItsPlaceOrKeepsIt) {
  struct Case {
    const char* name;                         // in the asset folder
    std::function<void(const std::string&)> first, second, broken;  // write the file at the path
    std::function<void()> load;
    std::function<std::string()> state;       // what the load filled, as text
    std::string firstState, secondState;
    std::string secondOutput;  // the loader's own lines on the reload
    std::string reason;        // of the broken file
  };
  auto text = [](const std::string& content) {
    return [content](const std::string& path) { writeText(path, content); };
  };
  auto binaryMap = [](std::string cells) {
    return std::string("\x02\0\0\0\x01\0\0\0", 8) + cells;
  };
  auto mapState = [] {
    std::string s = std::to_string(mapWidth()) + "x" + std::to_string(mapHeight()) + ":";
    for (uint8_t t : tilemapState.tilemap.data) s += " " + std::to_string(t);
    return s;
  };
  const std::vector<Case> cases = {
      {"other.png", [](const std::string& p) { writeSheet(p, 9); },
       [](const std::string& p) { writeSheet(p, 12); }, text("junk"),
       [] {
         setSpritesheet(3);
         loadSpriteSheet("other.png");
         setSpritesheet(0);
       },
       [] {
         return std::to_string(spriteState.sheetSlots[3].data.at(0)) + " " +
                std::to_string(spriteState.sheetSlots[0].data.at(0));
       },
       "9 8", "12 8", "", "not a PNG file"},
      {"digits.png", [](const std::string& p) { writeFont(p, "|#|##|"); },
       [](const std::string& p) { writeFont(p, "|##|#|"); }, text("junk"),
       [] {
         setFont(2);
         loadFont("digits.png", "01");
         setFont(0);
       },
       [] {
         const Font& f = *fontState.fonts[2];
         return std::to_string(f.rects.size()) + " " + std::to_string(f.rects['0'].x) + "," +
                std::to_string(f.rects['0'].w) + " " + std::to_string(f.rects['1'].x) + "," +
                std::to_string(f.rects['1'].w) + " slot 0 " + (fontState.fonts[0] ? "filled" : "empty");
       },
       "50 1,1 3,2 slot 0 empty", "50 1,2 4,1 slot 0 empty", "", "not a PNG file"},
      {"colours.gpl", text("GIMP Palette\n1 2 3\n"), text("GIMP Palette\n4 5 6\n"),
       text("GIMP Palette\n99999999999 0 0\n"), [] { loadPaletteFromGPL("colours.gpl"); },
       [] {
         const Color& c = paletteState.palette[0];
         const Color& next = paletteState.palette[1];
         return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + " then " +
                std::to_string(next.r);
       },
       "1,2,3 then 29", "4,5,6 then 29", "matched 0:4,5,6\r\n",
       "number too large for 32 bits in palette line: 99999999999 0 0"},
      {"maps/level.json", text(R"({"width": 2, "height": 1, "layers": [{"data": [1, 3]}]})"),
       text(R"({"width": 2, "height": 1, "layers": [{"data": [2, 4]}]})"), text(R"({"height": 1})"),
       [] { loadMap("level.json"); }, mapState, "2x1: 0 2", "2x1: 1 3", "", "key not found: width"},
      {"maps/level.map", text(binaryMap("\x05\x06")), text(binaryMap("\x07\x08")),
       text(std::string("\xff\xff\xff\xff\x01\0\0\0", 8)), [] { loadMap("level.map"); }, mapState,
       "2x1: 5 6", "2x1: 7 8", "read 2 tiles: 2 x1\r\n", "value out of range: -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Maps are named as their loaders join them: "/maps/" after the asset
    // path's own slash.
    const std::string name = c.name;
    const std::string path = name.starts_with("maps/") ? folder.path() + "//" + name : folder / name;
    fs::create_directories(fs::path(path).parent_path());
    c.first(path);
    logged(c.load);
    EXPECT_EQ(c.state(), c.firstState);
    rewrite(path, [&] { c.second(path); });
    EXPECT_EQ(logged(checkWatchedAssets).out, c.secondOutput + reloaded(path));
    EXPECT_EQ(c.state(), c.secondState);
    rewrite(path, [&] { c.broken(path); });
    EXPECT_EQ(logged(checkWatchedAssets).out, notReloaded(path, c.reason));
    EXPECT_EQ(c.state(), c.secondState);
  }
}

TEST_F(HotReload, OnlyWhatLastFilledAPlaceIsWatched) {
  const std::string other = folder / "other.png";
  writeSheet(other, 9);
  logged([] { loadSpriteSheet("other.png"); });  // slot 0 again: sheet.png is no longer watched
  EXPECT_THROW(loadSpriteSheet("missing.png"), Error);  // a failed load changes nothing
  rewrite(sheet, [&] { writeSheet(sheet, 12); });
  rewrite(other, [&] { writeSheet(other, 10); });
  EXPECT_EQ(logged(checkWatchedAssets).out, reloaded(other));
  EXPECT_EQ(spriteState.sheetSlots[0].data.at(0), 10);

  // A map made in code and a built-in palette are not overwritten by the
  // files loaded before them.
  folder.write("maps/level.json", R"({"width": 1, "height": 1, "layers": [{"data": [2]}]})");
  folder.write("colours.gpl", "GIMP Palette\n1 2 3\n");
  logged([] {
    loadMap("level.json");
    loadPaletteFromGPL("colours.gpl");
  });
  newMap(2, 2);
  loadPaletteCGA();
  rewrite(folder / "maps/level.json", [&] { folder.write("maps/level.json", "{}"); });
  rewrite(folder / "colours.gpl", [&] { folder.write("colours.gpl", "GIMP Palette\n4 5 6\n"); });
  EXPECT_EQ(logged(checkWatchedAssets).out, "");
  EXPECT_EQ(mapWidth(), 2);
  EXPECT_EQ(paletteState.palette[1], (Color{85, 255, 255}));
}

TEST(HotReloadState, ResetStateForgetsTheWatchedFilesAndTurnsWatchingOff) {
  assetWatchState.on = true;
  assetWatchState.updatesSinceCheck = 7;
  assetWatchState.assets.push_back({AssetPlace::Map, 0, "x", {}, [] {}});
  resetState();
  EXPECT_FALSE(assetWatchState.on);
  EXPECT_EQ(assetWatchState.updatesSinceCheck, 0);
  EXPECT_TRUE(assetWatchState.assets.empty());
}

}  // namespace
