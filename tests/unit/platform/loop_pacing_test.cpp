// A window whose presents do not wait for the display (SDL's dummy driver
// returns from them at once): after each pass the loop sleeps until its next
// update is due, and leaves updates and draws as they were. A present that
// waits for the display keeps the loop as it was.
#include <gtest/gtest.h>

#include "unit/platform/events_fixture.hpp"

namespace {

using namespace lumo;
using namespace lumo::testing_support;
using Delays = std::vector<uint32_t>;

uint32_t manualNow = 0;
uint32_t manualTicks() { return manualNow; }

class LoopPacing : public SdlInputTest {
 protected:
  void SetUp() override {
    SdlInputTest::SetUp();
    openWindow();
    // As measured after a few frames: the dummy driver's presents return at once.
    windowState.presentMilliseconds = 0.0;
    loopState.drawFunc = [this] { ++draws; };
    loopClock.ticks = manualTicks;
    manualNow = 5000;
    loopState.lastTicks = manualNow;
    loopState.timeAccumulator = 0.0;
    testDelays.clear();
  }

  // One pass after `ms` milliseconds; the delays it asked for.
  Delays passAfter(uint32_t ms) {
    testDelays.clear();
    manualNow += ms;
    loopStep();
    return testDelays;
  }

  int draws = 0;
};

TEST_F(LoopPacing, SleepsUntilTheNextUpdateIsDue) {
  // 22 ms: one update and its draw (flip yields with 0, the update with 0),
  // then 16.67 - 5.33 ms to the next update: 12 after rounding up.
  EXPECT_EQ(passAfter(22), (Delays{0, 0, 12}));
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(draws, 1);
  // 12 ms later the next update is due and runs; 0.67 ms are left over.
  EXPECT_EQ(passAfter(12), (Delays{0, 0, 16}));
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(draws, 2);
  // Woken early (no update due): sleeps the rest of the way only.
  EXPECT_EQ(passAfter(10), (Delays{6}));
  EXPECT_EQ(updates, 2);
}

TEST_F(LoopPacing, UnfocusedUpdatesKeepTheirDelayAndAStoppedGameStillPolls) {
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(passAfter(22), (Delays{0, 10, 12}));
  speed(0);
  EXPECT_EQ(passAfter(30), (Delays{17})) << "one step's worth while nothing moves";
  EXPECT_EQ(updates, 1);
}

TEST_F(LoopPacing, APresentThatWaitsForTheDisplayPacesTheLoopAlone) {
  windowState.vsyncRequested = true;
  windowState.presentMilliseconds = 16.0;
  // Keep the measured wait: the dummy driver's presents return at once.
  loopState.drawFunc = [this] {
    ++draws;
    windowState.presentMilliseconds = 16.0;
  };
  EXPECT_EQ(passAfter(22), (Delays{0, 0}));
  EXPECT_EQ(passAfter(5), Delays{});
  EXPECT_EQ(updates, 1);
  // Claimed vertical sync whose presents return at once is no pacing:
  // 10.33 + 12 ms make one update and leave 5.67 ms, 11 to go.
  windowState.presentMilliseconds = 0.2;
  loopState.drawFunc = [this] { ++draws; };
  EXPECT_EQ(passAfter(12), (Delays{0, 0, 11}));
}

}  // namespace
