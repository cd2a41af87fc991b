// A frame that would show what the window already shows is not presented:
// counted on the test clock, an unchanged screen is presented once, then
// again only when a pixel, a palette entry or the display map changes, a
// window event asks for a redraw, or a second has passed. The recording
// ring still gets every frame, and a skipped present leaves the loop to
// pace itself.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "lumo/draw_state.hpp"
#include "lumo/palette_state.hpp"
#include "platform/recording_state.hpp"
#include "unit/platform/events_fixture.hpp"

namespace {

using namespace lumo;
using namespace lumo::testing_support;

uint32_t manualNow = 0;
uint32_t manualTicks() { return manualNow; }

class PresentSkip : public SdlInputTest {
 protected:
  void SetUp() override {
    SdlInputTest::SetUp();
    openWindow();
    loadPalettePico8();
    loopClock.ticks = manualTicks;
    manualNow = 5000;
    flip();  // the first frame is always shown
    presentsBefore = windowState.presents;
  }

  // Presents made by `frames` flips, 16 ms apart.
  uint64_t presentsIn(int frames) {
    const uint64_t before = windowState.presents;
    for (int i = 0; i < frames; ++i) {
      manualNow += 16;
      flip();
    }
    return windowState.presents - before;
  }

  // Handles the queued events as a loop pass does.
  static void handleEvents() { checkInput(); }

  uint64_t presentsBefore = 0;
};

TEST_F(PresentSkip, AnUnchangedScreenIsPresentedOnce) {
  EXPECT_EQ(presentsBefore, 1u);
  EXPECT_EQ(presentsIn(30), 0u);
  // Drawing the same pixels again changes nothing either.
  pset(3, 4, 0);
  EXPECT_EQ(presentsIn(30), 0u);
}

TEST_F(PresentSkip, AChangeOfWhatTheWindowWouldShowIsPresentedOnce) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"a pixel", [] { pset(5, 6, 7); }},
      {"the pixel back", [] { pset(5, 6, 0); }},
      {"a palette entry", [] { paletteState.palette[3] = RGB(1, 2, 3); }},
      {"a palette entry not on the screen", [] { paletteState.palette[15] = RGB(9, 9, 9); }},
      {"the display map", [] { drawState.displayMap[0] = 8; }},
      {"the display map of an index not on the screen", [] { drawState.displayMap[200] = 3; }},
      {"the window's size", [] { SDL_SetWindowSize(windowState.window, 600, 512); }},
      {"the destination rectangle", [] { windowState.destinationRect.x += 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_EQ(presentsIn(1), 1u);
    EXPECT_EQ(presentsIn(20), 0u);
  }
}

TEST_F(PresentSkip, AWindowEventThatMayLoseThePictureBringsAPresent) {
  struct Case {
    const char* what;
    uint8_t event;
    bool redraws;
  };
  const Case cases[] = {
      {"exposed", SDL_WINDOWEVENT_EXPOSED, true},
      {"shown", SDL_WINDOWEVENT_SHOWN, true},
      {"restored", SDL_WINDOWEVENT_RESTORED, true},
      {"maximised", SDL_WINDOWEVENT_MAXIMIZED, true},
      {"focus gained", SDL_WINDOWEVENT_FOCUS_GAINED, true},
      {"focus lost", SDL_WINDOWEVENT_FOCUS_LOST, true},
      {"size changed", SDL_WINDOWEVENT_SIZE_CHANGED, true},
      {"moved", SDL_WINDOWEVENT_MOVED, false},
      {"pointer entered", SDL_WINDOWEVENT_ENTER, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::internal::CaptureStdout();
    pushWindowEvent(c.event);
    handleEvents();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(presentsIn(1), c.redraws ? 1u : 0u);
    EXPECT_EQ(presentsIn(20), 0u);
  }
}

TEST_F(PresentSkip, AResizeEventAndFullscreenBringAPresent) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  pushWindowEvent(SDL_WINDOWEVENT_RESIZED, 512, 512);
  handleEvents();
  const uint64_t afterResize = presentsIn(1);
  setFullscreen(false);  // the window manager may repaint, whatever the state
  const uint64_t afterFullscreen = presentsIn(1);
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(afterResize, 1u);
  EXPECT_EQ(afterFullscreen, 1u);
  EXPECT_EQ(presentsIn(20), 0u);
}

TEST_F(PresentSkip, AnUnchangedScreenIsPresentedAgainEverySecond) {
  // 16 ms apart: the frame 1008 ms after the last present is the 63rd.
  EXPECT_EQ(presentsIn(62), 0u);
  EXPECT_EQ(presentsIn(1), 1u);
  EXPECT_EQ(presentsIn(62), 0u);
  EXPECT_EQ(presentsIn(1), 1u);
  // The tick counter's wrap is no second passing.
  manualNow = 0xFFFFFFF0u;
  flip();
  EXPECT_EQ(presentsIn(10), 0u);
}

TEST_F(PresentSkip, TheRecordingRingGetsEveryFrameShownOrNot) {
  setFullSpeedGif(true);
  const RingBuffer<Surface>& ring = recordingState.recordFrames;
  const int32_t held = ring.size;
  for (int32_t n = 0; n < 10; ++n) {
    // Frames 0-4 change the screen; 5-9 repeat the last picture.
    if (n < 5) pset(n, 0, 1 + n);
    loopState.frame = n;
    manualNow += 16;
    flip();
    ASSERT_EQ(ring.size, held + n + 1);
    EXPECT_EQ(ring.at(ring.size - 1).data, drawState.screen.data) << "frame " << n;
  }
  EXPECT_EQ(windowState.presents, presentsBefore + 5);
}

TEST_F(PresentSkip, ASkippedPresentLeavesTheLoopToPaceItself) {
  // A display that waits for its refresh: the loop alone is not paced.
  windowState.vsyncRequested = true;
  windowState.presentMilliseconds = 16.0;
  loopState.lastTicks = manualNow;
  loopState.timeAccumulator = 0.0;
  testDelays.clear();
  pset(1, 1, 9);  // a changed picture: presented, the display paces
  manualNow += 22;
  loopStep();
  EXPECT_EQ(testDelays, (std::vector<uint32_t>{0, 0}));
  EXPECT_EQ(windowState.presents, presentsBefore + 1);
  windowState.presentMilliseconds = 16.0;  // the dummy driver does not wait
  // Unchanged: nothing waited for the display, so the loop sleeps until its
  // next update is due: 17.33 ms make one update and leave 0.67, 16 to go.
  testDelays.clear();
  manualNow += 12;
  loopStep();
  EXPECT_EQ(testDelays, (std::vector<uint32_t>{0, 0, 16}));
  EXPECT_EQ(windowState.presents, presentsBefore + 1);
}

}  // namespace
