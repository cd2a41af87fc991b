// The code of the guide, docs/lumo.md. Every C++ snippet of the guide stands
// here as it stands there, inside a function, so an API change that breaks
// a snippet breaks this build; where it is cheap a snippet runs against the
// framework without a window and its outcome is checked. The last test keeps
// the two texts the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <lumo/lumo.hpp>

#include "lumo/draw_state.hpp"
#include "lumo/font_state.hpp"
#include "lumo/palette_state.hpp"
#include "lumo/random_state.hpp"
#include "lumo/reset_state.hpp"
#include "lumo/sprite_state.hpp"
#include "lumo/tilemap_state.hpp"
#include "platform/recording_state.hpp"
#include "unit/lumo/blit_test_support.hpp"
#include "unit/platform/events_fixture.hpp"
#include "unit/support/log_capture.hpp"
#include "unit/support/temp_folder.hpp"

// Guide, "A first program": compiled, never called (it opens a window and
// loops). The includes inside are already satisfied above, and this `main`
// is an ordinary function of its namespace.
namespace guide_first_program {

#include <lumo/lumo.hpp>

#include <cstdio>

int main() {
  try {
    lumo::init("my-studio", "ball");                 // SDL, folders, default font, config.ini
    lumo::createWindow("ball", 128, 128, 4, false);  // a 128 × 128 screen, shown 4 times as large
    double x = 64.0;
    double y = 64.0;
    lumo::run(
        [] { lumo::loadPalettePico8(); },  // init: once, before the first update
        [&](double dt) {                   // update: 60 times per second, dt = 1/60 s
          const double speed = 40.0;       // pixels per second
          if (lumo::btn(lumo::LumoButton::Left)) x -= speed * dt;
          if (lumo::btn(lumo::LumoButton::Right)) x += speed * dt;
          if (lumo::btn(lumo::LumoButton::Up)) y -= speed * dt;
          if (lumo::btn(lumo::LumoButton::Down)) y += speed * dt;
          if (lumo::btnp(lumo::LumoButton::Back)) lumo::shutdown();
        },
        [&] {  // draw: after the updates of a frame
          lumo::cls();
          lumo::setColor(8);
          lumo::circfill(lumo::toPint(x), lumo::toPint(y), 4);
          lumo::setColor(7);
          lumo::print("ESC QUITS", 2, 2);
        });
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", lumo::unhandledReport(e).c_str());
    return 1;
  }
}

}  // namespace guide_first_program

