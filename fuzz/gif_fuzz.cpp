// The GIF encoder fed random sizes, depths, loop counts, delays and frames:
// giflib decodes every output, and drawing each image over the previous
// canvas gives back every frame, its pixels cut to the depth.
#include "fuzz_support.hpp"
#include "unit/gif/gif_test_support.hpp"

using namespace gif::testing_support;

// The whole test comes from the fuzzer's bytes, which read as 0 once used up, so an empty input
// still gives a 1 × 1 canvas of depth 1 with one frame.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Bytes in(data, size);
  const uint16_t width = static_cast<uint16_t>(1 + in.byte() % 48);
  const uint16_t height = static_cast<uint16_t>(1 + in.byte() % 48);
  const int32_t depth = 1 + in.byte() % 8;
  const int32_t loopCount = static_cast<int32_t>(in.u32());
  const int frameCount = 1 + in.byte() % 5;
  const size_t area = size_t{width} * height;
  std::vector<Frame> frames;
  std::vector<uint8_t> previous(area, 0);
  for (int f = 0; f < frameCount; ++f) {
    // Each frame starts as a copy of the previous one, so frames differ only by their run of
    // changes; the second value is the frame's delay.
    Frame frame{previous, in.u16()};
    // A run of changes: where, how many, which values.
    size_t at = in.u16() % area;
    // An odd byte rewrites the whole canvas; otherwise the count is 0 to area, and a run starting
    // near the end wraps back to the start through the modulo below.
    size_t count = in.byte() % 2 ? area : in.u16() % (area + 1);
    // Once input runs out, the values come from i * 37 cut to a byte rather than a constant 0.
    for (size_t i = 0; i < count; ++i) frame.pixels[(at + i) % area] = in.empty() ? uint8_t(i * 37) : in.byte();
    previous = frame.pixels;
    frames.push_back(std::move(frame));
  }

  std::vector<uint8_t> bytes;
  try {
    bytes = encodeInMemory(width, height, depth, loopCount, frames);
  } catch (const std::exception&) {
    fuzz::broken("the encoder refused a valid canvas");
  }
  DecodedGif decoded;
  try {
    decoded = decodeGif(bytes);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    fuzz::broken("giflib decodes the output");
  }
  fuzz::require(decoded.width == width && decoded.height == height, "the canvas size");
  fuzz::require(decoded.colourCount == (1 << depth), "the colour table's size");
  // Only counts from 0 to 65535 come back as given; any other, e.g. 70000 or -1, decodes as -1.
  fuzz::require(decoded.loopCount == (loopCount >= 0 && loopCount <= 65535 ? loopCount : -1), "the loop count");
  fuzz::require(decoded.images.size() == frames.size(), "one image per frame");
  std::vector<std::vector<uint8_t>> canvases = decoded.canvases();
  // Only the low depth bits of a pixel are compared, e.g. 0x2F at depth 3 compares as 7.
  const uint8_t mask = static_cast<uint8_t>((1u << depth) - 1);
  for (size_t f = 0; f < frames.size(); ++f) {
    // A delay of 0 decodes as -1.
    fuzz::require(decoded.images[f].delay == (frames[f].delay ? frames[f].delay : -1), "the frame's delay");
    for (size_t p = 0; p < area; ++p) {
      fuzz::require(canvases[f][p] == (frames[f].pixels[p] & mask), "every frame comes back");
    }
  }
  return 0;
}
