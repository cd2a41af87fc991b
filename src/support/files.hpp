// Whole-file reading, folder creation, file URLs and the date and time used
// in file names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lumo {

// What reading a whole file found.
enum class FileReadStatus {
  Read,      // `content` holds every byte
  Missing,   // nothing has that name (a dangling link included)
  Refused,   // not a regular file (a folder, a named pipe, a device), or it
             // cannot be opened or read
  TooLarge,  // more than the bytes allowed
};

struct FileRead {
  FileReadStatus status;
  std::string content;  // empty unless Read
};

// The whole content of the regular file at exactly `name` (a link to one is
// followed), of at most maxBytes, found before reading and held to while
// reading a file that grows. Never waits: a named pipe is refused, not opened
// for a writer to come.
FileRead readFileUpTo(const std::string& name, size_t maxBytes);

// The same, as the IO error "cannot open: " + name whenever the file is not read.
std::string readWholeFile(const std::string& name, size_t maxBytes = SIZE_MAX);

// "<what> too large (over <maxBytes>): <name>", the size given in MiB when
// it is a whole number of them, else in bytes: the refusal of a text file
// beyond its cap.
std::string tooLargeMessage(const std::string& what, const std::string& name, size_t maxBytes);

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
