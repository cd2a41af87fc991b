// The file calls on POSIX systems (Linux, and the browser's emulation).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "support/file_system.hpp"

namespace lumo::system {

int openRegularFile(const std::string& name, FileReadStatus& status, uint64_t& size) {
  // Without O_NONBLOCK opening a named pipe would wait for a writer. What is
  // read is judged on the opened descriptor, so the name cannot be swapped
  // for something else between the test and the reading.
  int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // ENOTDIR: a plain file stands where a folder on the way should be.
    status = errno == ENOENT || errno == ENOTDIR ? FileReadStatus::Missing : FileReadStatus::Refused;
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    status = FileReadStatus::Refused;
    return -1;
  }
  status = FileReadStatus::Read;
  size = static_cast<uint64_t>(info.st_size);
  return fd;
}

int64_t readSome(int fd, void* into, size_t count) {
  for (;;) {
    ssize_t got = ::read(fd, into, count);
    if (got >= 0 || errno != EINTR) return got;
  }
}

int64_t writeSome(int fd, const void* bytes, size_t count) {
  for (;;) {
    ssize_t written = ::write(fd, bytes, count);
    if (written >= 0 || errno != EINTR) return written;
  }
}

bool closeFile(int fd) { return ::close(fd) == 0; }

int syncFile(int fd) { return ::fsync(fd); }

int createTemporary(const std::string& name) {
  ::unlink(name.c_str());
  return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

void removeFile(const std::string& name) { ::unlink(name.c_str()); }

void flushFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fileWriteState.sync(fd);
  ::close(fd);
}

bool mayReplace(const std::string& name, bool& exists, unsigned& mode) {
  struct stat status {};
  exists = ::stat(name.c_str(), &status) == 0;
  if (!exists) return errno == ENOENT;
  mode = status.st_mode & 0777;
  // Judged on the permission bits as well as on access(), which lets root
  // write anything: a file marked read-only is left as it is.
  return S_ISREG(status.st_mode) && (status.st_mode & 0222) != 0 && ::access(name.c_str(), W_OK) == 0;
}

bool setMode(int fd, unsigned mode) { return ::fchmod(fd, mode) == 0; }

bool replaceFile(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool renameNoReplaceFallback(const std::string& from, const std::string& to) {
  // A hard link is refused at a taken name too.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  if (errno == EEXIST) return false;
  // Nor hard links (FAT, some network shares): look, then rename; only a
  // file made in between the two could still be replaced.
  struct stat status {};
  if (::lstat(to.c_str(), &status) == 0) {
    errno = EEXIST;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

FileStamp stampOf(const std::string& name) {
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) {
    return {errno == ENOENT || errno == ENOTDIR ? FileKind::Missing : FileKind::Other};
  }
  if (S_ISDIR(info.st_mode)) return {FileKind::Folder};
  if (!S_ISREG(info.st_mode)) return {FileKind::Other};
  int64_t modified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return {FileKind::File, modified, static_cast<uint64_t>(info.st_size)};
}

std::tm localTime(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace lumo::system
