// A streaming encoder for animated GIF89a files of palette-indexed frames.
// It knows nothing of surfaces, palettes or screens: the caller writes one
// index per pixel into `currentFrame`, adds it with a delay, and closes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gif/byte_writer.hpp"

namespace gif {

struct GifEncoder {
  uint16_t width = 0;   // canvas width in pixels
  uint16_t height = 0;  // canvas height in pixels
  int32_t depth = 0;    // LZW bits per pixel: the given depth, raised to 2
  int32_t frameCount = 0;
  // The frame the caller fills next, width × height indices, row by row.
  // After `addGifFrame` it points at the older buffer (the frame before last).
  uint8_t* currentFrame = nullptr;
  uint8_t* previous = nullptr;  // the last frame written
  // The rest is the encoder's own: output, code packing, dictionary.
  struct Internals;
  std::unique_ptr<Internals> internals;
  GifEncoder();
  ~GifEncoder();
};

using GifEncoderPtr = std::unique_ptr<GifEncoder>;

// Creates or truncates the file at `path` and writes the header, the global
// colour table (3 × 2^depth bytes of `palette`) and, for a loop count from 0
// to 65535, the loop extension. depth is 1 to 8; a null palette writes an
// all-black table. Returns null when the file cannot be created or the
// memory cannot be had, and for a width or height of 0 or a depth outside
// 1 to 8; no file is left then.
GifEncoderPtr createGif(const std::string& path, uint16_t width, uint16_t height,
                        const uint8_t* palette, int32_t depth, int32_t loopCount);

// The same, appending the bytes to `out` instead of a file; `out` must
// outlive the encoder and holds every byte once `closeGif` has returned.
GifEncoderPtr createGifInMemory(std::vector<uint8_t>& out, uint16_t width, uint16_t height,
                                const uint8_t* palette, int32_t depth, int32_t loopCount);

// The same, handing the bytes to `sink` as they are made, so a long
// recording is never held whole in memory; `closeGif` reports a piece the
// sink refused.
GifEncoderPtr createGifToSink(ByteSink sink, uint16_t width, uint16_t height, const uint8_t* palette,
                              int32_t depth, int32_t loopCount);

// Writes the frame in `currentFrame` (only the rectangle changed since the
// previous frame) with `delay` hundredths of a second, then swaps buffers.
void addGifFrame(GifEncoder& encoder, uint16_t delay);

// Writes the trailer, closes the output and releases the encoder. Returns
// false when any write since `createGif` failed (the file is then incomplete).
bool closeGif(GifEncoderPtr encoder);

}  // namespace gif
