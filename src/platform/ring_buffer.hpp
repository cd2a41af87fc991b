// A fixed-capacity ring that keeps the newest items, overwriting the oldest
// once full. Items go in and come out as copies. A slot keeps its storage
// when it is overwritten, so a full ring of same-sized surfaces takes new
// items without allocating.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "lumo/lumo.hpp"

namespace lumo {

template <typename T>
struct RingBuffer {
  std::vector<T> data;  // the slots; an unused one holds an empty item
  int32_t head = 0;     // slot of the oldest item held
  int32_t tail = -1;    // slot of the newest item held; -1 while nothing was added
  int32_t size = 0;     // items held, 0 to length
  int32_t length = 0;   // capacity

  // The item i places after the oldest (0 the oldest, size - 1 the newest),
  // without copying; "index out of bounds" outside 0 to size - 1.
  const T& at(int32_t i) const {
    if (i < 0 || i >= size) throwIndex();
    return data[static_cast<size_t>((int64_t{head} + i) % length)];
  }

  // A copy of the item i places after the oldest.
  T operator[](int32_t i) const { return at(i); }
};

// A ring of `capacity` empty slots; a negative capacity is a range error.
template <typename T>
RingBuffer<T> newRingBuffer(int32_t capacity) {
  if (capacity < 0) throwRange(capacity);
  RingBuffer<T> ring;
  ring.data.resize(static_cast<size_t>(capacity));
  ring.length = capacity;
  return ring;
}

// Copies a surface into a slot, reusing the slot's pixel storage.
inline void copyInto(Surface& slot, const Surface& item) {
  if (slot.data.size() == item.data.size()) {
    std::copy(item.data.begin(), item.data.end(), slot.data.begin());
  } else {
    slot.data.assign(item.data.begin(), item.data.end());
  }
  slot.channels = item.channels;
  slot.w = item.w;
  slot.h = item.h;
}

template <typename T>
void copyInto(T& slot, const T& item) {
  slot = item;
}

// Appends the items in order, overwriting the oldest when full. A ring of
// capacity 0 keeps nothing.
template <typename T, typename... Items>
void add(RingBuffer<T>& ring, const Items&... items) {
  if (ring.length == 0) return;
  auto put = [&ring](const T& item) {
    ring.tail = (ring.tail + 1) % ring.length;
    copyInto(ring.data[static_cast<size_t>(ring.tail)], item);
  };
  (put(items), ...);
  const int64_t count = sizeof...(items);
  ring.size = static_cast<int32_t>(std::min<int64_t>(ring.size + count, ring.length));
  ring.head = static_cast<int32_t>((int64_t{ring.tail} + ring.length - ring.size + 1) % ring.length);
}

}  // namespace lumo
