// GIF's variable-width LZW, one image at a time, written as the image's
// data: the minimum code size byte, sub-blocks of up to 255 bytes, and the
// block terminator.
//
// The dictionary is a trie kept as one flat table, allocated once and
// reused from image to image: the child of the string with code c for pixel
// value v sits at children[c × 2^codeSize + v], 0 meaning none (a child
// always gets a code above the clear and end codes, so 0 is never one).
// Each pixel costs one look-up; a new string costs one store, and only the
// stored entries are cleared after the image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "gif/byte_writer.hpp"

namespace gif {

class LzwEncoder {
 public:
  static constexpr uint32_t maxCodes = 4096;  // codes never grow past 12 bits

  // codeSize: bits per pixel value in the codes, 2 to 8. Each pixel is
  // ANDed with pixelMask before it is coded.
  LzwEncoder(int32_t codeSize, uint8_t pixelMask);

  // Writes the image data of the width × height pixels at `pixels`, whose
  // rows lie `stride` bytes apart. width and height are at least 1.
  void encode(const uint8_t* pixels, size_t stride, uint32_t width, uint32_t height, ByteWriter& out);

  // The next free code when the last image ended: maxCodes once the
  // dictionary had filled.
  uint32_t nextCode() const { return nextCode_; }

 private:
  // The running state of one image, passed by value so the hot loop keeps
  // it in registers.
  struct Coder {
    uint32_t current;   // code of the pixel string matched so far
    uint32_t nextCode;  // the code the next new string gets
    uint32_t width;     // bits per code now
    uint64_t bits;      // code bits not yet stored, lowest first
    uint32_t bitCount;  // how many: below 32 between codes
    uint8_t* cursor;    // where the next whole bytes go in packed_
  };

  Coder code(Coder c, const uint8_t* pixels, size_t count);
  void put(Coder& c, uint32_t value);
  void finish(Coder c);
  uint8_t* writeBlocks(uint8_t* end, bool last);

  // Packed bytes are handed on as sub-blocks once this many are gathered.
  static constexpr size_t packedBatch = 255 * 32;

  int32_t codeSize_;
  uint8_t pixelMask_;
  std::vector<uint16_t> children_;     // maxCodes × 2^codeSize entries
  std::vector<uint32_t> slotOfCode_;   // where each code given out sits in children_
  std::unique_ptr<uint8_t[]> packed_;  // packedBatch bytes and room for one more store
  ByteWriter* out_ = nullptr;          // the writer of the image in progress
  uint32_t nextCode_ = 0;
};

}  // namespace gif
