// Putting the whole framework back: every module changed away from its start
// values, a window open, then one reset.
#include <SDL.h>
#include <gtest/gtest.h>

#include "lumo/circle_state.hpp"
#include "lumo/draw_state.hpp"
#include "lumo/font_state.hpp"
#include "lumo/input_state.hpp"
#include "lumo/loop_state.hpp"
#include "lumo/palette_state.hpp"
#include "lumo/random_state.hpp"
#include "lumo/reset_state.hpp"
#include "lumo/sprite_state.hpp"
#include "platform/events.hpp"
#include "platform/keymap_state.hpp"
#include "platform/paths_state.hpp"
#include "platform/recording_state.hpp"
#include "platform/window_state.hpp"
#include "unit/support/log_capture.hpp"

namespace {

using namespace lumo;
using lumo::testing_support::logged;

// Resets before and after each test so that no state from another test leaks in or out; SDL video
// starts first because the test opens a real window.
class ResetState : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    resetState();
  }
  void TearDown() override {
    // The reset runs before SDL_Quit, so the window it closes still belongs to a running SDL.
    resetState();
    SDL_Quit();
  }
};

TEST_F(ResetState, PutsEveryModuleBackAndClosesTheWindow) {
  // Each call moves one module away from its start values; logged catches the lines they write.
  logged([] {
    createWindow("reset", 64, 32, 2, false);
    loadPalettePico8();
    pal(1, 2);
    setColor(5);
    setCamera(3, 4);
    setSpritesheet(3);
    setFont(2);
    addController(newLumoController(-1));
    pressMouseButton(0);
    moveMouse(5, 6);
    fps(30);
    speed(2);
    // After shutdown, the reset has to restore keepRunning to true.
    shutdown();
    srand(7);
    newMap(4, 4);
    circ(64, 64, 10);
    fset(1, 3);
    setKeyMap("A:Space");
    setWritePath("/tmp/elsewhere");
    setEventFunc([](const SDL_Event&) { return true; });
    setRecordSeconds(5);
  });
  // The id is read before the reset nulls the pointer, so SDL itself can later confirm the window
  // was destroyed.
  const uint32_t windowId = SDL_GetWindowID(windowState.window);
  ASSERT_NE(windowId, 0u);

  resetState();

  EXPECT_EQ(windowState.window, nullptr);
  EXPECT_EQ(windowState.renderer, nullptr);
  EXPECT_EQ(windowState.screenTexture, nullptr);
  EXPECT_EQ(windowState.screenPixels, nullptr);
  EXPECT_EQ(SDL_GetWindowFromID(windowId), nullptr) << "the window is closed, not forgotten";
  const DrawState& ds = drawState;
  // The start values are a 128 by 128 screen, colour 0 and camera at the origin; the clip edges
  // are 127, the last pixel index on each axis.
  EXPECT_EQ((std::vector<int32_t>{ds.screen.w, ds.screen.h, ds.screenWidth, ds.screenHeight, ds.currentColor,
                                  ds.cameraX, ds.cameraY, ds.clipRight, ds.clipBottom}),
            (std::vector<int32_t>{128, 128, 128, 128, 0, 0, 0, 127, 127}));
  EXPECT_EQ(ds.drawMap, identityColorMap());
  EXPECT_EQ(paletteState.palette, PaletteState{}.palette);
  EXPECT_EQ(spriteState.spritesheet, 0);
  EXPECT_EQ(fontState.currentFont, 0);
  EXPECT_TRUE(inputState.controllers.empty());
  EXPECT_FALSE(mousebtn(0));
  EXPECT_FALSE(hasMouse());
  EXPECT_EQ(mouse(), (Point{0, 0}));
  EXPECT_EQ(fps(), 60);
  EXPECT_EQ(loopState.speedMultiplier, 1);
  EXPECT_TRUE(loopState.keepRunning);
  // Both seed words return to zero, not to the values left by srand(7).
  EXPECT_EQ((std::vector<uint64_t>{randomState.s0, randomState.s1}), (std::vector<uint64_t>{0, 0}));
  EXPECT_EQ(mapWidth(), 0);
  EXPECT_EQ(circleState.walkedPositions, 0);
  EXPECT_EQ(fget(1), 0);
  EXPECT_EQ(keymapState.keymap, KeymapState{}.keymap);
  EXPECT_EQ(pathState.writePath, "");
  EXPECT_FALSE(eventState.eventFunc);
  // The record length goes back from 5 seconds to its start value of 30.
  EXPECT_EQ(getRecordSeconds(), 30);
  EXPECT_EQ(recordingState.recordFrames.length, 0);
}

}  // namespace
