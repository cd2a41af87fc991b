// The fixed-step frame loop.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "lumo/asset_watch_state.hpp"
#include "lumo/input_session.hpp"
#include "lumo/input_state.hpp"
#include "lumo/loop_state.hpp"

namespace lumo {

bool loopFrame() {
  if (!loopState.keepRunning) return false;
  loopStep();
  return loopState.keepRunning;
}

void runLoop() {
  while (loopFrame()) {
  }
}

namespace {

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Without a display that paces the presents, the loop would poll at full
// speed: wait until the next update is due (just after, never before).
void sleepUntilNextUpdate() {
  const LoopState& s = loopState;
  double seconds = s.timeStep;  // a stopped game still polls its input
  if (s.speedMultiplier > 0) seconds = (s.timeStep - s.timeAccumulator) / s.speedMultiplier;
  // Rounded up, less a hair so that float noise in a whole number of
  // milliseconds does not add one.
  const double milliseconds = std::ceil(std::clamp(seconds, 0.0, s.timeStep) * 1000.0 - 1e-6);
  if (milliseconds >= 1.0) platformDelay(static_cast<uint32_t>(milliseconds));
}

// One update: the replay's changes for it, the devices' counters, the
// application, the axes' previous values and the frame counter.
void updateOnce() {
  LoopState& s = loopState;
  // Changed assets are in place before the update and the draw that use them.
  watchAssetsStep();
  sessionBeforeUpdate();
  for (const LumoController& c : inputState.controllers) update(c);
  ageKeys();
  // Called through copies: a callback may replace itself by calling `run`.
  auto updateFn = s.updateFunc;
  auto started = std::chrono::steady_clock::now();
  updateFn(s.timeStep);
  s.updateMilliseconds = millisecondsSince(started);
  for (const LumoController& c : inputState.controllers) postUpdate(c);
  s.frame += 1;
}

void drawOnce() {
  auto drawFn = loopState.drawFunc;
  auto started = std::chrono::steady_clock::now();
  drawFn();
  loopState.drawMilliseconds = millisecondsSince(started);
}

void afterUpdate() {
  ageMouse();
  sessionAfterUpdate();
}

// An unpaced replay: updates back to back, off the clock, for a few
// milliseconds between polls of the input; drawn only where the frame is
// one the GIF ring keeps, and shown only at the end (the display's refresh
// would pace it).
void unpacedStep() {
  const uint32_t start = platformTicks();
  do {
    const bool draws = unpacedReplayDraws();
    const bool last = unpacedReplayLast();
    updateOnce();
    if (draws) {
      drawOnce();
      if (last) {
        flip();
      } else {
        captureFrame();
      }
    }
    afterUpdate();
  } while (loopState.keepRunning && replayUnpaced() && platformTicks() - start < 10);
}

}  // namespace

void loopStep() {
  LoopState& s = loopState;
  checkInput();
  if (replayUnpaced()) {
    unpacedStep();
    return;
  }
  uint32_t now = platformTicks();
  uint32_t elapsed = now - s.lastTicks;  // unsigned: the counter's wrap is harmless
  double delta = elapsed / 1000.0 * s.speedMultiplier;
  // After a stall take one step's worth instead of trying to catch up.
  if (delta > 2 * s.timeStep) delta = s.timeStep;
  s.timeAccumulator += delta;
  s.lastTicks = now;
  while (s.timeAccumulator > s.timeStep) {
    updateOnce();
    // Draw once, after the last update of the batch.
    if (s.timeAccumulator > s.timeStep && s.timeStep + s.timeStep > s.timeAccumulator) {
      drawOnce();
      flip();
    }
    afterUpdate();
    s.timeAccumulator -= s.timeStep;
    platformDelay(s.focused ? 0 : 10);
  }
  if (loopNeedsPacing()) sleepUntilNextUpdate();
}

void setFocused(bool focused) { loopState.focused = focused; }

}  // namespace lumo
