// How much of the play is kept for screenshots and recordings, and the
// frames kept.
#pragma once

#include <cstdint>
#include <string>

#include "lumo/lumo.hpp"
#include "platform/ring_buffer.hpp"
#include "support/files.hpp"

namespace lumo {

struct RecordingState {
  int32_t recordSeconds = 30;  // 0 or less turns capturing off
  bool fullSpeedGif = true;    // every frame, or every other frame
  Surface recordFrame;         // staging copy of the screen, screenWidth × screenHeight
  RingBuffer<Surface> recordFrames = newRingBuffer<Surface>(0);  // oldest first
  // The date and time that names saved files (replaceable in tests).
  std::string (*timestamp)() = localTimestamp;
};

extern RecordingState recordingState;

}  // namespace lumo