namespace {

using namespace lumo;
using lumo::testing_support::logged;
using lumo::testing_support::Logged;
using lumo::testing_support::TempFolder;

// ---- The snippets -------------------------------------------------------------

// Guide, "The frame loop".
int32_t frameRateSnippet() {
  lumo::fps(30);               // 30 updates per second: update receives 1/30 s
  int32_t rate = lumo::fps();  // 30
  lumo::speed(0);              // freeze the game; input is still polled
  lumo::speed(1);              // normal speed again
  return rate;
}

// Guide, "The frame loop": the random numbers.
struct Rolled {
  double wobble;
  int64_t die;
  std::vector<int> deck;
  double down;
};

Rolled randomSnippet() {
  lumo::randomize(1234);                 // fixed seed: the same numbers every run
  double wobble = lumo::rnd(2.0);        // a float in [0, 2)
  int64_t die = lumo::random(6) + 1;     // an integer from 1 to 6
  std::vector<int> deck = {1, 2, 3, 4, 5};
  lumo::shuffle(deck);
  double down = lumo::flr(-1.5);         // -2.0
  return {wobble, die, deck, down};
}

// Guide, "The screen and palettes": a GIMP palette file.
void gplSnippet() {
  lumo::loadPaletteFromGPL("sunset.gpl");  // reads assetPath + "sunset.gpl"
}

// Guide, "The screen and palettes": pal.
void palSnippet() {
  lumo::loadPaletteCGA();  // black, light cyan, light magenta, white
  lumo::setColor(3);       // white
  lumo::pset(10, 10);
  lumo::pal(3, 1);         // from now on colour 3 draws as 1, light cyan
  lumo::pset(11, 10);
  lumo::pal();             // every colour draws as itself again
}

// Guide, "The screen and palettes": camera and clip.
void cameraSnippet() {
  int32_t playerX = 300;                            // world position in a wide level
  lumo::setCamera(playerX - 64, 0);                 // the player in the middle of the screen
  lumo::setColor(11);
  lumo::rectfill(playerX - 2, 60, playerX + 2, 64); // lands on screen columns 62 to 66
  lumo::setCamera(0, 0);                            // the status line does not scroll
  lumo::clip(0, 0, 128, 8);                         // only the top 8 rows
  lumo::cls();                                      // clears just those rows
  lumo::setColor(7);
  lumo::print("HP 3", 1, 1);
  lumo::clip();
}

// Guide, "Drawing".
int32_t drawingSnippet() {
  lumo::cls();                              // the clip area to colour 0
  lumo::setColor(7);
  lumo::pset(1, 1);                         // one pixel
  lumo::line(0, 10, 20, 15);                // both ends included
  lumo::lineDashed(0, 20, 60, 20, 0xF0);    // 3 pixels on, 5 off
  lumo::rect(30, 30, 50, 40);               // outline, upper-left corner first
  lumo::rectfill(32, 32, 48, 38);           // filled, corners in any order
  lumo::hline(0, 50, 20);                   // a row from x 0 to 20
  lumo::vline(25, 45, 55);                  // a column from y 45 to 55
  lumo::circ(80, 30, 10);                   // outline of radius 10
  lumo::circfill(80, 30, 4);                // filled
  lumo::trifill(100, 10, 120, 40, 90, 40);  // filled triangle
  lumo::pset(5, 5, 8);                      // colour 8; the current colour stays 7
  int32_t c = lumo::pget(5, 5);             // 8, read in screen coordinates
  return c;
}

// Guide, "Sprites and text": sprite sheets.
void spriteSnippet() {
  lumo::loadPalettePico8();
  lumo::loadSpriteSheet("sheet.png");                    // assetPath + "sheet.png"
  lumo::spr(1, 10, 10, 1, 1, false, false);             // sprite 1 at (10, 10)
  lumo::spr(16, 30, 10, 2, 2, true, false);              // 2 × 2 sprites from 16, mirrored
  lumo::sspr(0, 0, 8, 8, 60, 10, 32, 32, false, false);  // sprite 0 four times as large
  lumo::palt(0, false);                                  // draw index 0 too ...
  lumo::palt(12, true);                                  // ... but not index 12
  lumo::spr(2, 100, 10, 1, 1, false, false);
  lumo::palt();                                          // only index 0 transparent again
}

// Guide, "Sprites and text": text.
int32_t textSnippet() {
  lumo::setColor(7);
  lumo::print("SCORE 1200", 2, 2);                // top-left corner at (2, 2)
  lumo::printr("LIVES 3", 126, 2);                // right-aligned: ends before x 126
  lumo::printc("GAME OVER", 64, 60, 2);           // centred on x 64, twice the size
  int32_t width = lumo::textWidth("GAME OVER", 2); // 72: 4 pixels per character, times 2
  return width;
}

// Guide, "Sprites and text": a font of your own.
void fontSnippet() {
  lumo::setFont(1);                             // slot 1 of 0-3
  lumo::loadFont("digits.png", "0123456789");   // one cell per character, left to right
  lumo::print("42", 10, 10);
  lumo::setFont(0);                             // the default font again
}

// Guide, "Input and the key map": buttons and axes. `play` runs the loop
// with the snippet's update callback.
struct Moved {
  double x;
  int jumps;
  int menuItem;
};

Moved buttonSnippet(const std::function<void(const UpdateFunc&)>& play) {
  double x = 64.0;
  int jumps = 0;
  int menuItem = 0;
  lumo::UpdateFunc update = [&](double dt) {
    if (lumo::btn(lumo::LumoButton::Left)) x -= 40 * dt;      // held: 40 pixels per second
    if (lumo::btn(lumo::LumoButton::Right)) x += 40 * dt;
    x += lumo::jaxis(0) * 40 * dt;                            // the left stick
    if (lumo::btnp(lumo::LumoButton::A)) ++jumps;             // once per press
    if (lumo::btnpr(lumo::LumoButton::Down, 12)) ++menuItem;  // on the press, then repeating
  };
  play(update);
  return {x, jumps, menuItem};
}

// Guide, "Making a game": time and frames.
lumo::UpdateFunc timeSnippet() {
  lumo::UpdateFunc update = [](double) {
    int32_t updates = lumo::frameCount();  // updates since run started
    double seconds = lumo::gameTime();     // updates times the time step, in seconds
    if (updates % 60 == 0) lumo::output("game time: ", seconds);
  };
  return update;
}

// Guide, "Making a game": raw keys.
bool rawKeySnippet(const std::function<void(const UpdateFunc&)>& play) {
  bool showDebug = false;
  lumo::UpdateFunc update = [&](double) {
    if (lumo::keyp("F3")) showDebug = !showDebug;   // once per press
    bool sprinting = lumo::key("Left Shift");      // held
    if (sprinting && showDebug) lumo::output("sprinting");
  };
  play(update);
  return showDebug;
}

// Guide, "Making a game": recording and replaying (compiled, never called:
// it opens a window).
[[maybe_unused]] int sessionSnippet(const std::string& replayFile) {
  lumo::init("my-studio", "ball");
  lumo::createWindow("ball", 128, 128, 4, false);
  if (replayFile.empty()) {
    lumo::recordInput("last-play.session");  // the whole play goes into the file
  } else if (!lumo::replayInput(replayFile, [] { lumo::output("your turn"); })) {
    return 1;  // the line says why: missing, truncated, not a session, newer
  }
  return 0;
}

// Guide, "Making a game": replay in tests.
bool replayInTestsSnippet() {
  bool replayed = lumo::replayInput(
      "bug.session",
      [] {
        lumo::saveRecordingAs("bug.gif");  // the last seconds, as the player saw them
        lumo::shutdown();
      },
      lumo::ReplayPace::Unpaced);
  return replayed;
}

// Guide, "Input and the key map": the mouse.
struct MouseRead {
  Point pointer;
  bool clicked;
  bool dragging;
  int32_t wheel;
};

MouseRead mouseSnippet() {
  lumo::Point pointer = lumo::mouse();  // screen pixels
  bool clicked = lumo::mousebtnp(0);    // pressed in this update
  bool dragging = lumo::mousebtn(0);    // held
  int32_t wheel = lumo::mousewheel();   // this update's wheel turn, positive away from the player
  return {pointer, clicked, dragging, wheel};
}

// Guide, "Input and the key map": the key map.
std::string keyMapSnippet() {
  lumo::clearKeysForBtn(lumo::LumoButton::A);
  lumo::addKeyForBtn(lumo::LumoButton::A, 44);  // SDL's scancode of the space bar
  lumo::setKeyMap("B:K,X;Start:P");             // key names as the keyboard layout gives them
  std::string text = lumo::getKeyMap();         // "...;A:Space;B:K,X;...;Start:P;..."
  return text;
}

// Guide, "Input and the key map": keeping the key map in the settings.
void keyMapSettingsSnippet() {
  std::string saved = lumo::getConfigValue("input", "keymap");  // in init: bindings saved before
  if (!saved.empty()) lumo::setKeyMap(saved);
  // ... the player changes bindings ...
  lumo::updateConfigValue("input", "keymap", lumo::getKeyMap());
  lumo::saveConfig();
}

// Guide, "Settings".
void settingsSnippet() {
  int volume = 5;
  std::string stored = lumo::getConfigValue("audio", "volume");  // "" when not set
  if (!stored.empty()) volume = std::stoi(stored);
  lumo::updateConfigValue("audio", "volume", std::to_string(volume + 1));
  lumo::saveConfig();  // writePath + "/config.ini"
}

// Guide, "Screenshots and recordings": the recording's settings.
void recordingSnippet() {
  lumo::setRecordSeconds(10);    // keep the last 10 seconds; 0 turns recording off
  lumo::setFullSpeedGif(false);  // every other frame
}

// Guide, "Screenshots and recordings": saving from the game. Compiled only:
// with no button pressed it does nothing.
[[maybe_unused]] void savingSnippet() {
  if (lumo::btnp(lumo::LumoButton::Y)) lumo::saveScreenshot();  // what F10 does
  if (lumo::btnp(lumo::LumoButton::X)) lumo::saveRecording();   // what F9 does
}

// Guide, "Errors".
void errorSnippet() {
  try {
    lumo::loadSpriteSheet("missing.png");
  } catch (const lumo::Error& e) {
    if (e.kind() != lumo::ErrorKind::IO) throw;
    lumo::output("no sprite sheet: ", e.what());  // a line on standard output
  }
}

// Guide, "Tile maps": a map built in code.
void mapBuildSnippet() {
  lumo::newMap(32, 16);                                   // 32 × 16 empty cells
  for (int32_t x = 0; x < 32; ++x) lumo::mset(x, 15, 1);  // a floor of sprite 1
  lumo::mset(10, 14, 2);                                  // a crate
  lumo::fset(1, 0, true);                                 // flag 0 ("solid") of sprites 1 and 2
  lumo::fset(2, 0, true);
}

// Guide, "Tile maps": solid tiles.
// Whether the world pixel (px, py) is inside a solid tile.
bool solidAt(int32_t px, int32_t py) {
  return lumo::fget(lumo::mget(px / 8, py / 8), 0);  // mget is 0 outside the map
}

// Guide, "Tile maps": drawing under the camera.
void mapDrawSnippet() {
  int32_t scrollX = 24;               // how far the level has scrolled, in pixels
  lumo::setCamera(scrollX, 0);
  lumo::mapDraw(0, 0, 32, 16, 0, 0);  // cells (0, 0) to (31, 15), cell (0, 0) at world (0, 0)
  lumo::setCamera(0, 0);
}

// Guide, "Tile maps": map files.
void mapFilesSnippet() {
  lumo::loadMap("level1.json");  // assetPath + "/maps/level1.json", JSON
  lumo::loadMap("level3.tmj");   // JSON too, the suffix map editors now use
  lumo::loadMap("level2.map");   // any other name: lumo's binary format
  lumo::saveMap("level2.map");   // writes the binary format there
}

// Guide, "Making a game", "Importing art and maps": what the importer wrote, loaded.
// lumo-import sheet art/hero.png assets/sheet.png
// lumo-import map art/level1.tmj assets/maps/level1.map --tileset dungeon
void loadImportedLevel() {
  lumo::loadPalettePico8();            // the palette the sheet was imported for
  lumo::loadSpriteSheet("sheet.png");
  lumo::loadMap("level1.map");         // tile k drawn with sprite k
  lumo::mapDraw(0, 0, lumo::mapWidth(), lumo::mapHeight(), 0, 0);
}

// Guide, "Building against lumo": assets elsewhere. Compiled only: it
// starts the framework.
[[maybe_unused]] void installedAssetsSnippet() {
  lumo::init("my-studio", "ball");
  lumo::setAssetPath("/usr/local/share/ball/assets");   // holds font.png, sheet.png, ...
  lumo::loadFont("font.png", lumo::builtinCharset());
}

// Guide, "Making a game": the stats overlay.
void statsSnippet() {
  lumo::showStats(true);  // figures and a graph over the picture, in the window only
}

// Guide, "Making a game": hot reload.
void hotReloadSnippet() {
  lumo::loadPaletteFromGPL("sunset.gpl");
  lumo::loadSpriteSheet("sheet.png");
  lumo::loadMap("level1.json");
  lumo::watchAssets(true);  // off at start; files changed on disk load again
}

// ---- Running them ---------------------------------------------------------------

const std::string assetFolder = std::string(LUMO_SOURCE_DIR) + "/assets/";

// Loads the default font from the repository's assets into slot 0.
void loadDefaultFont() {
  logged([] {
    setAssetPath(assetFolder);
    loadFont("font.png", builtinCharset());
  });
}

// The screen positions holding colour c.
std::set<std::pair<int32_t, int32_t>> pixelsOf(int32_t c) {
  std::set<std::pair<int32_t, int32_t>> at;
  const Surface& s = drawState.screen;
  for (int32_t y = 0; y < s.h; ++y) {
    for (int32_t x = 0; x < s.w; ++x) {
      if (s.data[static_cast<size_t>(y) * s.w + x] == c) at.insert({x, y});
    }
  }
  return at;
}

// Whether every pixel of the screen rectangle (x0, y0)-(x1, y1) holds c.
bool filled(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t c) {
  for (int32_t y = y0; y <= y1; ++y) {
    for (int32_t x = x0; x <= x1; ++x) {
      if (pget(x, y) != c) return false;
    }
  }
  return true;
}

// Every module fresh before and after each test.
class GuideSnippets : public testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    resetState();
    clip();  // as `init` leaves it
  }
};

