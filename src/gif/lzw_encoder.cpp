#include "gif/lzw_encoder.hpp"

#include <algorithm>
#include <cstring>

namespace gif {

namespace {

void storeLittleEndian32(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
  at[2] = static_cast<uint8_t>(value >> 16);
  at[3] = static_cast<uint8_t>(value >> 24);
}

}  // namespace

LzwEncoder::LzwEncoder(int32_t codeSize, uint8_t pixelMask)
    : codeSize_(codeSize),
      pixelMask_(pixelMask),
      children_(size_t{maxCodes} << codeSize),
      slotOfCode_(maxCodes),
      packed_(new uint8_t[packedBatch + 8]) {}

void LzwEncoder::encode(const uint8_t* pixels, size_t stride, uint32_t width, uint32_t height, ByteWriter& out) {
  out_ = &out;
  out.put(static_cast<uint8_t>(codeSize_));
  const uint32_t clearCode = 1u << codeSize_;
  // The first pixel is matched before any code: the root's child for a
  // value is the value's own code.
  Coder c{static_cast<uint32_t>(pixels[0] & pixelMask_),
          clearCode + 2,
          static_cast<uint32_t>(codeSize_) + 1,
          0,
          0,
          packed_.get()};
  put(c, clearCode);
  if (width == stride) {  // whole rows: one run over the block
    c = code(c, pixels + 1, size_t{width} * height - 1);
  } else {
    c = code(c, pixels + 1, width - 1);
    for (uint32_t row = 1; row < height; ++row) c = code(c, pixels + row * stride, width);
  }
  put(c, c.current);
  put(c, clearCode + 1);
  finish(c);
  for (uint32_t given = clearCode + 2; given < c.nextCode; ++given) children_[slotOfCode_[given]] = 0;
  nextCode_ = c.nextCode;
  out_ = nullptr;
}

LzwEncoder::Coder LzwEncoder::code(Coder c, const uint8_t* pixels, size_t count) {
  uint16_t* const children = children_.data();
  uint32_t* const slotOfCode = slotOfCode_.data();
  const uint32_t shift = static_cast<uint32_t>(codeSize_);
  const uint8_t mask = pixelMask_;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t value = pixels[i] & mask;
    const uint32_t slot = (c.current << shift) | value;
    const uint32_t child = children[slot];
    if (child != 0) {
      c.current = child;
      continue;
    }
    put(c, c.current);
    if (c.nextCode < maxCodes) {
      // The width grows before the first code that needs it is given out;
      // the decoder, one string behind, grows at the same code.
      if (c.nextCode == (1u << c.width)) ++c.width;
      children[slot] = static_cast<uint16_t>(c.nextCode);
      slotOfCode[c.nextCode] = slot;
      ++c.nextCode;
    }
    c.current = value;
  }
  return c;
}

inline void LzwEncoder::put(Coder& c, uint32_t value) {
  c.bits |= static_cast<uint64_t>(value) << c.bitCount;
  c.bitCount += c.width;
  if (c.bitCount < 32) return;
  storeLittleEndian32(c.cursor, static_cast<uint32_t>(c.bits));
  c.cursor += 4;
  c.bits >>= 32;
  c.bitCount -= 32;
  if (c.cursor >= packed_.get() + packedBatch) c.cursor = writeBlocks(c.cursor, false);
}

// The bits left over, then one byte more: the part-used byte, or a zero
// byte when the codes ended on a byte boundary. Decoders stop at the end
// code, so the extra byte is harmless, and it keeps the last sub-block from
// being empty.
void LzwEncoder::finish(Coder c) {
  storeLittleEndian32(c.cursor, static_cast<uint32_t>(c.bits));
  writeBlocks(c.cursor + c.bitCount / 8 + 1, true);
  out_->put(0);  // block terminator
}

// Writes the packed bytes before `end` as sub-blocks of 255 bytes. The last
// call writes the remainder as a shorter last sub-block; earlier calls move
// it to the front and return where packing goes on.
uint8_t* LzwEncoder::writeBlocks(uint8_t* end, bool last) {
  uint8_t* const start = packed_.get();
  uint8_t* block = start;
  while (end - block >= 255) {
    out_->put(255);
    out_->put(block, 255);
    block += 255;
  }
  const size_t rest = static_cast<size_t>(end - block);
  if (last) {
    if (rest > 0) {
      out_->put(static_cast<uint8_t>(rest));
      out_->put(block, rest);
    }
    return start;
  }
  std::memmove(start, block, rest);
  return start + rest;
}

}  // namespace gif
