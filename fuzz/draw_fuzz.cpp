// The drawing API driven by arbitrary calls and arguments: every call ends
// within a few milliseconds (or refuses with the framework's error), and the
// clip area, unless empty, always stays inside the screen, which is what lets the pixel
// writers skip their checks.
#include <chrono>
#include <ctime>

#include "fuzz_support.hpp"
#include "lumo/draw_state.hpp"
#include "lumo/font_state.hpp"
#include "lumo/sprite_state.hpp"
#include "lumo/tilemap_state.hpp"

namespace {

// Processor time of the call, short enough that a walk over billions of
// positions trips it.
constexpr auto callLimit = std::chrono::milliseconds(100);

void prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  fuzz::silenceLog();
  lumo::loadPaletteCGA();
  lumo::setAssetPath(LUMO_SOURCE_DIR "/assets/");
  lumo::loadFont("font.png", lumo::builtinCharset());
  lumo::loadSpriteSheet("sprites.png");
  lumo::newMap(40, 30);
  for (int32_t i = 0; i < 40 * 30; ++i) lumo::mset(i % 40, i / 40, i % 7);
}

void call(uint8_t op, fuzz::Bytes& in) {
  auto c = [&in] { return in.coordinate(); };
  auto flip = [&in] { return (in.byte() & 1) != 0; };
  switch (op % 24) {
    case 0: lumo::setColor(in.byte() % 20); break;
    case 1: lumo::setCamera(c(), c()); break;
    case 2: lumo::clip(c(), c(), c(), c()); break;
    case 3: lumo::clip(); break;
    case 4: lumo::pset(c(), c()); break;
    case 5: lumo::line(c(), c(), c(), c()); break;
    case 6: lumo::lineDashed(c(), c(), c(), c(), in.byte()); break;
    case 7: lumo::rect(c(), c(), c(), c()); break;
    case 8: lumo::rectfill(c(), c(), c(), c()); break;
    case 9: lumo::circ(c(), c(), c()); break;
    case 10: lumo::circfill(c(), c(), c()); break;
    case 11: lumo::arc(c(), c(), c(), c() / 100.0, c() / 100.0); break;
    case 12: lumo::trifill(c(), c(), c(), c(), c(), c()); break;
    case 13: lumo::hline(c(), c(), c()); break;
    case 14: lumo::vline(c(), c(), c()); break;
    case 15: lumo::spr(in.byte(), c(), c(), c() % 20, c() % 20, flip(), flip()); break;
    case 16: lumo::sspr(c(), c(), c(), c(), c(), c(), c() % 600, c() % 600, flip(), flip()); break;
    case 17: lumo::print(std::string(in.rest().substr(0, in.byte() % 32)), c(), c(), in.byte() % 5); break;
    case 18: lumo::pal(in.byte() % 20, in.byte() % 20); break;
    case 19: lumo::palt(in.byte() % 20, flip()); break;
    case 20: lumo::copy(c(), c(), c(), c(), c() % 300, c() % 300); break;
    case 21: lumo::mapDraw(c(), c(), c(), c(), c(), c()); break;
    case 22: lumo::drawTile(in.byte(), c(), c(), in.byte() % 4); break;
    case 23: lumo::cls(); break;
  }
}

// The processor time this thread has used: unlike the clock on the wall, it
// does not count the time a busy machine gives to other programs.
std::chrono::nanoseconds threadTime() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  prepare();
  lumo::drawState = lumo::DrawState{};
  lumo::clip();
  fuzz::Bytes in(data, size);
  for (int calls = 0; calls < 64 && !in.empty(); ++calls) {
    const uint8_t op = in.byte();
    const auto start = threadTime();
    try {
      call(op, in);
    } catch (const lumo::Error&) {
      // Refusing an argument is a documented outcome.
    }
    if (threadTime() - start > callLimit) {
      std::fprintf(stderr, "fuzz: call %d (operation %d) took too long\n", calls, op % 24);
      fuzz::broken("every drawing call ends within a few milliseconds");
    }
    const lumo::DrawState& s = lumo::drawState;
    const bool empty = s.clipLeft > s.clipRight || s.clipTop > s.clipBottom;
    fuzz::require(empty || (s.clipLeft >= 0 && s.clipTop >= 0 && s.clipRight < s.screen.w && s.clipBottom < s.screen.h),
                  "the clip area lies inside the screen");
  }
  return 0;
}
