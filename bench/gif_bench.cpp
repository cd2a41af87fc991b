// The GIF encoder over 1800 frames of 256 × 256 at depth 4 (thirty seconds
// of a recording), beside giflib encoding the same frames in the same run:
// every frame whole, through EGifPutLine, as an encoder without change
// detection would. Both write into memory.
//  - GifStatic: a table that stays put while a 3 × 3 pointer moves over it;
//  - GifNoisy: frames of noise that differ everywhere from the one before.
#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "gif/gif_encoder.hpp"

namespace {

constexpr uint16_t side = 256;
constexpr size_t pixels = size_t{side} * side;
constexpr int32_t depth = 4;
constexpr int frameCount = 1800;
constexpr uint16_t delay = 2;

std::vector<uint8_t> palette() {
  std::vector<uint8_t> colours(3 << depth);
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<uint8_t>(i * 17);
  return colours;
}

void fillRect(std::vector<uint8_t>& frame, int left, int top, int w, int h, uint8_t colour) {
  for (int y = top; y < top + h; ++y) std::fill_n(&frame[static_cast<size_t>(y) * side + left], w, colour);
}

// Felt, five cards with borders and pips, a deck and rows of score text.
std::vector<uint8_t> tableFrame() {
  std::vector<uint8_t> frame(pixels, 3);
  for (int card = 0; card < 5; ++card) {
    const int left = 8 + card * 36, top = 150;
    fillRect(frame, left, top, 32, 48, 0);
    fillRect(frame, left + 1, top + 1, 30, 46, 7);
    for (int pip = 0; pip < 6; ++pip) fillRect(frame, left + 6 + (pip % 2) * 14, top + 6 + (pip / 2) * 13, 5, 5, 8);
  }
  fillRect(frame, 200, 20, 40, 56, 1);
  for (int line = 0; line < 6; ++line) {
    for (int x = 150; x < 250; ++x) {
      for (int y = 0; y < 5; ++y) {
        if ((x * 7 + y * 3 + line) % 5 < 2) frame[static_cast<size_t>(100 + line * 8 + y) * side + x] = 15;
      }
    }
  }
  return frame;
}

// The table with the pointer where it is in frame `index`: it moves a few
// pixels each frame along a slow loop.
void drawStaticFrame(uint8_t* into, const std::vector<uint8_t>& table, int index) {
  std::memcpy(into, table.data(), pixels);
  const int x = 10 + (index * 3) % 230, y = 10 + (index * 2 + index / 77) % 120;
  static const uint8_t blob[3][3] = {{12, 12, 0}, {12, 14, 12}, {0, 12, 12}};
  for (int dy = 0; dy < 3; ++dy) {
    for (int dx = 0; dx < 3; ++dx) {
      if (blob[dy][dx]) into[static_cast<size_t>(y + dy) * side + x + dx] = blob[dy][dx];
    }
  }
}

// A cycle of noise frames; corners differ from the frame before, so every
// frame changes from edge to edge.
const std::vector<std::vector<uint8_t>>& noisyFrames() {
  static const std::vector<std::vector<uint8_t>> frames = [] {
    std::vector<std::vector<uint8_t>> out(16, std::vector<uint8_t>(pixels));
    uint32_t state = 12345;
    for (size_t f = 0; f < out.size(); ++f) {
      for (uint8_t& p : out[f]) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        p = static_cast<uint8_t>(state >> 28);
      }
      for (size_t corner : {size_t{0}, size_t{side - 1}, pixels - side, pixels - 1}) out[f][corner] = static_cast<uint8_t>(f);
    }
    return out;
  }();
  return frames;
}

void drawNoisyFrame(uint8_t* into, int index) {
  const auto& frames = noisyFrames();
  std::memcpy(into, frames[static_cast<size_t>(index) % frames.size()].data(), pixels);
}