TEST_F(GuideSnippets, FrameRateAndSpeed) {
  EXPECT_EQ(frameRateSnippet(), 30);
  EXPECT_EQ(fps(), 30);
  EXPECT_EQ(loopState.timeStep, 1.0 / 30);
  EXPECT_EQ(loopState.speedMultiplier, 1);
}

TEST_F(GuideSnippets, AFixedSeedReplaysTheSameNumbers) {
  Rolled first = randomSnippet();
  Rolled second = randomSnippet();
  EXPECT_EQ(first.wobble, second.wobble);
  EXPECT_EQ(first.die, second.die);
  EXPECT_EQ(first.deck, second.deck);
  EXPECT_GE(first.wobble, 0.0);
  EXPECT_LT(first.wobble, 2.0);
  EXPECT_GE(first.die, 1);
  EXPECT_LE(first.die, 6);
  std::vector<int> sorted = first.deck;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(first.down, -2.0);
}

TEST_F(GuideSnippets, GimpPaletteFillsTheFirstEntries) {
  TempFolder assets("guide_gpl");
  assets.write("sunset.gpl",
               "GIMP Palette\n"
               "Name: sunset\n"
               "#\n"
               " 26  28  44 night\n"
               " 93  39  93 plum\n"
               "177  62  83 rose\n"
               "239 125  87 ember\n"
               "255 205 117 sun\n");
  loadPalettePico8();
  setAssetPath(assets.path());
  std::string out = logged(gplSnippet).out;
  EXPECT_EQ(out,
            "not matched: Name: sunset\r\nmatched 0:26,28,44\r\nmatched 1:93,39,93\r\n"
            "matched 2:177,62,83\r\nmatched 3:239,125,87\r\nmatched 4:255,205,117\r\n");
  const auto& p = paletteState.palette;
  EXPECT_EQ(p[0], (Color{26, 28, 44}));
  EXPECT_EQ(p[4], (Color{255, 205, 117}));
  EXPECT_EQ(p[5], (Color{95, 87, 79})) << "entries past the file keep their colours";
}

