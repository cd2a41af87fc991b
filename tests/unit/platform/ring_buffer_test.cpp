// The ring of the last items: its head, tail and size arithmetic through
// wrapping, the copies going in and out, and slots that keep their storage.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ring_buffer.hpp"

namespace {

using namespace lumo;

// The kind and message of the error `call` throws.
std::string errorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Error& e) {
    return std::string(errorKindName(e.kind())) + ": " + e.what();
  }
  return "no error";
}

std::vector<int> held(const RingBuffer<int>& ring) {
  std::vector<int> items;
  for (int32_t i = 0; i < ring.size; ++i) items.push_back(ring[i]);
  return items;
}

TEST(RingBuffer, StartsEmptyWithNoTail) {
  RingBuffer<int> ring = newRingBuffer<int>(3);
  EXPECT_EQ(ring.data.size(), 3u);
  EXPECT_EQ(ring.head, 0);
  EXPECT_EQ(ring.tail, -1);
  EXPECT_EQ(ring.size, 0);
  EXPECT_EQ(ring.length, 3);
}

TEST(RingBuffer, KeepsTheNewestItemsOldestFirstThroughEveryWrap) {
  struct Case {
    int32_t capacity;
    std::vector<std::vector<int>> adds;  // the lists given to each `add`
    int32_t head, tail, size;
    std::vector<int> items;  // ring[0] to ring[size - 1]
  };
  const Case cases[] = {
      {3, {{1}}, 0, 0, 1, {1}},
      {3, {{1}, {2}, {3}}, 0, 2, 3, {1, 2, 3}},
      {3, {{1}, {2}, {3}, {4}}, 1, 0, 3, {2, 3, 4}},
      {3, {{1}, {2}, {3}, {4}, {5}, {6}, {7}}, 1, 0, 3, {5, 6, 7}},
      // Several items in one call: the size is settled once, after them all.
      {3, {{1, 2}}, 0, 1, 2, {1, 2}},
      {3, {{1, 2}, {3, 4}}, 1, 0, 3, {2, 3, 4}},
      {3, {{1, 2, 3, 4, 5}}, 2, 1, 3, {3, 4, 5}},
      {1, {{1}, {2}}, 0, 0, 1, {2}},
      {4, {{1, 2, 3}, {4, 5}}, 1, 0, 4, {2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    RingBuffer<int> ring = newRingBuffer<int>(c.capacity);
    for (const std::vector<int>& list : c.adds) {
      switch (list.size()) {
        case 1: add(ring, list[0]); break;
        case 2: add(ring, list[0], list[1]); break;
        case 3: add(ring, list[0], list[1], list[2]); break;
        case 5: add(ring, list[0], list[1], list[2], list[3], list[4]); break;
        default: FAIL() << "no case for " << list.size() << " items";
      }
    }
    SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << ", first item of last add "
                                    << c.adds.back().front());
    EXPECT_EQ(ring.head, c.head);
    EXPECT_EQ(ring.tail, c.tail);
    EXPECT_EQ(ring.size, c.size);
    EXPECT_EQ(held(ring), c.items);
  }
}

TEST(RingBuffer, CapacityZeroKeepsNothingAndReadsOutsideTheItemsAreRefused) {
  RingBuffer<int> none = newRingBuffer<int>(0);
  add(none, 1, 2);
  EXPECT_EQ(none.size, 0);
  EXPECT_EQ(none.tail, -1);
  EXPECT_EQ(errorOf([&] { none.at(0); }), "IndexError: index out of bounds");

  RingBuffer<int> ring = newRingBuffer<int>(4);
  add(ring, 1, 2);
  EXPECT_EQ(errorOf([&] { ring.at(2); }), "IndexError: index out of bounds");
  EXPECT_EQ(errorOf([&] { ring[-1]; }), "IndexError: index out of bounds");
  EXPECT_EQ(errorOf([] { newRingBuffer<int>(-1); }), "RangeError: value out of range: -1");
}

TEST(RingBuffer, StoresAndReturnsCopiesOfSurfaces) {
  RingBuffer<Surface> ring = newRingBuffer<Surface>(2);
  Surface frame = newSurface(2, 1);
  frame.data = {7, 8};
  add(ring, frame);
  frame.data[0] = 9;  // a later change to the screen is not in the ring
  Surface out = ring[0];
  out.data[1] = 0;  // nor is a change to what was read
  EXPECT_EQ(ring[0].data, (std::vector<uint8_t>{7, 8}));
  EXPECT_EQ(ring[0].w, 2);
  EXPECT_EQ(ring[0].h, 1);
}

TEST(RingBuffer, AFullRingOverwritesSlotsInTheirOwnStorage) {
  RingBuffer<Surface> ring = newRingBuffer<Surface>(3);
  Surface frame = newSurface(4, 4);
  for (uint8_t n = 1; n <= 3; ++n) {
    frame.data.assign(16, n);
    add(ring, frame);
  }
  std::vector<const uint8_t*> storage;
  for (const Surface& slot : ring.data) storage.push_back(slot.data.data());
  for (uint8_t n = 4; n <= 8; ++n) {
    frame.data.assign(16, n);
    add(ring, frame);
  }
  for (size_t i = 0; i < ring.data.size(); ++i) EXPECT_EQ(ring.data[i].data.data(), storage[i]) << "slot " << i;
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(ring.at(i).data, std::vector<uint8_t>(16, static_cast<uint8_t>(6 + i)));

  // An item of another size still goes in whole.
  add(ring, newSurface(2, 3));
  EXPECT_EQ(ring.at(2).data, std::vector<uint8_t>(6, 0));
  EXPECT_EQ(ring.at(2).w, 2);
}

}  // namespace
