#include "support/files.hpp"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <utility>

#include "lumo/error.hpp"
#include "support/file_system.hpp"

namespace lumo {

RegularFile::RegularFile(const std::string& name) { fd_ = system::openRegularFile(name, status_, size_); }

RegularFile::~RegularFile() {
  if (fd_ >= 0) system::closeFile(fd_);
}

int64_t RegularFile::read(void* into, size_t count) {
  if (fd_ < 0) return -1;
  size_t done = 0;
  while (done < count) {
    int64_t got = system::readSome(fd_, static_cast<char*>(into) + done, count - done);
    if (got == 0) break;
    if (got < 0) return -1;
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

FileStamp fileStamp(const std::string& name) { return system::stampOf(name); }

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
  fs::path current = utf8Path(path);
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(current, error))) return current;
    fs::path target = fs::read_symlink(current, error);
    if (error) return std::nullopt;
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return std::nullopt;
}

// Renames `from` to `to` unless something is at `to`; false with errno
// EEXIST when something is.
bool renameNoReplace(const std::string& from, const std::string& to) {
  if (fileWriteState.renameNoReplace(from.c_str(), to.c_str()) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  return system::renameNoReplaceFallback(from, to);
}

}  // namespace

FileWriteState fileWriteState;

int FileWriteState::syncToDisk(int fd) { return system::syncFile(fd); }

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
  const std::string name = utf8String(*target);
  bool exists = false;
  unsigned mode = 0;
  if (!system::mayReplace(name, exists, mode)) return FileWriter(name, true, -1);
  FileWriter writer(name, true, system::createTemporary(name + ".part"));
  // The new file has the old one's permissions, not the umask's.
  if (exists && writer.opened() && !system::setMode(writer.fd_, mode)) writer.abandon();
  return writer;
}

FileWriter FileWriter::newFile(const std::string& stem, const std::string& extension) {
  std::string path = unusedPath(stem, extension);
  FileWriter writer(path, false, system::createTemporary(path + ".part"));
  writer.stem_ = stem;
  writer.extension_ = extension;
  return writer;
}

bool FileWriter::write(const void* bytes, size_t count) {
  const char* at = static_cast<const char*>(bytes);
  while (!failed_ && count > 0) {
    int64_t written = fd_ < 0 ? -1 : system::writeSome(fd_, at, count);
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
  whole = system::closeFile(std::exchange(fd_, -1)) && whole;
  if (!whole) {
    abandon();
    return SaveResult::CannotWrite;
  }
  if (!moveIntoPlace()) {
    abandon();
    return SaveResult::CannotOpen;
  }
  temporary_.clear();
  system::flushFolder(utf8Path(path_).parent_path());
  return SaveResult::Saved;
}

bool FileWriter::moveIntoPlace() {
  if (replace_) return system::replaceFile(temporary_, path_);
  // A name taken while the file was written passes to the next free one.
  for (int tries = 0; tries < 100; ++tries) {
    if (renameNoReplace(temporary_, path_)) return true;
    if (errno != EEXIST) return false;
    path_ = unusedPath(stem_, extension_);
  }
  return false;
}

void FileWriter::abandon() {
  if (fd_ >= 0) system::closeFile(std::exchange(fd_, -1));
  if (!temporary_.empty()) system::removeFile(std::exchange(temporary_, {}));
}

SaveResult writeFileReplacing(const std::string& path, const std::string& content) {
  FileWriter out = FileWriter::replacing(path);
  out.write(content.data(), content.size());
  return out.commit();
}

bool createFolders(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(utf8Path(path), error);
  return !error && std::filesystem::is_directory(utf8Path(path), error);
}

std::string unusedPath(const std::string& stem, const std::string& extension) {
  std::error_code error;  // an unreadable status reads as "not found"
  std::string path = stem + extension;
  for (int64_t n = 2; std::filesystem::exists(std::filesystem::symlink_status(utf8Path(path), error)); ++n) {
    path = stem + "-" + std::to_string(n) + extension;
  }
  return path;
}

std::filesystem::path utf8Path(const std::string& name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string utf8String(const std::filesystem::path& path) {
  std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

std::string localTimestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local = system::localTime(now);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H-%M-%S", &local);
  return buffer;
}

}  // namespace lumo