TEST_F(GuideSnippets, PalChangesWhatAColourStores) {
  palSnippet();
  EXPECT_EQ(pget(10, 10), 3);
  EXPECT_EQ(pget(11, 10), 1);
  EXPECT_EQ(mapRGB(85, 255, 255), 1) << "the CGA set is loaded";
  pset(12, 10, 3);
  EXPECT_EQ(pget(12, 10), 3) << "pal() restored the map";
}

TEST_F(GuideSnippets, CameraAndClip) {
  loadDefaultFont();
  blittest::fillScreen(5);
  cameraSnippet();
  EXPECT_TRUE(filled(62, 60, 66, 64, 11));
  EXPECT_EQ(pixelsOf(11).size(), 25u) << "the rectangle and nothing else";
  // The top 8 rows: cleared, then the text; everything below untouched.
  int32_t textEnd = 1 + textWidth("HP 3");
  bool inked = false;
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 128; ++x) {
      int32_t v = pget(x, y);
      if (v == 7) {
        inked = true;
        EXPECT_TRUE(x >= 1 && x < textEnd && y >= 1 && y <= 5) << x << "," << y;
      } else {
        EXPECT_EQ(v, 0) << x << "," << y;
      }
    }
  }
  EXPECT_TRUE(inked);
  EXPECT_EQ(pget(0, 8), 5);
  EXPECT_EQ(getCamera(), (Point{0, 0}));
  EXPECT_EQ(drawState.clipBottom, 127) << "clip() reset the clip area";
}

