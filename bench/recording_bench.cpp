// saveRecording of a full ring (1800 frames of 128 × 128, thirty seconds at
// 60 frames a second) into a GIF file in a temporary folder, beside giflib
// encoding the same frames, magnified the same way, into a file in the same
// folder in the same run: every frame whole through EGifPutLine, with the
// same loop extension and delays.
//  - SaveRecordingStatic: a table that stays put while a pointer moves;
//  - SaveRecordingNoisy: frames of noise that differ everywhere.
#include <gif_lib.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "lumo/draw_state.hpp"
#include "lumo/palette_state.hpp"
#include "platform/paths_state.hpp"
#include "platform/recording_state.hpp"

namespace {

using namespace lumo;

constexpr int32_t side = 128;
constexpr int32_t ringFrames = 1800;

enum class Play { Static, Noisy };

std::string benchTimestamp() { return "bench"; }

void fillRect(Surface& s, int32_t left, int32_t top, int32_t w, int32_t h, uint8_t colour) {
  for (int32_t y = top; y < top + h; ++y) {
    for (int32_t x = left; x < left + w; ++x) s.data[static_cast<size_t>(y) * side + x] = colour;
  }
}

// Felt, five cards with borders and pips, the deck and rows of score text.
Surface table() {
  Surface s = newSurface(side, side);
  s.channels = 1;
  fillRect(s, 0, 0, side, side, 3);
  for (int32_t card = 0; card < 5; ++card) {
    const int32_t left = 4 + card * 18, top = 76;
    fillRect(s, left, top, 16, 24, 0);
    fillRect(s, left + 1, top + 1, 14, 22, 7);
    for (int32_t pip = 0; pip < 4; ++pip) fillRect(s, left + 4 + (pip % 2) * 6, top + 4 + (pip / 2) * 10, 3, 3, 8);
  }
  fillRect(s, 100, 10, 20, 28, 1);
  for (int32_t line = 0; line < 6; ++line) {
    for (int32_t x = 4; x < 90; ++x) {
      for (int32_t y = 0; y < 5; ++y) {
        if ((x * 7 + y * 3 + line) % 5 < 2) s.data[static_cast<size_t>(8 + line * 8 + y) * side + x] = 15;
      }
    }
  }
  return s;
}

// Fills the recording ring with 1800 frames of the kind of play asked for.
void fillRing(Play play) {
  static Play filled = Play::Static;
  static bool any = false;
  if (any && filled == play) return;
  recordingState.recordFrames = newRingBuffer<Surface>(ringFrames);
  const Surface still = table();
  Surface frame = still;
  uint32_t bits = 0x2545F491u;
  for (int32_t n = 0; n < ringFrames; ++n) {
    if (play == Play::Static) {
      frame.data = still.data;
      const int32_t x = 5 + (n * 3) % 115, y = 5 + (n * 2 + n / 77) % 115;
      fillRect(frame, x, y, 3, 3, 12);
      frame.data[static_cast<size_t>(y + 1) * side + x + 1] = 14;
    } else {
      for (uint8_t& p : frame.data) {
        bits ^= bits << 13;
        bits ^= bits >> 17;
        bits ^= bits << 5;
        p = static_cast<uint8_t>(bits >> 28);
      }
      // The corners change in every frame, so each one differs edge to edge.
      for (size_t corner : {size_t{0}, size_t{side - 1}, frame.data.size() - side, frame.data.size() - 1}) {
        frame.data[corner] = static_cast<uint8_t>(n & 15);
      }
    }
    add(recordingState.recordFrames, frame);
  }
  filled = play;
  any = true;
}

// A per-run folder as the per-user folder, the game's palette and screen size.
class Setting {
 public:
  explicit Setting(Play play) {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumo_recording_bench_XXXXXX").string();
    if (mkdtemp(pattern.data())) folder_ = pattern;
    drawState = DrawState{};
    paletteState = PaletteState{};
    loadPaletteCGA();
    pathState.writePath = folder_ + "/";
    recordingState.recordSeconds = 30;
    recordingState.fullSpeedGif = true;
    recordingState.timestamp = benchTimestamp;
    fillRing(play);
  }
  ~Setting() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  bool ok() const { return !folder_.empty(); }
  std::string gifPath() const { return folder_ + "//video/video-bench.gif"; }

