/*
 * Collects bytes in a fixed block of `capacity` bytes and passes them on to a file, a growing
 * vector or a caller's sink function. put fills the block, drain empties it through deliver, and
 * close drains, closes the file and drops the sink; the destructor calls close. The first failed
 * delivery sets failed_, later ones are skipped, and close reports it.
 */
#include "gif/byte_writer.hpp"

#include <cstring>
#include <new>
#include <utility>

namespace gif {

std::unique_ptr<ByteWriter> ByteWriter::toFile(const std::string& path) {
  // Starts with neither file nor sink; if the open fails, the discarded writer's close has nothing
  // to send.
  std::unique_ptr<ByteWriter> writer(new ByteWriter(nullptr, nullptr));
  writer->file_ = std::fopen(path.c_str(), "wb");
  if (!writer->file_) return nullptr;
  // The writer buffers itself; a second buffer in the stream would only copy.
  std::setvbuf(writer->file_, nullptr, _IONBF, 0);
  return writer;
}

std::unique_ptr<ByteWriter> ByteWriter::toMemory(std::vector<uint8_t>& memory) {
  return toSink([&memory](const uint8_t* bytes, size_t count) {
    try {
      memory.insert(memory.end(), bytes, bytes + count);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  });
}

std::unique_ptr<ByteWriter> ByteWriter::toSink(ByteSink sink) {
  return std::unique_ptr<ByteWriter>(new ByteWriter(nullptr, std::move(sink)));
}

ByteWriter::ByteWriter(std::FILE* file, ByteSink sink)
    : file_(file), sink_(std::move(sink)), buffer_(new uint8_t[capacity]) {}

ByteWriter::~ByteWriter() { close(); }

void ByteWriter::put(const uint8_t* bytes, size_t count) {
  // Too big for the space left: flush first; a block of at least capacity then skips the buffer
  // entirely.
  if (count > capacity - used_) {
    drain();
    if (count >= capacity) {
      deliver(bytes, count);
      return;
    }
  }
  std::memcpy(buffer_.get() + used_, bytes, count);
  used_ += count;
}

void ByteWriter::drain() {
  deliver(buffer_.get(), used_);
  used_ = 0;
}

void ByteWriter::deliver(const uint8_t* bytes, size_t count) {
  if (failed_ || count == 0) return;  // after a failure the rest would only be a torn file
  if (file_) {
    if (std::fwrite(bytes, 1, count, file_) != count) failed_ = true;
  } else if (!sink_ || !sink_(bytes, count)) {  // no sink: written after close
    failed_ = true;
  }
}

bool ByteWriter::close() {
  drain();
  if (file_) {
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
  }
  sink_ = nullptr;
  return !failed_;
}

}  // namespace gif
