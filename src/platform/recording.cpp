// The ring of the last seconds of play: its size and the capture of every
// presented frame.
#include "platform/recording_state.hpp"

#include <algorithm>

#include "lumo/draw_state.hpp"
#include "lumo/loop_state.hpp"
#include "platform/platform.hpp"
#include "platform/window_state.hpp"
#include "support/checked.hpp"

namespace lumo {

RecordingState recordingState;

namespace {

int32_t ringCapacity(const RecordingState& rs) {
  if (rs.recordSeconds < 1) return 1;
  const int32_t rate = loopState.frameRate;
  return checkedMul(rs.recordSeconds, rs.fullSpeedGif ? rate : toPint(rate / 2.0));
}

}  // namespace

void createRecordBuffer() {
  // Before the window there is no screen size to record at; the settings
  // take effect when the window is created.
  if (!windowState.window) return;
  RecordingState& rs = recordingState;
  const DrawState& ds = drawState;
  if (rs.recordFrame.data.empty() || rs.recordFrame.w != ds.screenWidth || rs.recordFrame.h != ds.screenHeight) {
    rs.recordFrame = newSurface(ds.screenWidth, ds.screenHeight);
  }
  const int32_t capacity = ringCapacity(rs);
  // The old frames go first, so the new ring never shares memory with them.
  rs.recordFrames = RingBuffer<Surface>{};
  rs.recordFrames = newRingBuffer<Surface>(capacity);
}

void captureFrame() {
  RecordingState& rs = recordingState;
  if (rs.recordSeconds <= 0) return;
  // At half speed the frame counter picks the frames: the even ones.
  if (!rs.fullSpeedGif && loopState.frame % 2 != 0) return;
  const Surface& screen = drawState.screen;
  if (rs.recordFrame.data.empty() || screen.data.size() != rs.recordFrame.data.size()) return;
  std::copy(screen.data.begin(), screen.data.end(), rs.recordFrame.data.begin());
  add(rs.recordFrames, rs.recordFrame);
}

int64_t framesKeptBack() {
  const RecordingState& rs = recordingState;
  if (rs.recordSeconds <= 0) return 1;
  return int64_t{rs.recordFrames.length} * (rs.fullSpeedGif ? 1 : 2);
}

void setRecordSeconds(int32_t seconds) {
  recordingState.recordSeconds = seconds;
  createRecordBuffer();
}

int32_t getRecordSeconds() { return recordingState.recordSeconds; }

void setFullSpeedGif(bool on) {
  recordingState.fullSpeedGif = on;
  createRecordBuffer();
}

bool getFullSpeedGif() { return recordingState.fullSpeedGif; }

}  // namespace lumo
