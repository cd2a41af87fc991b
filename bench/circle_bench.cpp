// Circles: on-screen outlines and fills of the sizes games draw, and radii
// of 10^9 that cross the screen's rows but not its columns, or that are
// seen through a camera wrapping around the 32-bit range.
#include <cstdint>

#include <benchmark/benchmark.h>

#include "lumo/draw_state.hpp"
#include "lumo/lumo.hpp"

namespace {

using namespace lumo;

void drawCircles(benchmark::State& state, void (*draw)(int32_t, int32_t, int32_t), int32_t cx, int32_t cy,
                 int32_t r, int32_t cameraY) {
  drawState = DrawState{};
  setColor(7);
  setCamera(0, cameraY);
  for (auto _ : state) {
    draw(cx, cy, r);
    benchmark::ClobberMemory();
  }
  drawState = DrawState{};
}

void CircOnScreen(benchmark::State& state) { drawCircles(state, circ, 64, 64, 60, 0); }
void CircfillOnScreen(benchmark::State& state) { drawCircles(state, circfill, 64, 64, 60, 0); }
void CircfillCursor(benchmark::State& state) { drawCircles(state, circfill, 64, 64, 1, 0); }
void CircHugeRowsOnly(benchmark::State& state) { drawCircles(state, circ, 0, -800000000, 1000000000, 0); }
void CircfillHugeRowsOnly(benchmark::State& state) {
  drawCircles(state, circfill, INT32_MAX - 1000000000, -800000000, 1000000000, 0);
}
void CircHugeCameraWraps(benchmark::State& state) {
  drawCircles(state, circ, 64, INT32_MIN + 1000000010, 1000000000, INT32_MAX - 63);
}

BENCHMARK(CircOnScreen);
BENCHMARK(CircfillOnScreen);
BENCHMARK(CircfillCursor);
BENCHMARK(CircHugeRowsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(CircfillHugeRowsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(CircHugeCameraWraps)->Unit(benchmark::kMicrosecond);

}  // namespace
