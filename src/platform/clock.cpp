/*
 * Sends the loop's tick reads and sleeps through loopClock's function pointers, with SDL's counter
 * and hostDelay as the fallbacks.
 */
#include "platform/clock.hpp"

#include <SDL.h>

#include "lumo/platform_interface.hpp"

namespace lumo {

constinit Clock loopClock;

uint32_t platformTicks() { return loopClock.ticks ? loopClock.ticks() : SDL_GetTicks(); }

void platformDelay(uint32_t milliseconds) {
  if (loopClock.delay) {
    loopClock.delay(milliseconds);
  } else {
    hostDelay(milliseconds);
  }
}

}  // namespace lumo