TEST_F(GuideSnippets, DrawingSetsTheShapes) {
  EXPECT_EQ(drawingSnippet(), 8);
  EXPECT_EQ(getColor(), 7);
  EXPECT_EQ(pget(1, 1), 7);
  EXPECT_EQ(pget(0, 10), 7);
  EXPECT_EQ(pget(20, 15), 7);
  for (int32_t x = 0; x <= 10; ++x) EXPECT_EQ(pget(x, 20), (x <= 2 || x >= 8) ? 7 : 0) << x;
  EXPECT_EQ(pget(30, 30), 7);
  EXPECT_EQ(pget(50, 40), 7);
  EXPECT_EQ(pget(31, 31), 0) << "between the outline and the fill";
  EXPECT_TRUE(filled(32, 32, 48, 38, 7));
  EXPECT_TRUE(filled(0, 50, 20, 50, 7));
  EXPECT_TRUE(filled(25, 45, 25, 55, 7));
  EXPECT_EQ(pget(90, 30), 7);
  EXPECT_EQ(pget(85, 30), 0) << "between the circle and the disc";
  EXPECT_TRUE(filled(76, 30, 84, 30, 7));
  EXPECT_TRUE(filled(90, 40, 120, 40, 7)) << "the triangle's bottom edge";
  EXPECT_EQ(pget(100, 10), 7);
  EXPECT_EQ(pget(5, 5), 8);
}

TEST_F(GuideSnippets, SpritesDrawnFromTheSheet) {
  // A sheet in the default palette's colours: sprite 0 green (11), sprite 1
  // red (8), sprite 2 black (0) on the left and blue (12) on the right, and
  // the 2 × 2 block from sprite 16 orange (9) on the left, yellow (10) on
  // the right.
  const Color green{0, 231, 86}, red{255, 0, 77}, black{0, 0, 0}, blue{41, 173, 255}, orange{255, 163, 0},
      yellow{255, 240, 36};
  std::vector<uint8_t> rgba(128 * 128 * 4, 0);
  auto paint = [&](int32_t x0, int32_t y0, int32_t w, int32_t h, Color c) {
    for (int32_t y = y0; y < y0 + h; ++y) {
      for (int32_t x = x0; x < x0 + w; ++x) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * 128 + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
      }
    }
  };
  paint(0, 0, 8, 8, green);
  paint(8, 0, 8, 8, red);
  paint(16, 0, 4, 8, black);
  paint(20, 0, 4, 8, blue);
  paint(0, 8, 8, 16, orange);
  paint(8, 8, 8, 16, yellow);
  TempFolder assets("guide_sheet");
  blittest::writePng(assets / "sheet.png", 128, 128, 4, rgba);
  setAssetPath(assets.path());
  blittest::fillScreen(5);
  spriteSnippet();
  EXPECT_TRUE(filled(10, 10, 17, 17, 8));
  EXPECT_TRUE(filled(30, 10, 37, 25, 10)) << "mirrored: the right half first";
  EXPECT_TRUE(filled(38, 10, 45, 25, 9));
  EXPECT_TRUE(filled(60, 10, 91, 41, 11)) << "sprite 0 four times as large";
  EXPECT_TRUE(filled(100, 10, 103, 17, 0)) << "index 0 drawn";
  EXPECT_TRUE(filled(104, 10, 107, 17, 5)) << "index 12 skipped";
  EXPECT_EQ(pixelsOf(5).size(), 128u * 128 - 64 - 256 - 1024 - 32);
  EXPECT_TRUE(drawState.transparentFlags[0]);
  EXPECT_FALSE(drawState.transparentFlags[12]);
}

TEST_F(GuideSnippets, TextPlacedLeftRightAndCentred) {
  loadDefaultFont();
  EXPECT_EQ(textSnippet(), 72);
  int32_t scoreEnd = 2 + textWidth("SCORE 1200");
  int32_t livesStart = 126 - textWidth("LIVES 3");
  std::set<std::pair<int32_t, int32_t>> ink = pixelsOf(7);
  bool score = false, lives = false, left = false, right = false;
  for (auto [x, y] : ink) {
    if (y >= 2 && y <= 6 && x >= 2 && x < scoreEnd) {
      score = true;
    } else if (y >= 2 && y <= 6 && x >= livesStart && x < 126) {
      lives = true;
    } else if (y >= 60 && y < 70 && x >= 64 - 36 && x < 64 + 36) {
      (x < 64 ? left : right) = true;
    } else {
      ADD_FAILURE() << "ink outside the three texts at " << x << "," << y;
    }
  }
  EXPECT_TRUE(score && lives && left && right);
}

TEST_F(GuideSnippets, AFontOfYourOwn) {
  // Ten digit cells two pixels wide, each a solid 2 × 3 glyph, between red
  // marker columns six rows tall.
  constexpr int32_t w = 31, h = 6;
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      if (x % 3 == 0) {
        p[0] = 255, p[3] = 255;  // marker
      } else if (y < 3) {
        p[3] = 255;  // ink: opaque black
      }
    }
  }
  TempFolder assets("guide_font");
  blittest::writePng(assets / "digits.png", w, h, 4, rgba);
  setAssetPath(assets.path());
  setColor(9);
  logged(fontSnippet);
  EXPECT_EQ(getFont(), 0);
  ASSERT_NE(fontState.fonts[1], nullptr);
  EXPECT_TRUE(filled(10, 10, 11, 12, 9));
  EXPECT_TRUE(filled(13, 10, 14, 12, 9));
  EXPECT_EQ(pixelsOf(9).size(), 12u);
}

