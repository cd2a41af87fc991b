// The game recorded and replayed: its callbacks on SDL's dummy driver and
// the test clock, played with clicks, holds and pointer moves while its
// input goes into a session file, then run again from that file. The ranks
// lines and the GIF of the last frames must come out the same, at the
// game's pace and unpaced.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "game/game.hpp"
#include "lumo/random_state.hpp"
#include "unit/platform/events_fixture.hpp"
#include "unit/support/log_capture.hpp"
#include "unit/support/temp_folder.hpp"

namespace {

using namespace lumo::testing_support;

// What one run of the game wrote and left.
struct Played {
  std::string ranksLines;  // the "@[...]" lines, in order
  std::string gif;         // the GIF of the frames kept at the end
  int draws = 0;
};

class GameReplay : public SdlInputTest {
 protected:
  // The game as it starts: window, palette, font, callbacks, the first
  // deal; the generator seeded with `seed` first, as `init` would from the
// clock; the test clock of a display.
  void startGame(int32_t seed, const std::function<void()>& beforeInit) {
    displayPasses = 0;
    lumo::loopClock = {passTicks, recordDelay};
    lumo::resetState();
    logged([] { lumo::addController(lumo::newLumoController(-1)); });
    lumo::setWritePath(folder.path() + "/");
    lumo::setAssetPath(std::string(LUMO_SOURCE_DIR) + "/assets/");
    openWindow();
    lumo::setRecordSeconds(2);  // the last 120 frames
    lumo::loadPaletteCGA();
    lumo::loadFont("font.png", lumo::builtinCharset());
    lumo::setLogSink([this](lumo::LogStream, std::string_view line) {
      if (line.starts_with("@[")) played.ranksLines += line;
      else other += line;
    });
    played = Played{};
    pegwick::gameState = pegwick::GameState{};
    lumo::loopState.updateFunc = [](double dt) { pegwick::gameUpdate(dt); };
    lumo::loopState.drawFunc = [this] {
      ++played.draws;
      pegwick::gameDraw();
    };
    lumo::randomize(seed);
    beforeInit();
    pegwick::gameInit();
    pass();
    // Half a step owed: with passes 17, 17 and 16 ms apart the account then
    // stays between one and two steps, so every pass updates once and draws.
    lumo::loopState.timeAccumulator = lumo::loopState.timeStep / 2;
  }

  // A display's pace at 60 Hz, 50 ms for three passes: the clock moves
  // between passes only, however often a pass reads it.
  static uint32_t passTicks() { return testTicks; }
  static void pass() {
    static const uint32_t pattern[] = {17, 17, 16};
    testTicks += pattern[displayPasses++ % 3];
    lumo::loopStep();
  }
  static inline int displayPasses = 0;

  void TearDown() override {
    lumo::setLogSink(nullptr);
    SdlInputTest::TearDown();
  }

  Played finish(const std::string& gifName) {
    logged([&] { lumo::saveRecordingAs(folder / gifName); });
    played.gif = folder.read(gifName);
    return played;
  }

  // Ten seconds of play: the pointer moves about, a hold of two seconds
  // deals every 13 updates, quick clicks, a right click, a held key.
  Played playLive(const std::string& session) {
    startGame(1234, [&] { logged([&] { lumo::recordInput(session); }); });
    auto pass = [](int n) {
      for (int i = 0; i < n; ++i) GameReplay::pass();
    };
    for (int i = 0; i < 30; ++i) {
      pushMotion(20 + 12 * i, 30 + 7 * i);
      pass(2);
    }
    pushMouseButton(true, SDL_BUTTON_LEFT);
    pass(120);
    pushMouseButton(false, SDL_BUTTON_LEFT);
    for (int i = 0; i < 12; ++i) {
      pushMouseButton(true, SDL_BUTTON_LEFT);
      pushMouseButton(false, SDL_BUTTON_LEFT);
      pushMotion(300 - 9 * i, 200 + 11 * i);
      pass(5 + 3 * i);
    }
    pushMouseButton(true, SDL_BUTTON_RIGHT);
    pushKey(true, SDL_SCANCODE_Z);
    pass(20);
    pushMouseButton(false, SDL_BUTTON_RIGHT);
    pushMouseButton(true, SDL_BUTTON_LEFT);
    pass(600 - lumo::frameCount());
    logged(lumo::stopRecording);
    return finish("live.gif");
  }

  // The session replayed in a fresh game started from another seed; the
  // loop turns until the replay says it ended.
  Played replay(const std::string& session, lumo::ReplayPace pace) {
    bool ended = false;
    startGame(99, [&] {
      logged([&] { EXPECT_TRUE(lumo::replayInput(session, [&] { ended = true; }, pace)); });
    });
    // Live input meanwhile is not the game's.
    pushMouseButton(true, SDL_BUTTON_LEFT);
    pushMotion(2, 2);
    for (int passes = 0; !ended && passes < 1000; ++passes) logged(pass);
    EXPECT_TRUE(ended);
    EXPECT_EQ(lumo::frameCount(), 600);
    return finish(pace == lumo::ReplayPace::Unpaced ? "unpaced.gif" : "replay.gif");
  }

  TempFolder folder{"lumo_game_replay"};
  Played played;
  std::string other;
};

TEST_F(GameReplay, TheReplayDealsTheSameHandsAndShowsTheSameFrames) {
  const std::string session = folder / "game.session";
  const Played live = playLive(session);
  ASSERT_GT(std::count(live.ranksLines.begin(), live.ranksLines.end(), '\n'), 15) << live.ranksLines;
  ASSERT_GT(live.gif.size(), 1000u) << other;

  const Played paced = replay(session, lumo::ReplayPace::RealTime);
  EXPECT_EQ(paced.ranksLines, live.ranksLines);
  EXPECT_TRUE(paced.gif == live.gif) << "the GIFs differ";
  EXPECT_EQ(paced.draws, live.draws);

  const Played unpaced = replay(session, lumo::ReplayPace::Unpaced);
  EXPECT_EQ(unpaced.ranksLines, live.ranksLines);
  EXPECT_TRUE(unpaced.gif == live.gif) << "the GIFs differ";
  EXPECT_EQ(unpaced.draws, 120) << "only the frames the GIF keeps are drawn";
}

}  // namespace