// Ours: the frame drawn straight into the encoder's buffer.
template <typename Draw>
void encodeLumo(benchmark::State& state, Draw draw) {
  const std::vector<uint8_t> colours = palette();
  std::vector<uint8_t> out;
  out.reserve(96u << 20);
  for (auto _ : state) {
    out.clear();
    gif::GifEncoderPtr encoder = gif::createGifInMemory(out, side, side, colours.data(), depth, 0);
    for (int i = 0; i < frameCount; ++i) {
      draw(encoder->currentFrame, i);
      gif::addGifFrame(*encoder, delay);
    }
    if (!gif::closeGif(std::move(encoder))) state.SkipWithError("closeGif failed");
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}

int appendToVector(GifFileType* file, const GifByteType* bytes, int count) {
  auto* out = static_cast<std::vector<uint8_t>*>(file->UserData);
  out->insert(out->end(), bytes, bytes + count);
  return count;
}

// giflib: the frame drawn into a buffer of the caller's and put whole.
template <typename Draw>
void encodeGiflib(benchmark::State& state, Draw draw) {
  const std::vector<uint8_t> colours = palette();
  std::vector<GifColorType> entries(size_t{1} << depth);
  for (size_t i = 0; i < entries.size(); ++i) entries[i] = {colours[i * 3], colours[i * 3 + 1], colours[i * 3 + 2]};
  std::vector<uint8_t> frame(pixels);
  std::vector<uint8_t> out;
  out.reserve(96u << 20);
  static const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType loopForever[] = {1, 0, 0};
  GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay, NO_TRANSPARENT_COLOR};
  GifByteType controlBytes[4];
  EGifGCBToExtension(&control, controlBytes);
  for (auto _ : state) {
    out.clear();
    int error = 0;
    GifFileType* file = EGifOpen(&out, appendToVector, &error);
    ColorMapObject* map = GifMakeMapObject(1 << depth, entries.data());
    bool ok = file && map;
    if (ok) {
      EGifSetGifVersion(file, true);
      ok = EGifPutScreenDesc(file, side, side, 8, 0, map) == GIF_OK &&
           EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(file, sizeof application, application) == GIF_OK &&
           EGifPutExtensionBlock(file, sizeof loopForever, loopForever) == GIF_OK &&
           EGifPutExtensionTrailer(file) == GIF_OK;
    }
    for (int i = 0; ok && i < frameCount; ++i) {
      draw(frame.data(), i);
      ok = EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, sizeof controlBytes, controlBytes) == GIF_OK &&
           EGifPutImageDesc(file, 0, 0, side, side, false, nullptr) == GIF_OK &&
           EGifPutLine(file, frame.data(), static_cast<int>(pixels)) == GIF_OK;
    }
    if (file && EGifCloseFile(file, &error) != GIF_OK) ok = false;
    GifFreeMapObject(map);
    if (!ok) state.SkipWithError("giflib failed");
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}

void GifStaticLumo(benchmark::State& state) {
  const std::vector<uint8_t> table = tableFrame();
  encodeLumo(state, [&](uint8_t* into, int i) { drawStaticFrame(into, table, i); });
}

void GifStaticGiflib(benchmark::State& state) {
  const std::vector<uint8_t> table = tableFrame();
  encodeGiflib(state, [&](uint8_t* into, int i) { drawStaticFrame(into, table, i); });
}

void GifNoisyLumo(benchmark::State& state) { encodeLumo(state, drawNoisyFrame); }
void GifNoisyGiflib(benchmark::State& state) { encodeGiflib(state, drawNoisyFrame); }

// Registered by name so each measurement sorts beside its reference.
const bool registered = [] {
  benchmark::RegisterBenchmark("GifStatic/lumo", GifStaticLumo)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("GifStatic/giflib", GifStaticGiflib)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("GifNoisy/lumo", GifNoisyLumo)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("GifNoisy/giflib", GifNoisyGiflib)->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
