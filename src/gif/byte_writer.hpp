// The encoder's output: bytes gathered in a buffer and handed on in large
// pieces, to a file, a caller's vector or a caller's sink. A failed write is
// remembered rather than thrown, so a full disk cannot end the program
// half-way through a frame; `close` reports it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gif {

// Takes `count` bytes; false when it could not take them all.
using ByteSink = std::function<bool(const uint8_t* bytes, size_t count)>;

class ByteWriter {
 public:
  // Creates or truncates the file at `path`; null when it cannot be created.
  static std::unique_ptr<ByteWriter> toFile(const std::string& path);
  // Appends to `memory`, which must outlive the writer.
  static std::unique_ptr<ByteWriter> toMemory(std::vector<uint8_t>& memory);
  // Hands the bytes on to `sink`, 64 KiB at a time (a larger piece at once).
  static std::unique_ptr<ByteWriter> toSink(ByteSink sink);

  ~ByteWriter();
  ByteWriter(const ByteWriter&) = delete;
  ByteWriter& operator=(const ByteWriter&) = delete;

  void put(uint8_t byte) {
    if (used_ == capacity) drain();
    buffer_[used_++] = byte;
  }
  void put16(uint16_t value) {  // little-endian, as every number in the file
    put(static_cast<uint8_t>(value & 0xFF));
    put(static_cast<uint8_t>(value >> 8));
  }
  void put(const uint8_t* bytes, size_t count);

  // Hands on what is buffered and closes the file (a sink gets nothing
  // more). False when any write failed.
  bool close();

 private:
  static constexpr size_t capacity = 64 * 1024;

  ByteWriter(std::FILE* file, ByteSink sink);
  void drain();
  void deliver(const uint8_t* bytes, size_t count);

  std::FILE* file_;
  ByteSink sink_;
  std::unique_ptr<uint8_t[]> buffer_;
  size_t used_ = 0;
  bool failed_ = false;
};

}  // namespace gif