TEST_F(GuideSnippets, RecordingSettings) {
  recordingSnippet();
  EXPECT_EQ(getRecordSeconds(), 10);
  EXPECT_FALSE(getFullSpeedGif());
}

TEST_F(GuideSnippets, StatsOverlayShown) {
  EXPECT_FALSE(showStats());
  statsSnippet();
  EXPECT_TRUE(showStats());
}

TEST_F(GuideSnippets, AMissingSheetIsReportedAndTheOldOneKept) {
  TempFolder assets("guide_error");
  setAssetPath(assets.path());
  spriteState.sheetSlots[0] = newSurface(8, 8);
  std::string out = logged(errorSnippet).out;
  EXPECT_EQ(out, "no sprite sheet: Unable to load surface: " + assets.path() + "/missing.png\r\n");
  EXPECT_EQ(spriteState.sheetSlots[0].w, 8);
}

// Sprite 1 a solid 8 × 8 block of colour 5, sprite 2 of colour 6, in a sheet
// of their own.
void loadBlockSheet() {
  Surface sheet = newSurface(128, 128);
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 8; ++x) {
      sheet.data[static_cast<size_t>(y) * 128 + 8 + x] = 5;
      sheet.data[static_cast<size_t>(y) * 128 + 16 + x] = 6;
    }
  }
  spriteState.sheetSlots[0] = sheet;
}

TEST_F(GuideSnippets, MapBuiltFlaggedAndDrawnUnderTheCamera) {
  mapBuildSnippet();
  EXPECT_EQ(mapWidth(), 32);
  EXPECT_EQ(mapHeight(), 16);
  EXPECT_EQ(mget(10, 14), 2);
  EXPECT_EQ(mget(31, 15), 1);
  EXPECT_EQ(mget(0, 0), 0);
  EXPECT_TRUE(solidAt(80, 112)) << "the crate";
  EXPECT_TRUE(solidAt(255, 127)) << "the floor's last cell";
  EXPECT_FALSE(solidAt(0, 0));
  EXPECT_FALSE(solidAt(300, 127)) << "outside the map";

  loadBlockSheet();
  mapDrawSnippet();
  EXPECT_TRUE(filled(0, 120, 127, 127, 5)) << "the floor under the whole screen";
  EXPECT_TRUE(filled(56, 112, 63, 119, 6)) << "the crate at world x 80, 24 pixels scrolled";
  EXPECT_EQ(pixelsOf(5).size() + pixelsOf(6).size(), 128u * 8 + 64);
}

// What the importer writes: an RGBA sheet of palette colours (sprite 1 all
// entry 8's red) and a binary map whose tile 1 is sprite 1 and tile 0 empty.
TEST_F(GuideSnippets, AnImportedSheetAndMapLoaded) {
  TempFolder assets("guide_import");
  std::vector<uint8_t> rgba(16 * 8 * 4, 0);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    if ((i / 4) % 16 >= 8) rgba[i] = 255, rgba[i + 2] = 77;
    rgba[i + 3] = 255;
  }
  blittest::writePng(assets / "sheet.png", 16, 8, 4, rgba);
  assets.write("maps/level1.map", std::string("\x03\0\0\0\x01\0\0\0\x01\x00\x01", 11));
  setAssetPath(assets.path());
  blittest::fillScreen(5);
  logged(loadImportedLevel);
  EXPECT_TRUE(filled(0, 0, 7, 7, 8));
  EXPECT_TRUE(filled(8, 0, 15, 7, 5)) << "tile 0 is never drawn";
  EXPECT_TRUE(filled(16, 0, 23, 7, 8));
  EXPECT_EQ(pixelsOf(8).size(), 128u);
}

TEST_F(GuideSnippets, MapFilesLoadedAndSaved) {
  TempFolder assets("guide_maps");
  setAssetPath(assets.path() + "/");
  // The guide's JSON example, and a 2 × 1 binary map.
  assets.write("maps/level1.json", "{\"width\": 4, \"height\": 2,\n"
                                   " \"layers\": [{\"data\": [1, 1, 3, 1,\n"
                                   "                      2, 2, 2, 2]}]}\n");
  const std::string binary("\x02\0\0\0\x01\0\0\0\x07\x09", 10);
  assets.write("maps/level2.map", binary);
  logged([] { loadMap("level1.json"); });
  EXPECT_EQ(mapWidth(), 4);
  EXPECT_EQ(mget(2, 0), 2) << "file value 3 is sprite 2";
  EXPECT_EQ(mget(0, 0), 0);
  EXPECT_EQ(mget(3, 1), 1);

  // The table of file values, and the refusal the guide quotes: 345 in cell
  // (3, 4) of a 4 x 5 map.
  assets.write("maps/level3.tmj", R"({"width": 6, "height": 1, "layers": [{"data": [0, 1, 2, 256, 2.5, "3"]}]})");
  logged([] { loadMap("level3.tmj"); });
  std::vector<int> tiles;
  for (int32_t x = 0; x < mapWidth(); ++x) tiles.push_back(mget(x, 0));
  EXPECT_EQ(tiles, (std::vector<int>{0, 0, 1, 255, 0, 0}));
  std::string cells = "2";
  for (int i = 1; i < 20; ++i) cells += i == 19 ? ", 345" : ", 2";
  assets.write("maps/second_set.json", R"({"width": 4, "height": 5, "layers": [{"data": [)" + cells + "]}]}");
  try {
    loadMap("second_set.json");
    ADD_FAILURE() << "a value above 256 loaded";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::Range);
    EXPECT_EQ(std::string(e.what()), "value out of range: 345 in cell (3, 4) of " + assets.path() + "//maps/second_set.json");
  }
  EXPECT_EQ(mapWidth(), 6) << "the map stays";

  std::string out = logged(mapFilesSnippet).out;
  EXPECT_EQ(out, "read 2 tiles: 2 x1\r\nsaved map: level2.map\r\n");
  EXPECT_EQ(mapWidth(), 2);
  EXPECT_EQ(mget(0, 0), 7);
  EXPECT_EQ(mget(1, 0), 9);
  EXPECT_EQ(assets.read("maps/level2.map"), binary);
}

