#include "support/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <utility>

#include "lumo/error.hpp"

namespace lumo {

namespace {

// A file descriptor, closed when its holder is done with it, however that ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes it now; false when closing reports an error (a write that did
  // not make it after all).
  bool close() {
    int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

}  // namespace

RegularFile::RegularFile(const std::string& name) {
  // Without O_NONBLOCK opening a named pipe would wait for a writer. What is
  // read is judged on the opened descriptor, so the name cannot be swapped
  // for something else between the test and the reading.
  fd_ = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    // ENOTDIR: a plain file stands where a folder on the way should be.
    status_ = errno == ENOENT || errno == ENOTDIR ? FileReadStatus::Missing : FileReadStatus::Refused;
    return;
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
  status_ = FileReadStatus::Read;
  size_ = static_cast<uint64_t>(info.st_size);
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

int64_t RegularFile::read(void* into, size_t count) {
  if (fd_ < 0) return -1;
  size_t done = 0;
  while (done < count) {
    ssize_t got = ::read(fd_, static_cast<char*>(into) + done, count - done);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    done += static_cast<size_t>(got);
  }
  return static_cast<int64_t>(done);
}

FileRead readFileUpTo(const std::string& name, size_t maxBytes) {
  RegularFile file(name);
  if (!file.isOpen()) return {file.status(), {}};
  if (file.size() > maxBytes) return {FileReadStatus::TooLarge, {}};
  std::string content;
  content.reserve(static_cast<size_t>(file.size()));
  char buffer[65536];
  for (;;) {
    int64_t count = file.read(buffer, sizeof buffer);
    if (count < 0) return {FileReadStatus::Refused, {}};
    // A file that grows while it is read is held to the limit as well.
    if (static_cast<size_t>(count) > maxBytes - content.size()) return {FileReadStatus::TooLarge, {}};
    content.append(buffer, static_cast<size_t>(count));
    if (static_cast<size_t>(count) < sizeof buffer) break;
  }
  return {FileReadStatus::Read, std::move(content)};
}

std::string readWholeFile(const std::string& name, size_t maxBytes) {
  FileRead file = readFileUpTo(name, maxBytes);
  if (file.status != FileReadStatus::Read) throwIO("cannot open: " + name);
  return std::move(file.content);
}

std::string tooLargeMessage(const std::string& what, const std::string& name, size_t maxBytes) {
  constexpr size_t mebibyte = size_t{1} << 20;
  std::string size = maxBytes % mebibyte == 0 && maxBytes > 0 ? std::to_string(maxBytes / mebibyte) + " MiB"
                                                             : std::to_string(maxBytes) + " bytes";
  return what + " too large (over " + size + "): " + name;
}

namespace {

// The file a write to `path` replaces: `path` itself, or, when it is a
// symbolic link, the file the chain of links finally leads to (a relative
// link read from the link's own folder), so that the links stay as they
// are. Nothing when the links go round in a loop or cannot be read.
std::optional<std::filesystem::path> replacedFile(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path current = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(current, error))) return current;
    fs::path target = fs::read_symlink(current, error);
    if (error) return std::nullopt;
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return std::nullopt;
}

// Opens `temporary` afresh for writing: whatever an interrupted save left
// there goes, and O_EXCL then refuses to write through anything put in its
// place meanwhile. -1 when it cannot be created.
int openTemporary(const std::string& temporary) {
  ::unlink(temporary.c_str());
  return ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

// Makes a rename in `folder` last through a crash; a folder that cannot be
// flushed only loses that guarantee.
void flushFolder(const std::filesystem::path& folder) {
  Descriptor handle(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (handle.get() >= 0) fileWriteState.sync(handle.get());
}

// Renames `from` to `to` unless something is at `to`; false with errno
// EEXIST when something is.
bool renameNoReplace(const std::string& from, const std::string& to) {
  if (fileWriteState.renameNoReplace(from.c_str(), to.c_str()) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system that cannot: a hard link is refused at a taken name too.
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

}  // namespace

FileWriteState fileWriteState;

int FileWriteState::syncToDisk(int fd) { return ::fsync(fd); }

int FileWriteState::renameIfFree(const char* from, const char* to) { return systemRenameNoReplace(from, to); }

FileWriter::FileWriter(std::string path, bool replace, int fd)
    : path_(std::move(path)), temporary_(fd >= 0 ? path_ + ".part" : ""), fd_(fd), replace_(replace) {}

FileWriter::FileWriter(FileWriter&& other) noexcept
    : path_(std::move(other.path_)),
      temporary_(std::exchange(other.temporary_, {})),
      fd_(std::exchange(other.fd_, -1)),
      stem_(std::move(other.stem_)),
      extension_(std::move(other.extension_)),
      replace_(other.replace_),
      failed_(other.failed_) {}

FileWriter::~FileWriter() { abandon(); }

FileWriter FileWriter::replacing(const std::string& path) {
  std::optional<std::filesystem::path> target = replacedFile(path);
  if (!target) return FileWriter(path, true, -1);
  const std::string name = target->string();
  struct stat status {};
  bool exists = ::stat(name.c_str(), &status) == 0;
  if (!exists && errno != ENOENT) return FileWriter(name, true, -1);
  // Judged on the permission bits as well as on access(), which lets root
  // write anything: a file marked read-only is left as it is.
  if (exists && (!S_ISREG(status.st_mode) || (status.st_mode & 0222) == 0 || ::access(name.c_str(), W_OK) != 0)) {
    return FileWriter(name, true, -1);
  }
  FileWriter writer(name, true, openTemporary(name + ".part"));
  // The new file has the old one's permissions, not the umask's.
  if (exists && writer.opened() && ::fchmod(writer.fd_, status.st_mode & 0777) != 0) writer.abandon();
  return writer;
}

FileWriter FileWriter::newFile(const std::string& stem, const std::string& extension) {
  std::string path = unusedPath(stem, extension);
  FileWriter writer(path, false, openTemporary(path + ".part"));
  writer.stem_ = stem;
  writer.extension_ = extension;
  return writer;
}

bool FileWriter::write(const void* bytes, size_t count) {
  const char* at = static_cast<const char*>(bytes);
  while (!failed_ && count > 0) {
    ssize_t written = fd_ < 0 ? -1 : ::write(fd_, at, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      failed_ = true;
      break;
    }
    at += written;
    count -= static_cast<size_t>(written);
  }
  return !failed_;
}

SaveResult FileWriter::commit() {
  if (fd_ < 0) return SaveResult::CannotOpen;
  // On disk before the rename, so that a crash leaves the old file or the
  // whole new one, never an empty one; closing may report a late failure.
  bool whole = !failed_ && fileWriteState.sync(fd_) == 0;
  whole = ::close(std::exchange(fd_, -1)) == 0 && whole;
  if (!whole) {
    abandon();
    return SaveResult::CannotWrite;
  }
  if (!moveIntoPlace()) {
    abandon();
    return SaveResult::CannotOpen;
  }
  temporary_.clear();
  flushFolder(std::filesystem::path(path_).parent_path());
  return SaveResult::Saved;
}

bool FileWriter::moveIntoPlace() {
  if (replace_) return std::rename(temporary_.c_str(), path_.c_str()) == 0;
  // A name taken while the file was written passes to the next free one.
  for (int tries = 0; tries < 100; ++tries) {
    if (renameNoReplace(temporary_, path_)) return true;
    if (errno != EEXIST) return false;
    path_ = unusedPath(stem_, extension_);
  }
  return false;
}

void FileWriter::abandon() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (!temporary_.empty()) ::unlink(std::exchange(temporary_, {}).c_str());
}

SaveResult writeFileReplacing(const std::string& path, const std::string& content) {
  FileWriter out = FileWriter::replacing(path);
  out.write(content.data(), content.size());
  return out.commit();
}

bool createFolders(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  return !error && std::filesystem::is_directory(path, error);
}

std::string unusedPath(const std::string& stem, const std::string& extension) {
  std::error_code error;  // an unreadable status reads as "not found"
  std::string path = stem + extension;
  for (int64_t n = 2; std::filesystem::exists(std::filesystem::symlink_status(path, error)); ++n) {
    path = stem + "-" + std::to_string(n) + extension;
  }
  return path;
}

std::string localTimestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H-%M-%S", &local);
  return buffer;
}

std::string fileUrl(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  const std::string full = error ? path : absolute.string();
  std::string url = "file://";
  for (unsigned char ch : full) {
    // ASCII ranges spelled out: the C library's classes follow the locale.
    bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
                 ch == '.' || ch == '_' || ch == '~' || ch == '/';
    if (plain) {
      url += static_cast<char>(ch);
    } else {
      constexpr char hex[] = "0123456789ABCDEF";
      url += {'%', hex[ch >> 4], hex[ch & 15]};
    }
  }
  return url;
}

}  // namespace lumo
