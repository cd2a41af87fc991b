// Frame-loop settings, the application's callbacks and the stop request.
#pragma once

#include <cstdint>

#include "lumo/lumo.hpp"
#include "lumo/platform_interface.hpp"
#include "support/shared_callback.hpp"

namespace lumo {

struct LoopState {
  int32_t frameRate = 60;
  double timeStep = 1.0 / 60;
  int32_t speedMultiplier = 1;
  double timeAccumulator = 0.0;
  uint32_t lastTicks = platformTicks();
  bool keepRunning = true;
  int32_t frame = 0;
  bool focused = true;
  bool loopStarted = false;
  // How long the last update and the last draw took, in milliseconds of
  // real time (not the test clock): figures for the stats overlay.
  double updateMilliseconds = 0.0;
  double drawMilliseconds = 0.0;
  // Shared, so the loop keeps a callback alive while it runs even when the
  // callback replaces itself through `run`, without a copy per call.
  SharedCallback<void()> initFunc;
  SharedCallback<void(double)> updateFunc;
  SharedCallback<void()> drawFunc;
  SharedCallback<void(const LumoController&)> controllerAddedFunc;
  SharedCallback<void(const LumoController&)> controllerRemovedFunc;
};

extern LoopState loopState;

// Turns the loop until the stop request; one pass per `loopStep`.
void runLoop();
void loopStep();
// One pass for a host that calls back once per frame (a browser's
// animation frames): false, and no pass, once the loop has been stopped;
// otherwise whether the loop goes on after this pass.
bool loopFrame();

// Whether the window has the input focus; without it each update sleeps.
void setFocused(bool focused);

}  // namespace lumo
