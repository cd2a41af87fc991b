// What watching assets costs while nothing changes: one check of a game's
// usual files (four sprite sheets, a font, a palette, a JSON and a binary
// map), beside the frame time at 60 updates a second. The counters give one
// check as a share of a frame ("check_%_of_frame", the frame that has the
// check) and spread over the half second between checks ("%_per_frame").
// Goal: under 1 % of a frame.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <stb_image_write.h>

#include "lumo/asset_watch_state.hpp"
#include "lumo/lumo.hpp"
#include "lumo/reset_state.hpp"
#include "temp_folder.hpp"

namespace {

using namespace lumo;

constexpr double frameSeconds = 1.0 / 60;
constexpr double updatesPerCheck = 30;  // at 60 updates a second

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A w x h RGBA image of palette colours; the font's separator columns red.
bool writeImage(const std::string& path, int32_t w, int32_t h, bool font) {
  std::vector<uint8_t> pixels;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      Color c = font ? (x % 4 == 0 ? Color{255, 0, 0} : Color{0, 0, 0}) : Color{255, 0, 77};
      pixels.insert(pixels.end(), {c.r, c.g, c.b, 255});
    }
  }
  return stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4) != 0;
}

// Writes the files and loads them by name, as a game's init would.
bool loadGameAssets(const std::string& folder) {
  std::filesystem::create_directories(folder + "/maps");
  for (int i = 0; i < 4; ++i) {
    if (!writeImage(folder + "/sheet" + std::to_string(i) + ".png", 128, 128, false)) return false;
  }
  if (!writeImage(folder + "/font.png", 95 * 4 + 1, 8, true)) return false;
  writeText(folder + "/colours.gpl", "GIMP Palette\n0 0 0\n255 0 77\n");
  std::string cells;
  for (int i = 0; i < 64 * 32; ++i) cells += (i == 0 ? "" : ",") + std::to_string(1 + i % 9);
  writeText(folder + "/maps/level.json",
            R"({"width": 64, "height": 32, "layers": [{"data": [)" + cells + "]}]}");
  writeText(folder + "/maps/level.map", std::string("\x40\0\0\0\x20\0\0\0", 8) + std::string(64 * 32, '\x01'));

  setAssetPath(folder);
  loadPalettePico8();
  loadPaletteFromGPL("colours.gpl");
  for (int i = 0; i < 4; ++i) {
    setSpritesheet(i);
    loadSpriteSheet("sheet" + std::to_string(i) + ".png");
  }
  setSpritesheet(0);
  loadFont("font.png", builtinCharset());
  loadMap("level.json");
  return true;
}

void AssetWatchCheck(benchmark::State& state) {
  resetState();
  bench::TempFolder folder("lumo_watch_bench");
  // The loaders' lines ("matched ...", "read ... tiles") are not the measure.
  setLogSink([](LogStream, std::string_view) {});
  bool loaded = false;
  try {
    loaded = !folder.path().empty() && loadGameAssets(folder.path());
  } catch (const Error& e) {
    state.SkipWithError(e.what());
  }
  // The one tile map is watched for the file that filled it last: the JSON
  // map's entry is put back beside the binary one's, so a check looks at
  // both files as it would at two places.
  const std::vector<WatchedAsset> kept = assetWatchState.assets;
  if (loaded) {
    loadMap("level.map");
    assetWatchState.assets.insert(assetWatchState.assets.end(), kept.back());
  }
  if (!loaded || assetWatchState.assets.size() != 8) {
    if (!state.error_occurred()) state.SkipWithError("the assets did not load");
    setLogSink(nullptr);
    return;
  }
  // Wall-clock time, as a frame is: a check waits on the file system.
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    checkWatchedAssets();
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  setLogSink(nullptr);
  const double checkSeconds = elapsed.count() / static_cast<double>(state.iterations());
  state.counters["files"] = static_cast<double>(assetWatchState.assets.size());
  state.counters["check_%_of_frame"] = checkSeconds / frameSeconds * 100;
  state.counters["%_per_frame"] = checkSeconds / (frameSeconds * updatesPerCheck) * 100;
  resetState();
}
BENCHMARK(AssetWatchCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
