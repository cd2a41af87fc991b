// The recording ring: its capacity from the settings and the frame rate,
// which frames `flip` captures, and a full ring capturing without
// allocating.
#include <gtest/gtest.h>

#include "unit/platform/recording_fixture.hpp"

namespace {

using namespace lumo;
using namespace lumo::testing_support;

using RecordBuffer = RecordingTest;

// The capacity is seconds times frames kept per second. At full speed 2 s at 61 fps gives 122. At
// half speed the rate is halved first, so 61 / 2 = 30 and 30 × 2 = 60, not 122 / 2 = 61. Zero or
// negative seconds give a length of 1, and 1 fps at half speed gives 0.
TEST_F(RecordBuffer, CapacityFollowsTheSecondsTheSpeedAndTheFrameRate) {
  struct Case {
    int32_t seconds;
    bool fullSpeed;
    int32_t frameRate;
    int32_t capacity;
  };
  const Case cases[] = {
      {30, true, 60, 1800},  // the defaults
      {30, false, 60, 900},  {2, true, 61, 122},  {2, false, 61, 60},  // 61 / 2 truncated
      {0, true, 60, 1},      {-4, false, 60, 1},  {1, false, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s, full speed " << c.fullSpeed << ", " << c.frameRate << " fps");
    // The frame rate is set before the two settings, because setRecordSeconds is what rebuilds the
    // ring from it.
    fps(c.frameRate);
    setFullSpeedGif(c.fullSpeed);
    setRecordSeconds(c.seconds);
    const RingBuffer<Surface>& ring = recordingState.recordFrames;
    EXPECT_EQ(ring.length, c.capacity);
    EXPECT_EQ(ring.data.size(), static_cast<size_t>(c.capacity));
    EXPECT_EQ(ring.size, 0);
    EXPECT_EQ(ring.tail, -1);
    // The staging frame is made at the screen's 128 × 128 and zeroed with each rebuild.
    EXPECT_EQ(recordingState.recordFrame.data, std::vector<uint8_t>(128 * 128, 0));
    EXPECT_EQ(recordingState.recordFrame.w, 128);
    EXPECT_EQ(recordingState.recordFrame.h, 128);
  }
}

// INT32_MAX seconds times 60 frames overflows, so an Overflow error is thrown.
TEST_F(RecordBuffer, ARingTooLargeToCountIsRefusedAndTheFramesStay) {
  captureRange(1, 2);
  try {
    setRecordSeconds(INT32_MAX);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::Overflow);
    EXPECT_STREQ(e.what(), "over- or underflow");
  }
  // The setting is stored even though the ring is not rebuilt: frames 1 and 2 and the default
  // length of 1800 survive.
  EXPECT_EQ(getRecordSeconds(), INT32_MAX);
  EXPECT_EQ(heldStamps(), iota(1, 2));
  EXPECT_EQ(recordingState.recordFrames.length, 1800);
}

// Without a window, the settings are stored but no ring or staging frame exists. Opening the
// window builds both: 2 s at half of 60 fps gives 60.
TEST_F(RecordBuffer, WaitsForTheWindowAndKeepsTheFrameRateUntilRemade) {
  freshState();
  setRecordSeconds(2);
  setFullSpeedGif(false);
  EXPECT_EQ(recordingState.recordFrames.length, 0);
  EXPECT_TRUE(recordingState.recordFrame.data.empty());
  EXPECT_EQ(getRecordSeconds(), 2);
  EXPECT_FALSE(getFullSpeedGif());

  openWindow();
  EXPECT_EQ(recordingState.recordFrames.length, 60);
  EXPECT_EQ(recordingState.recordFrame.data.size(), 128u * 128u);

  // Changing the frame rate alone keeps the old length; only createRecordBuffer applies it, giving
  // 2 × 15 = 30.
  fps(30);
  EXPECT_EQ(recordingState.recordFrames.length, 60);
  createRecordBuffer();
  EXPECT_EQ(recordingState.recordFrames.length, 30);
}

// Each call empties the ring even when it sets the defaults of 30 s at full speed again; the
// length stays 1800.
TEST_F(RecordBuffer, SettingsAndF8DiscardTheFramesCaptured) {
  const std::vector<std::pair<const char*, std::function<void()>>> discards = {
      {"setRecordSeconds", [] { setRecordSeconds(30); }},
      {"setFullSpeedGif", [] { setFullSpeedGif(true); }},
      {"createRecordBuffer", [] { createRecordBuffer(); }},
  };
  for (const auto& [name, discard] : discards) {
    SCOPED_TRACE(name);
    captureRange(1, 3);
    ASSERT_EQ(heldStamps(), iota(1, 3));
    discard();
    EXPECT_EQ(recordingState.recordFrames.size, 0);
    EXPECT_EQ(recordingState.recordFrames.length, 1800);
  }
}

// Resizing the window alone keeps the last seconds of play; a screen that
// changes size with the window starts the recording anew.
TEST_F(RecordBuffer, AWindowResizeKeepsTheFramesUnlessTheScreenChangesSize) {
  captureRange(1, 3);
  // With a fixed-size screen, resizing leaves the screen at 128 wide and the frames held.
  logged([] { resize(800, 600); });
  EXPECT_EQ(drawState.screenWidth, 128) << "a fixed-size screen";
  EXPECT_EQ(heldStamps(), iota(1, 3));
  logged([] { fixedSize(false); });
  // Once the screen follows the window, 800 × 600 makes it 170 wide and the ring is emptied at the
  // same length.
  logged([] { resize(800, 600); });
  ASSERT_EQ(drawState.screenWidth, 170);
  EXPECT_EQ(recordingState.recordFrames.size, 0);
  EXPECT_EQ(recordingState.recordFrames.length, 1800);
}

// The staging frame takes the new 170 × 128 size, and a captured frame carries that width.
TEST_F(RecordBuffer, ARecordFrameFollowsAScreenThatFollowsTheWindow) {
  logged([] {
    fixedSize(false);
    setScreenSize(800, 600);
  });
  ASSERT_EQ(drawState.screenWidth, 170);
  EXPECT_EQ(recordingState.recordFrame.w, 170);
  EXPECT_EQ(recordingState.recordFrame.h, 128);
  EXPECT_EQ(recordingState.recordFrame.data.size(), 170u * 128u);
  drawState.screen.data.assign(drawState.screen.data.size(), 9);
  captureFrame();
  EXPECT_EQ(recordingState.recordFrames.at(0).data, std::vector<uint8_t>(170 * 128, 9));
  EXPECT_EQ(recordingState.recordFrames.at(0).w, 170);
}

using Capture = RecordingTest;

TEST_F(Capture, FlipCapturesTheScreenAsDrawn) {
  drawFrame(5);
  const std::vector<uint8_t> drawn = drawState.screen.data;
  loopState.frame = 5;
  flip();
  ASSERT_EQ(recordingState.recordFrames.size, 1);
  Surface newest = recordingState.recordFrames[0];
  EXPECT_EQ(newest.data, drawn);
  EXPECT_EQ(newest.w, 128);
  EXPECT_EQ(newest.h, 128);
}

// At half speed only even frame numbers are kept, judged by loopState.frame alone, so frames 1 to
// 9 keep 2, 4, 6 and 8. Zero or negative seconds keep nothing, even though the ring's length is 1.
TEST_F(Capture, TheFrameCounterPicksTheFramesKept) {
  struct Case {
    bool fullSpeed;
    int32_t seconds;
    std::vector<int32_t> kept;  // of the frames numbered 1 to 9
  };
  const Case cases[] = {
      {true, 30, iota(1, 9)},
      {false, 30, iota(2, 8, 2)},  // the even ones, whatever the first was
      {true, 0, {}},
      {false, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "full speed " << c.fullSpeed << ", " << c.seconds << " s");
    setFullSpeedGif(c.fullSpeed);
    setRecordSeconds(c.seconds);
    captureRange(1, 9);
    EXPECT_EQ(heldStamps(), c.kept);
  }
}

// After 185 captures into a ring of 60, only 126 to 185 remain, since 185 − 60 + 1 = 126. Every
// slot and the staging frame keep their original buffers, so overwriting reuses the same memory.
TEST_F(Capture, AFullRingKeepsTheNewestFramesInTheSameMemory) {
  setRecordSeconds(1);  // 60 frames
  captureRange(1, 60);
  std::vector<const uint8_t*> storage;
  for (const Surface& slot : recordingState.recordFrames.data) storage.push_back(slot.data.data());
  const uint8_t* staging = recordingState.recordFrame.data.data();

  captureRange(61, 185);
  EXPECT_EQ(heldStamps(), iota(126, 185));
  for (size_t i = 0; i < storage.size(); ++i) {
    EXPECT_EQ(recordingState.recordFrames.data[i].data.data(), storage[i]) << "slot " << i;
  }
  EXPECT_EQ(recordingState.recordFrame.data.data(), staging);
  // Whole frames, not just their stamps.
  drawFrame(185);
  // at(59) is the newest slot, so it must match frame 185 redrawn pixel for pixel.
  EXPECT_EQ(recordingState.recordFrames.at(59).data, drawState.screen.data);
}

}  // namespace
