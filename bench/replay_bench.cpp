// A 30-second session of the game replayed headless and unpaced, ending
// with the GIF of its last 30 seconds, as a CI job replays a bug report.
// The session is recorded once, on a test clock, from a pointer that moves,
// clicks and holds the left button. "realtime_x" is the seconds of play
// replayed per second: the goal is 50 or more.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "game/game.hpp"
#include "lumo/input_state.hpp"
#include "lumo/loop_state.hpp"
#include "lumo/lumo.hpp"
#include "lumo/reset_state.hpp"
#include "platform/clock.hpp"

namespace {

constexpr int sessionUpdates = 30 * 60;

uint32_t stallTicks = 0;
uint32_t stallingTicks() { return stallTicks += 1000; }  // one update per pass
void noDelay(uint32_t) {}

void push(const SDL_Event& e) {
  SDL_Event copy = e;
  SDL_PushEvent(&copy);
}

void pushMouse(bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  push(e);
}

void pushMotion(int32_t x, int32_t y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  push(e);
}

std::string folder() {
  static const std::string path = [] {
    auto p = std::filesystem::temp_directory_path() / "lumo_replay_bench";
    std::filesystem::create_directories(p);
    return p.string();
  }();
  return path;
}

// The game as it starts, its lines dropped.
void startGame() {
  lumo::resetState();
  lumo::setLogSink([](lumo::LogStream, std::string_view) {});
  lumo::addController(lumo::newLumoController(-1));
  char* base = SDL_GetBasePath();
  lumo::setAssetPath(std::string(base ? base : "./") + "assets/");
  SDL_free(base);
  lumo::setWritePath(folder() + "/");
  lumo::createWindow("replay", 128, 128, 4, false);
  lumo::loadPaletteCGA();
  lumo::loadFont("font.png", lumo::builtinCharset());
  pegwick::gameState = pegwick::GameState{};
  lumo::loopState.updateFunc = [](double dt) { pegwick::gameUpdate(dt); };
  lumo::loopState.drawFunc = [] { pegwick::gameDraw(); };
}

const std::string& session() {
  static const std::string path = [] {
    std::string file = folder() + "/game.session";
    startGame();
    lumo::loopClock = {stallingTicks, noDelay};
    lumo::randomize(1234);
    lumo::recordInput(file);
    pegwick::gameInit();
    lumo::loopStep();
    for (int u = 0; u < sessionUpdates; ++u) {
      pushMotion(40 + (u * 7) % 400, 30 + (u * 3) % 450);
      if (u % 300 == 0) pushMouse(true);     // hold for two seconds
      if (u % 300 == 120) pushMouse(false);  // then click now and then
      if (u % 300 > 120 && u % 40 == 0) {
        pushMouse(true);
        pushMouse(false);
      }
      lumo::loopStep();
    }
    lumo::stopRecording();
    lumo::loopClock = lumo::Clock{};
    return file;
  }();
  return path;
}

void ReplayUnpacedWithGif(benchmark::State& state) {
  SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  const std::string file = session();
  const std::string gif = folder() + "/replay.gif";
  for (auto _ : state) {
    startGame();
    bool ended = false;
    lumo::replayInput(
        file,
        [&] {
          lumo::saveRecordingAs(gif);
          ended = true;
        },
        lumo::ReplayPace::Unpaced);
    pegwick::gameInit();
    while (!ended) lumo::loopStep();
    if (lumo::frameCount() != sessionUpdates) state.SkipWithError("the replay did not run every update");
  }
  state.counters["realtime_x"] = benchmark::Counter(sessionUpdates / 60.0, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["gif_bytes"] = static_cast<double>(std::filesystem::file_size(gif));
  lumo::setLogSink(nullptr);
  lumo::resetState();
}
// Wall time: the replay is what a CI job waits for.
BENCHMARK(ReplayUnpacedWithGif)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