 private:
  std::string folder_;
};

// Standard output goes nowhere while the saves write their lines.
class QuietOutput {
 public:
  QuietOutput() {
    std::fflush(stdout);
    saved_ = dup(1);
    std::FILE* null = std::fopen("/dev/null", "w");
    dup2(fileno(null), 1);
    std::fclose(null);
  }
  ~QuietOutput() {
    std::fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
  }

 private:
  int saved_ = -1;
};

int imageCount(const std::string& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return -1;
  int count = DGifSlurp(gif) == GIF_OK ? gif->ImageCount : -1;
  DGifCloseFile(gif, &error);
  return count;
}

void report(benchmark::State& state, const std::string& path) {
  std::error_code error;
  state.counters["file_kB"] = static_cast<double>(std::filesystem::file_size(path, error)) / 1024.0;
  const int images = imageCount(path);
  if (images != ringFrames) state.SkipWithError(("the GIF holds " + std::to_string(images) + " images").c_str());
}

void saveWithLumo(benchmark::State& state, Play play) {
  Setting setting(play);
  if (!setting.ok()) return state.SkipWithError("no temporary folder");
  {
    QuietOutput quiet;
    for (auto _ : state) {
      saveRecording();
      state.PauseTiming();
      std::filesystem::remove(setting.gifPath());  // the next save takes the same name
      state.ResumeTiming();
    }
    saveRecording();
  }
  report(state, setting.gifPath());
}

bool putLoopExtension(GifFileType* gif) {
  static const unsigned char forever[3] = {1, 0, 0};
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK && EGifPutExtensionBlock(gif, 3, forever) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;
}

// The ring as saveRecording writes it, through giflib: the same palette,
// loop extension, delay and two-times magnification, every frame whole.
bool saveWithGiflib(const std::string& path) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (!gif) return false;
  GifColorType colours[paletteSize];
  for (int32_t i = 0; i < paletteSize; ++i) {
    const Color& c = paletteState.palette[i];
    colours[i] = {c.r, c.g, c.b};
  }
  ColorMapObject* map = GifMakeMapObject(paletteSize, colours);
  EGifSetGifVersion(gif, true);
  bool ok = EGifPutScreenDesc(gif, 2 * side, 2 * side, 8, 0, map) == GIF_OK && putLoopExtension(gif);
  GraphicsControlBlock control{DISPOSE_DO_NOT, false, 2, NO_TRANSPARENT_COLOR};
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  GifPixelType row[2 * side];
  const RingBuffer<Surface>& ring = recordingState.recordFrames;
  for (int32_t i = 0; ok && i < ring.size; ++i) {
    const Surface& frame = ring.at(i);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
         EGifPutImageDesc(gif, 0, 0, 2 * side, 2 * side, false, nullptr) == GIF_OK;
    for (int32_t y = 0; ok && y < side; ++y) {
      const uint8_t* source = &frame.data[static_cast<size_t>(y) * side];
      for (int32_t x = 0; x < 2 * side; ++x) row[x] = source[x / 2] & 15;
      ok = EGifPutLine(gif, row, 2 * side) == GIF_OK && EGifPutLine(gif, row, 2 * side) == GIF_OK;
    }
  }
  GifFreeMapObject(map);
  return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

void saveWithGiflib(benchmark::State& state, Play play) {
  Setting setting(play);
  if (!setting.ok()) return state.SkipWithError("no temporary folder");
  const std::string path = setting.gifPath() + ".giflib.gif";
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  for (auto _ : state) {
    if (!saveWithGiflib(path)) return state.SkipWithError("giflib could not write the file");
  }
  report(state, path);
}

// Registered by name so each measurement sorts beside its reference.
const bool registered = [] {
  for (auto [name, play] : {std::pair{"SaveRecordingStatic", Play::Static}, std::pair{"SaveRecordingNoisy", Play::Noisy}}) {
    benchmark::RegisterBenchmark((std::string(name) + "/lumo").c_str(),
                                 [play](benchmark::State& s) { saveWithLumo(s, play); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string(name) + "/giflib").c_str(),
                                 [play](benchmark::State& s) { saveWithGiflib(s, play); })
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
