// Whole-file reading, folder creation, file URLs and the date and time used
// in file names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lumo {

// The whole content of the regular file at exactly `name` (a link to one
// is followed); the IO error "cannot open: " + name when it cannot be
// opened or read, is anything else (a folder, a named pipe, a device) or
// holds more than maxBytes, which is found before reading.
std::string readWholeFile(const std::string& name, size_t maxBytes = SIZE_MAX);

// A file open for reading. Opening never waits: a named pipe, a device or a
// folder is refused as a missing file is, so only a regular file (a link to
// one is followed) is ever open. Closed when destroyed.
class RegularFile {
 public:
  explicit RegularFile(const std::string& name);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  // Whether the file could be opened and is a regular file.
  bool isOpen() const { return fd_ >= 0; }
  // Its size in bytes when it was opened; 0 when it is not open.
  uint64_t size() const { return size_; }
  // Reads up to `count` bytes into `into`, fewer only at the end of the
  // file; the count read, or -1 on a read error or when it is not open.
  int64_t read(void* into, size_t count);

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
};

// Writes `content` to `path` through a temporary file beside it, flushed to
// disk and renamed over it, so a failed, interrupted or crashed write leaves
// the old file as it was. When `path` is a symbolic link, the file it leads
// to is replaced and the link kept. Returns false when the file cannot be
// written, or the links go round in a loop.
bool writeFileReplacing(const std::string& path, const std::string& content);

// Creates `path` and every missing parent; an existing folder is fine.
// Returns false when the operating system refuses.
bool createFolders(const std::string& path);

// `stem` + `extension` when no file or folder has that name, otherwise the
// first of stem + "-2" + extension, stem + "-3" + extension, ... that is
// free, so a new file never replaces an earlier one. A name that cannot be
// examined counts as free: writing it then fails and is reported there.
std::string unusedPath(const std::string& stem, const std::string& extension);

// The file URL of `path`, made absolute against the working folder:
// "file://" and the path with every byte but letters, digits, "-._~" and
// "/" percent-encoded, so spaces, '%', '#' and non-ASCII names survive.
std::string fileUrl(const std::string& path);

// The local date and time as "YYYY-MM-DDTHH-MM-SS" for file names.
std::string localTimestamp();

}  // namespace lumo
