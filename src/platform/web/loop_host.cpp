// In a browser the page owns the thread: the browser calls one pass of the
// loop per animation frame, and a wait would only freeze the page.
#include <emscripten.h>

#include <cstdio>
#include <exception>

#include "lumo/loop_state.hpp"
#include "platform/clock.hpp"

namespace lumo {

namespace {

// `run` never returns here, so the application's own report of an error
// never runs: the same report is written here, and the status tells the
// page how the program ended.
void animationFrame() {
  int status = 0;
  try {
    if (loopFrame()) return;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", unhandledReport(e).c_str());
    status = 1;
  }
  emscripten_cancel_main_loop();
  // Forced: the main loop otherwise keeps the runtime alive, and the page
  // learns of the end only from a runtime that exits.
  emscripten_force_exit(status);
}

}  // namespace

void platformRunLoop() {
  // 0 frames a second: the browser's animation frames set the pace.
  emscripten_set_main_loop(animationFrame, 0, 1);
}

void hostDelay(uint32_t) {}

}  // namespace lumo
