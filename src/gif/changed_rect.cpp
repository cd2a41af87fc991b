#include "gif/changed_rect.hpp"

#include <cstddef>
#include <cstring>

namespace gif {

ImageRect changedRect(const uint8_t* current, const uint8_t* previous, uint16_t width, uint16_t height) {
  const size_t stride = width;
  auto rowDiffers = [&](uint32_t row) {
    return std::memcmp(current + row * stride, previous + row * stride, stride) != 0;
  };
  uint32_t top = 0;
  while (top < height && !rowDiffers(top)) ++top;
  if (top == height) return {0, 0, 1, 1};
  uint32_t bottom = height - 1u;
  while (!rowDiffers(bottom)) --bottom;

  // Each row only needs looking at outside the columns already known to change.
  uint32_t left = width;
  uint32_t right = 0;
  for (uint32_t row = top; row <= bottom; ++row) {
    const uint8_t* now = current + row * stride;
    const uint8_t* before = previous + row * stride;
    for (uint32_t x = 0; x < left; ++x) {
      if (now[x] != before[x]) {
        left = x;
        break;
      }
    }
    for (uint32_t x = width - 1u; x > right; --x) {
      if (now[x] != before[x]) {
        right = x;
        break;
      }
    }
  }
  // The top row differs somewhere, so left ≤ right; right stays 0 only when
  // column 0 alone changes, which the left scan has found.
  return {static_cast<uint16_t>(left), static_cast<uint16_t>(top), static_cast<uint16_t>(right - left + 1),
          static_cast<uint16_t>(bottom - top + 1)};
}

}  // namespace gif
