// The game's callbacks for a long run on SDL's dummy driver and the test
// clock: the left button held throughout, F8, F9 and F10 at intervals, and
// 1,000 window resizes of random sizes. Nothing escapes, every deal and save
// is reported, and resident memory stays flat once the recording ring is
// full. The run is LUMO_SOAK_UPDATES updates long (`make test
// SOAK_UPDATES=100000` for the full soak); 6,000 by default.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "platform/recording_state.hpp"
#include "unit/platform/events_fixture.hpp"
#include "unit/support/temp_folder.hpp"
#include "unit/support/test_system.hpp"

namespace {

using namespace lumo::testing_support;


int soakUpdates() {
  const char* text = std::getenv("LUMO_SOAK_UPDATES");
  int n = text ? std::atoi(text) : 0;
  return n > 0 ? n : 6000;
}

// A display's pace: 16, 17, 17 ms, three updates in 50 ms, nearly every
// pass one update and one draw.
uint32_t displayTicks() {
  static const uint32_t pattern[] = {16, 17, 17};
  static int next = 0;
  testTicks += pattern[next++ % 3];
  return testTicks;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool measuresMemory = false;  // the sanitizer's own bookkeeping grows
#else
constexpr bool measuresMemory = true;
#endif

class GameSoak : public SdlInputTest {
 protected:
  void SetUp() override {
    SdlInputTest::SetUp();
    lumo::setWritePath(user.path() + "/");
    lumo::setAssetPath(std::string(LUMO_SOURCE_DIR) + "/assets/");
    openWindow();
    // Lines are counted, not kept: a long run writes thousands.
    lumo::setLogSink([this](lumo::LogStream, std::string_view line) {
      if (line.starts_with("@[")) ++ranksLines;
      if (line.starts_with("saved screenshot to: ")) ++screenshots;
      if (line.starts_with("created gif")) ++recordings;
      if (line.starts_with("resize event: scale: ")) ++resizeLines;
      if (line.starts_with("unable") || line.starts_with("no frame")) failures.emplace_back(line);
    });
    lumo::loadPaletteCGA();
    lumo::loadFont("font.png", lumo::builtinCharset());
    pegwick::gameState = pegwick::GameState{};
    lumo::loopState.updateFunc = [this](double dt) {
      ++updated;
      pegwick::gameUpdate(dt);
    };
    lumo::loopState.drawFunc = [] { pegwick::gameDraw(); };
    pegwick::gameInit();
    lumo::loopClock.ticks = displayTicks;
    lumo::loopState.lastTicks = displayTicks();
  }
  void TearDown() override {
    lumo::setLogSink(nullptr);
    SdlInputTest::TearDown();
  }

  TempFolder user{"soak_user"};
  int updated = 0;
  int resizeLines = 0;
  int ranksLines = 0;
  int screenshots = 0;
  int recordings = 0;
  std::vector<std::string> failures;
};

TEST_F(GameSoak, HeldButtonKeysAndResizesForALongRun) {
  const int updates = soakUpdates();
  const int resizes = 1000;
  const int resizeEvery = std::max(1, updates / (resizes + 1));
  const int screenshotEvery = 1000;
  const int recordingEvery = std::max(2000, updates / 4);
  const int restartEvery = 2500;  // the first restart after the ring is full
  std::mt19937 random(12345);
  std::uniform_int_distribution<int32_t> side(1, 4096);

  pushMouseButton(true, SDL_BUTTON_LEFT);
  int resized = 0;
  int ringFullAt = 0;
  int64_t ringFullMemory = 0;
  int64_t mostMemory = 0;
  // Each action once the update count reaches its next multiple.
  struct Every {
    int interval;
    int next;
  };
  Every resize{resizeEvery, resizeEvery}, screenshot{screenshotEvery, screenshotEvery},
      recording{recordingEvery, recordingEvery}, restart{restartEvery, 2 * restartEvery}, sample{250, 250};
  auto due = [this](Every& e) {
    if (updated < e.next) return false;
    e.next += e.interval;
    return true;
  };
  while (updated < updates) {
    if (due(resize) && resized < resizes) {
      pushWindowEvent(SDL_WINDOWEVENT_RESIZED, side(random), side(random));
      ++resized;
    }
    if (due(screenshot)) pushKeyStroke(SDL_SCANCODE_F10);
    if (due(recording)) pushKeyStroke(SDL_SCANCODE_F9);
    if (due(restart)) pushKeyStroke(SDL_SCANCODE_F8);
    // Measured from a moment after the recording ring is first full, once
    // every action has run at least once (the first large window, a save).
    const lumo::RingBuffer<lumo::Surface>& ring = lumo::recordingState.recordFrames;
    if (ringFullAt == 0 && ring.length > 0 && ring.size == ring.length) ringFullAt = updated;
    if (due(sample) && ringFullAt != 0 && updated >= ringFullAt + 1000) {
      if (ringFullMemory == 0) ringFullMemory = residentBytes();
      mostMemory = std::max(mostMemory, residentBytes());
    }
    ASSERT_NO_THROW(lumo::loopStep()) << "update " << updated;
  }

  EXPECT_EQ(resized, resizes);
  EXPECT_EQ(resizeLines, resizes) << "every resize rescaled the picture";
  // A key pressed in the last pass is not handled any more.
  EXPECT_NEAR(screenshots, updates / screenshotEvery, 1);
  EXPECT_NEAR(recordings, updates / recordingEvery, 1);
  EXPECT_GE(lumo::loopState.frame, updates);
  EXPECT_TRUE(failures.empty()) << failures.front();
  // The first hand in gameInit, then one every 13 updates while held.
  EXPECT_NEAR(ranksLines, 1 + updates / 13, 1);
  const pegwick::GameState& g = pegwick::gameState;
  EXPECT_EQ(g.total, g.fifteens + g.flush + g.pairs + g.runs + g.knobs);
  EXPECT_NE(ringFullMemory, 0) << "the ring never filled";
  if (measuresMemory) {
    EXPECT_LE(mostMemory - ringFullMemory, 5 << 20)
        << "resident memory grew from " << ringFullMemory << " to " << mostMemory << " bytes";
  }
}

}  // namespace
