// The loop's time source and sleep, replaceable so tests run on a test clock.
#pragma once

#include <cstdint>

namespace lumo {

struct Clock {
  uint32_t (*ticks)() = nullptr;      // milliseconds; null: SDL's tick counter
  void (*delay)(uint32_t) = nullptr;  // null: SDL's delay
};

// Plain function pointers so the clock is usable during static start-up.
// `platformTicks` and `platformDelay` go through it.
extern Clock loopClock;

// The host's own wait when no test clock is set: SDL's delay on the
// desktop; none in a browser, whose animation frames pace the loop.
void hostDelay(uint32_t milliseconds);

}  // namespace lumo
