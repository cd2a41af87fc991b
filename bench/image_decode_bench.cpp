// Loading a sprite sheet's PNG into an RGBA surface, beside the loader the
// framework had before in the same run: stb_image decoding the same bytes
// read the same way, copied into a surface as that loader did.
//  - ImageDecode/game: the game's own sheet, assets/sprites.png (128 × 128);
//  - ImageDecode/1024: a 1024 × 1024 sheet of 64 copies of it, each with its
//    colour channels in another order, written as the asset generator writes
//    PNGs (stb_image_write).
#include <SDL.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "lumo/lumo.hpp"
#include "support/files.hpp"

namespace {

namespace fs = std::filesystem;

// The game's sheet, as copied beside the benchmark program.
std::string gameSheetPath() {
  std::unique_ptr<char, decltype(&SDL_free)> base(SDL_GetBasePath(), &SDL_free);
  if (!base) throw std::runtime_error("no base path");
  return std::string(base.get()) + "assets/sprites.png";
}

struct Decoded {
  int w = 0, h = 0, channels = 0;
  std::vector<uint8_t> rgba;
};

Decoded stbDecode(const std::string& bytes) {
  Decoded d;
  std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &d.w,
                            &d.h, &d.channels, 4),
      &stbi_image_free);
  if (!pixels) throw std::runtime_error(stbi_failure_reason());
  d.rgba.assign(pixels.get(), pixels.get() + static_cast<size_t>(d.w) * static_cast<size_t>(d.h) * 4);
  return d;
}

// A file in the temporary folder, removed when the program ends.
struct TemporaryFile {
  std::string path;
  ~TemporaryFile() {
    std::error_code ignored;
    fs::remove(path, ignored);
  }
};

// 8 × 8 copies of the game's sheet, copy k with its channels permuted.
std::string bigSheetPath() {
  static const TemporaryFile sheet{[] {
    Decoded game = stbDecode(lumo::readWholeFile(gameSheetPath()));
    constexpr int side = 1024;
    static constexpr std::array<std::array<int, 3>, 6> orders{
        {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};
    std::vector<uint8_t> big(size_t{side} * side * 4);
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        const auto& order = orders[static_cast<size_t>((y / game.h * 8 + x / game.w) % 6)];
        const uint8_t* from = &game.rgba[(static_cast<size_t>(y % game.h) * game.w + x % game.w) * 4];
        uint8_t* to = &big[(static_cast<size_t>(y) * side + x) * 4];
        for (int c = 0; c < 3; ++c) to[c] = from[order[c]];
        to[3] = from[3];
      }
    }
    std::string file = (fs::temp_directory_path() / ("lumo_bench_sheet_" + std::to_string(::getpid()) + ".png")).string();
    if (!stbi_write_png(file.c_str(), side, side, 4, big.data(), side * 4)) throw std::runtime_error("cannot write");
    return file;
  }()};
  return sheet.path;
}

// The framework's loader: read, checked, decoded.
void loadWithLumo(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    lumo::loadSurface(path, [](lumo::Surface& s) { benchmark::DoNotOptimize(s.data.data()); });
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(path));
}

// The loader before: the same read, stb_image, a copy into the surface.
void loadWithStbImage(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    lumo::Surface s;
    Decoded d = stbDecode(lumo::readWholeFile(path, INT_MAX));
    s.data.assign(d.rgba.begin(), d.rgba.end());
    s.channels = d.channels;
    s.w = d.w;
    s.h = d.h;
    benchmark::DoNotOptimize(s.data.data());
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(path));
}

void BM_ImageDecodeGame_lumo(benchmark::State& state) { loadWithLumo(state, gameSheetPath()); }
void BM_ImageDecodeGame_stb(benchmark::State& state) { loadWithStbImage(state, gameSheetPath()); }
void BM_ImageDecode1024_lumo(benchmark::State& state) { loadWithLumo(state, bigSheetPath()); }
void BM_ImageDecode1024_stb(benchmark::State& state) { loadWithStbImage(state, bigSheetPath()); }

BENCHMARK(BM_ImageDecodeGame_lumo)->Name("ImageDecode/game/lumo")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImageDecodeGame_stb)->Name("ImageDecode/game/stb_image")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImageDecode1024_lumo)->Name("ImageDecode/1024/lumo")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImageDecode1024_stb)->Name("ImageDecode/1024/stb_image")->Unit(benchmark::kMicrosecond);

}  // namespace
