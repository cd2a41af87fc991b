// The operating system's file calls behind the readers and the writer of
// files.hpp, one definition per system (support/posix, support/windows).
// Files are C runtime descriptors; names are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

#include "support/files.hpp"

namespace lumo::system {

// Opens the regular file `name` for reading without waiting (a named pipe,
// a device or a folder is refused); its descriptor and size, or -1 with
// `status` Missing or Refused.
int openRegularFile(const std::string& name, FileReadStatus& status, uint64_t& size);
// Up to `count` bytes read, 0 at the end, -1 on an error (EINTR retried).
int64_t readSome(int fd, void* into, size_t count);
// Up to `count` bytes written, -1 on an error (EINTR retried).
int64_t writeSome(int fd, const void* bytes, size_t count);
// Closes `fd`; false when closing reports a late write failure.
bool closeFile(int fd);
// Flushes a file to the disk: 0, or -1 with errno set.
int syncFile(int fd);
// Creates `name` afresh for writing (whatever was there goes, and anything
// put in its place meanwhile is refused); -1 when it cannot.
int createTemporary(const std::string& name);
// Removes the file `name`; a missing one is fine.
void removeFile(const std::string& name);
// Makes a rename in `folder` last through a crash, where the system needs that.
void flushFolder(const std::filesystem::path& folder);
// What replacing `name` finds there: false when it must be left alone (not
// a regular file, read-only, or not examinable); `exists` and its `mode`
// (the permission bits to give the new file) otherwise.
bool mayReplace(const std::string& name, bool& exists, unsigned& mode);
// Gives the file open at `fd` the permission bits `mode`; false on failure.
bool setMode(int fd, unsigned mode);
// Renames `from` onto `to`, replacing what is there, on disk when it returns.
bool replaceFile(const std::string& from, const std::string& to);
// Renames `from` to `to` unless something is at `to`, where the one-step
// rename cannot (EINVAL, ENOSYS); false with errno EEXIST when something is.
bool renameNoReplaceFallback(const std::string& from, const std::string& to);
// `now` in the local time zone.
std::tm localTime(std::time_t now);
// What is at `name` and, for a regular file, when it was last written
// (nanoseconds, or the system's own ticks) and its size.
FileStamp stampOf(const std::string& name);

}  // namespace lumo::system
