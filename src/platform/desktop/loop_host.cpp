// On the desktop the loop owns the thread: it turns until stopped and waits
// with SDL's delay.
#include <SDL.h>

#include "lumo/loop_state.hpp"
#include "platform/clock.hpp"

namespace lumo {

void platformRunLoop() { runLoop(); }

void hostDelay(uint32_t milliseconds) { SDL_Delay(milliseconds); }

}  // namespace lumo