// The settings snippets write into a fresh per-user folder.
class GuideSettings : public GuideSnippets {
 protected:
  void SetUp() override {
    GuideSnippets::SetUp();
    setBasePath(base.path());
    setWritePath(user.path());
    logged(loadConfig);
  }
  std::string savedFile() const { return user.read("config.ini"); }

  TempFolder base{"guide_base"};
  TempFolder user{"guide_user"};
};

TEST_F(GuideSettings, AValueReadChangedAndSaved) {
  logged(settingsSnippet);
  EXPECT_EQ(savedFile(), "[audio]\nvolume=6\n");
  logged(settingsSnippet);
  EXPECT_EQ(getConfigValue("audio", "volume"), "7");
}

// ---- Input snippets, on SDL's dummy drivers -------------------------------------------

using lumo::testing_support::pushKey;
using lumo::testing_support::pushMotion;
using lumo::testing_support::pushMouseButton;
using lumo::testing_support::pushWheel;

class GuideInput : public lumo::testing_support::SdlInputTest {
 protected:
  void TearDown() override {
    keymapState = KeymapState{};
    pathState = PathState{};
    SdlInputTest::TearDown();
  }
};

TEST_F(GuideInput, HeldPressedAndRepeatingButtons) {
  Moved moved = buttonSnippet([this](const UpdateFunc& update) {
    loopState.updateFunc = update;
    pushKey(true, SDL_SCANCODE_LEFT);
    pushKey(true, SDL_SCANCODE_Z);
    pushKey(true, SDL_SCANCODE_DOWN);
    for (int i = 0; i < 20; ++i) loopStep();
  });
  EXPECT_NEAR(moved.x, 64.0 - 40.0 * 20 / 60, 1e-9);
  EXPECT_EQ(moved.jumps, 1);
  EXPECT_EQ(moved.menuItem, 3) << "updates 1, 13 and 19";
}

TEST_F(GuideInput, MouseInScreenPixels) {
  openWindow();
  pushMotion(40, 80);
  pushMouseButton(true, SDL_BUTTON_LEFT);
  pushWheel(2);
  std::vector<MouseRead> reads;
  onUpdate = [&](int) { reads.push_back(mouseSnippet()); };
  loopStep();
  loopStep();
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_EQ(reads[0].pointer, (Point{10, 20})) << "window pixels divided by the scale of 4";
  EXPECT_TRUE(reads[0].clicked && reads[0].dragging);
  EXPECT_EQ(reads[0].wheel, 2);
  EXPECT_FALSE(reads[1].clicked);
  EXPECT_TRUE(reads[1].dragging);
  EXPECT_EQ(reads[1].wheel, 0);
}

TEST_F(GuideInput, KeyMapEditedInCodeAndAsText) {
  EXPECT_EQ(keyMapSnippet(),
            "Up:Up,W;Down:Down,S;Left:Left,A;Right:Right,D;A:Space;B:K,X;X:Left Shift,Right Shift;Y:C;"
            "L1:F;L2:G;R1:V;R2:B;Start:P;Back:Escape,Backspace");
  pushKey(true, SDL_SCANCODE_SPACE);
  EXPECT_EQ(updatesWhere(1, [] { return btn(LumoButton::A); }), std::vector<int>{1});
}

TEST_F(GuideInput, HotReloadLoadsAChangedMapAgainWithinHalfASecond) {
  TempFolder assets("guide_reload");
  assets.write("sunset.gpl", "GIMP Palette\n0 0 0 black\n255 0 77 red\n");
  blittest::writePng(assets / "sheet.png", 1, 1, 4, {255, 0, 77, 255});
  const std::string map = assets.write("maps/level1.json", R"({"width": 1, "height": 1, "layers": [{"data": [3]}]})");
  setAssetPath(assets.path());
  logged(hotReloadSnippet);
  EXPECT_EQ(spriteState.sheetSlots[0].data, std::vector<uint8_t>{1}) << "red is entry 1 of sunset.gpl";

  const auto written = std::filesystem::last_write_time(map);
  assets.write("maps/level1.json", R"({"width": 2, "height": 1, "layers": [{"data": [4, 5]}]})");
  std::filesystem::last_write_time(map, written + std::chrono::seconds(1));
  std::string out = logged([] {
    for (int i = 0; i < 30; ++i) loopStep();  // half a second of game time
  }).out;
  EXPECT_EQ(out, "reloaded: " + assets.path() + "//maps/level1.json\r\n");
  EXPECT_EQ(tilemapState.tilemap.data, (std::vector<uint8_t>{3, 4}));
}

