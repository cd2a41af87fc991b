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

FileRead readFileUpTo(const std::string& name, size_t maxBytes) {
  // Without O_NONBLOCK opening a named pipe would wait for a writer. What is
  // read is judged on the opened descriptor, so the name cannot be swapped
  // for something else between the test and the reading.
  Descriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) {
    // ENOTDIR: a plain file stands where a folder on the way should be.
    bool missing = errno == ENOENT || errno == ENOTDIR;
    return {missing ? FileReadStatus::Missing : FileReadStatus::Refused, {}};
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return {FileReadStatus::Refused, {}};
  if (static_cast<uint64_t>(status.st_size) > maxBytes) return {FileReadStatus::TooLarge, {}};
  std::string content;
  char buffer[65536];
  for (;;) {
    ssize_t count = ::read(file.get(), buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      return {FileReadStatus::Refused, {}};
    }
    // A file that grows while it is read is held to the limit as well.
    if (static_cast<size_t>(count) > maxBytes - content.size()) return {FileReadStatus::TooLarge, {}};
    content.append(buffer, static_cast<size_t>(count));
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

bool writeAll(int fd, const std::string& content) {
  size_t done = 0;
  while (done < content.size()) {
    ssize_t count = ::write(fd, content.data() + done, content.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<size_t>(count);
  }
  return true;
}

// Makes a rename in `folder` last through a crash; a folder that cannot be
// flushed only loses that guarantee.
void flushFolder(const std::filesystem::path& folder) {
  Descriptor handle(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (handle.get() >= 0) ::fsync(handle.get());
}

}  // namespace

bool writeFileReplacing(const std::string& path, const std::string& content) {
  std::optional<std::filesystem::path> target = replacedFile(path);
  if (!target) return false;
  std::string temporary = target->string() + ".part";
  // Whatever an interrupted save left there goes; O_EXCL then refuses to
  // write through anything put in its place meanwhile.
  ::unlink(temporary.c_str());
  bool written = false;
  {
    Descriptor out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (out.get() < 0) return false;
    // On disk before the rename, so that a crash leaves the old file or
    // the whole new one, never an empty one.
    written = writeAll(out.get(), content) && ::fsync(out.get()) == 0 && out.close();
  }
  if (!written || std::rename(temporary.c_str(), target->c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  flushFolder(target->parent_path());
  return true;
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
