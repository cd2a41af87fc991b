// Whole-file reading, saving files whole, folder creation, file URLs and
// the date and time used in file names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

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

// What stands at a name, as far as telling a change goes.
enum class FileKind : uint8_t {
  Missing,  // nothing (a dangling link included)
  File,     // a regular file (a link to one is followed)
  Folder,
  Other,    // a named pipe, a device, or a name that cannot be examined
};

// When a file was last written and how large it is: two equal stamps mean
// the file has not changed. The size catches a rewrite within the clock's
// resolution that changes the length.
struct FileStamp {
  FileKind kind = FileKind::Missing;
  int64_t modified = 0;  // the system's own units; compared, never shown
  uint64_t size = 0;     // bytes; 0 unless File

  bool operator==(const FileStamp&) const = default;
};

// The stamp of `name` now, from one call of the system.
FileStamp fileStamp(const std::string& name);

// A file open for reading. Opening never waits: a named pipe, a device or a
// folder is refused, so only a regular file (a link to one is followed) is
// ever open. Closed when destroyed.
class RegularFile {
 public:
  explicit RegularFile(const std::string& name);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  // Whether the file could be opened and is a regular file.
  bool isOpen() const { return fd_ >= 0; }
  // Why it is not open: Missing or Refused; Read when it is open.
  FileReadStatus status() const { return status_; }
  // Its size in bytes when it was opened; 0 when it is not open.
  uint64_t size() const { return size_; }
  // Reads up to `count` bytes into `into`, fewer only at the end of the
  // file; the count read, or -1 on a read error or when it is not open.
  int64_t read(void* into, size_t count);

 private:
  int fd_ = -1;
  FileReadStatus status_ = FileReadStatus::Refused;
  uint64_t size_ = 0;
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

// How a save ended. The failures tell a name that refuses the file (a
// folder or a read-only file there, a missing folder, a name too long) from
// bytes that did not all reach the disk (a full disk, a size limit).
enum class SaveResult { Saved, CannotOpen, CannotWrite };

// The calls of the writer that tests replace to watch or fail them. Both
// return 0 on success and -1 with errno set otherwise.
struct FileWriteState {
  int (*sync)(int fd) = syncToDisk;  // flushes a file or folder to the disk
  // Renames unless something is at `to` (EEXIST then); EINVAL or ENOSYS
  // where the file system cannot, and the writer falls back on a link.
  int (*renameNoReplace)(const char* from, const char* to) = renameIfFree;

  static int syncToDisk(int fd);
  static int renameIfFree(const char* from, const char* to);
};

extern FileWriteState fileWriteState;

// Renames `from` to `to` unless something is at `to` (-1 with EEXIST then),
// in one step where the system can; -1 with ENOSYS where it cannot, and the
// writer falls back on a link. One definition per platform.
int systemRenameNoReplace(const char* from, const char* to);

// A file written through a temporary one beside it (its name + ".part") and
// put in place only once whole and flushed to disk, so that a failed,
// interrupted or crashed save leaves no torn file under the name: the file
// saved before stays, or, for a new file, there is none.
class FileWriter {
 public:
  // Replaces the file at `path` on commit, keeping its permission bits; when
  // `path` is a symbolic link, the file the links lead to is replaced and the
  // links stay. Not opened (CannotOpen) when the links go round in a loop, or
  // what is there is not a regular file or is read-only by its permission
  // bits (a file without any write bit counts as read-only for root too).
  static FileWriter replacing(const std::string& path);
  // A new file named stem + extension, or the first free of stem + "-2" +
  // extension, ... at commit: it never replaces a file or anything else,
  // even one made at the name while it was being written.
  static FileWriter newFile(const std::string& stem, const std::string& extension);

  FileWriter(FileWriter&& other) noexcept;
  FileWriter& operator=(FileWriter&&) = delete;
  FileWriter(const FileWriter&) = delete;
  ~FileWriter();  // abandons the file unless it was committed

  bool opened() const { return fd_ >= 0; }
  // The file written: a link's target when replacing, the name a new file
  // took once committed.
  const std::string& path() const { return path_; }

  // Appends `count` bytes; false once any write has failed, which loses the save.
  bool write(const void* bytes, size_t count);
  // Flushes the file to disk, renames it into place and flushes the folder.
  // On failure nothing is left under the name but what was there before.
  SaveResult commit();
  // Removes the temporary file; the name keeps what it had.
  void abandon();

 private:
  FileWriter(std::string path, bool replace, int fd);
  bool moveIntoPlace();

  std::string path_;       // the file written: a link's target, or the new file's name
  std::string temporary_;  // path_ + ".part" as opened; empty once gone
  int fd_;                 // the temporary file; -1 when closed or never opened
  std::string stem_, extension_;  // a new file's name parts
  bool replace_;                  // replaces what is at path_, or takes a free name
  bool failed_ = false;
};

// Writes `content` to `path` through FileWriter::replacing.
SaveResult writeFileReplacing(const std::string& path, const std::string& content);

// Creates `path` and every missing parent; an existing folder is fine.
// Returns false when the operating system refuses.
bool createFolders(const std::string& path);

// `stem` + `extension` when no file or folder has that name, otherwise the
// first of stem + "-2" + extension, stem + "-3" + extension, ... that is
// free, so a new file never replaces an earlier one. A name that cannot be
// examined counts as free: writing it then fails and is reported there.
std::string unusedPath(const std::string& stem, const std::string& extension);

// The path named by the UTF-8 string `name`, whatever the system's code page.
std::filesystem::path utf8Path(const std::string& name);
// `path` as a UTF-8 string.
std::string utf8String(const std::filesystem::path& path);

// The local date and time as "YYYY-MM-DDTHH-MM-SS" for file names.
std::string localTimestamp();

}  // namespace lumo
