// Which part of a frame to write: the smallest rectangle holding every
// pixel that differs from the frame before.
#pragma once

#include <cstdint>

namespace gif {

struct ImageRect {
  uint16_t left = 0;
  uint16_t top = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  bool operator==(const ImageRect&) const = default;
};

// Compares two width × height frames. When nothing differs the result is
// the 1 × 1 rectangle at (0, 0): a frame must still be written to carry its
// delay.
ImageRect changedRect(const uint8_t* current, const uint8_t* previous, uint16_t width, uint16_t height);

}  // namespace gif