TEST_F(GuideInput, KeyMapKeptInTheSettings) {
  TempFolder user("guide_keymap");
  setBasePath(user.path());
  setWritePath(user.path());
  logged(loadConfig);
  setKeyMap("A:Space");
  logged(keyMapSettingsSnippet);  // nothing saved yet: saves the edited map
  keymapState = KeymapState{};
  logged(loadConfig);
  logged(keyMapSettingsSnippet);  // restores it
  EXPECT_EQ(getKeyNamesForBtn(LumoButton::A), std::vector<std::string>{"Space"});
  EXPECT_EQ(getConfigValue("input", "keymap"), getKeyMap());
}

TEST_F(GuideInput, GameTimeCountedInUpdates) {
  loopState.updateFunc = timeSnippet();
  Logged lines = logged([] {
    for (int i = 0; i < 61; ++i) loopStep();
  });
  EXPECT_EQ(lines.out, "game time: 0.0\r\ngame time: 1.0\r\n") << "in the first update and the 61st";
}

TEST_F(GuideInput, RawKeysByName) {
  Logged lines;
  bool showDebug = rawKeySnippet([&](const UpdateFunc& update) {
    loopState.updateFunc = update;
    lumo::testing_support::pushKeyStroke(SDL_SCANCODE_F3);
    pushKey(true, SDL_SCANCODE_LSHIFT);
    lines = logged([] {
      for (int i = 0; i < 3; ++i) loopStep();
    });
  });
  EXPECT_TRUE(showDebug);
  EXPECT_EQ(lines.out, "sprinting\r\nsprinting\r\nsprinting\r\n");
}

TEST_F(GuideInput, AReplayForTestsRunsUnpacedAndSavesItsGif) {
  TempFolder work("guide_replay");
  openWindow();
  const std::string cwd = std::filesystem::current_path().string();
  std::filesystem::current_path(work.path());
  logged([] { recordInput("bug.session"); });
  pushMouseButton(true, SDL_BUTTON_LEFT);
  for (int i = 0; i < 10; ++i) loopStep();
  logged(stopRecording);
  bool replayed = false;
  Logged lines = logged([&] {
    replayed = replayInTestsSnippet();
    loopState.loopStarted = true;
    runLoop();
  });
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(replayed);
  EXPECT_EQ(lines.out, "replaying input session: bug.session (10 updates)\r\nreplay ended: bug.session\r\n"
                       "saved recording to: bug.gif\r\n");
  EXPECT_EQ(work.read("bug.gif").substr(0, 6), "GIF89a");
}

// ---- The guide and this file ----------------------------------------------------

// The lines of a file.
std::vector<std::string> linesOf(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct Snippet {
  std::string section;
  std::vector<std::string> lines;
};

// The C++ code blocks of the guide, with the section each stands in.
std::vector<Snippet> guideSnippets(const std::vector<std::string>& guide) {
  std::vector<Snippet> snippets;
  std::string section;
  enum class In { Text, Cpp, OtherCode } in = In::Text;
  for (const std::string& line : guide) {
    if (in == In::Text) {
      if (line.starts_with("## ")) section = line.substr(3);
      if (line == "```cpp") {
        snippets.push_back({section, {}});
        in = In::Cpp;
      } else if (line.starts_with("```")) {
        in = In::OtherCode;
      }
    } else if (line == "```") {
      in = In::Text;
    } else if (in == In::Cpp) {
      snippets.back().lines.push_back(line);
    }
  }
  return snippets;
}

// Whether `lines` appear in `file` one after another, all with one indentation.
bool containsIndented(const std::vector<std::string>& file, const std::vector<std::string>& lines) {
  for (size_t start = 0; start + lines.size() <= file.size(); ++start) {
    const std::string& first = file[start];
    if (!first.ends_with(lines[0])) continue;
    std::string indent = first.substr(0, first.size() - lines[0].size());
    if (indent.find_first_not_of(' ') != std::string::npos) continue;
    bool all = true;
    for (size_t i = 0; i < lines.size() && all; ++i) {
      const std::string& got = file[start + i];
      all = lines[i].empty() ? got.empty() : got == indent + lines[i];
    }
    if (all) return true;
  }
  return false;
}

TEST(GuideText, EverySnippetOfTheGuideStandsInThisFile) {
  std::vector<std::string> guide = linesOf(std::string(LUMO_SOURCE_DIR) + "/docs/lumo.md");
  std::vector<std::string> self = linesOf(std::string(LUMO_SOURCE_DIR) + "/tests/unit/docs/guide_snippets_test.cpp");
  ASSERT_FALSE(guide.empty());
  ASSERT_FALSE(self.empty());
  int checked = 0;
  for (const Snippet& s : guideSnippets(guide)) {
    ASSERT_FALSE(s.lines.empty()) << "an empty snippet in " << s.section;
    EXPECT_TRUE(containsIndented(self, s.lines)) << "not in this file, from \"" << s.section << "\":\n" << s.lines[0];
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
