// The file calls on Windows: names turned from UTF-8 into wide strings at
// each call, files opened in binary mode, flushed with FlushFileBuffers and
// moved into place with MoveFileExW, written through to the disk.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "support/file_system.hpp"

namespace lumo::system {

namespace {

std::wstring wide(const std::string& name) { return utf8Path(name).wstring(); }

// errno for the last Windows error, as the shared code reads it.
int errnoFor(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return ENOENT;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    default:
      return EACCES;
  }
}

bool fails(BOOL result) {
  if (result) return false;
  errno = errnoFor(GetLastError());
  return true;
}

}  // namespace

int openRegularFile(const std::string& name, FileReadStatus& status, uint64_t& size) {
  // A folder is refused by CreateFileW itself (it needs backup semantics);
  // pipes and devices by their type, judged on the handle opened.
  HANDLE handle = CreateFileW(wide(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    status = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileReadStatus::Missing
                                                                             : FileReadStatus::Refused;
    return -1;
  }
  LARGE_INTEGER bytes{};
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &bytes)) {
    CloseHandle(handle);
    status = FileReadStatus::Refused;
    return -1;
  }
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    status = FileReadStatus::Refused;
    return -1;
  }
  status = FileReadStatus::Read;
  size = static_cast<uint64_t>(bytes.QuadPart);
  return fd;
}

int64_t readSome(int fd, void* into, size_t count) {
  unsigned piece = count > (1u << 30) ? (1u << 30) : static_cast<unsigned>(count);
  return _read(fd, into, piece);
}

int64_t writeSome(int fd, const void* bytes, size_t count) {
  unsigned piece = count > (1u << 30) ? (1u << 30) : static_cast<unsigned>(count);
  return _write(fd, bytes, piece);
}

bool closeFile(int fd) { return _close(fd) == 0; }

int syncFile(int fd) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return -1;
  }
  return fails(FlushFileBuffers(handle)) ? -1 : 0;
}

int createTemporary(const std::string& name) {
  std::wstring path = wide(name);
  _wunlink(path.c_str());
  return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

void removeFile(const std::string& name) { _wunlink(wide(name).c_str()); }

// NTFS keeps its folders in its journal; MoveFileExW writes through.
void flushFolder(const std::filesystem::path&) {}

bool mayReplace(const std::string& name, bool& exists, unsigned& mode) {
  DWORD attributes = GetFileAttributesW(wide(name).c_str());
  exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (!exists) {
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
  mode = attributes & FILE_ATTRIBUTE_READONLY;
  return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_READONLY)) == 0;
}

// Windows has only the read-only attribute, and a replaced file never had it.
bool setMode(int, unsigned) { return true; }

bool replaceFile(const std::string& from, const std::string& to) {
  return !fails(MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

bool renameNoReplaceFallback(const std::string& from, const std::string& to) {
  return !fails(MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_WRITE_THROUGH));
}

FileStamp stampOf(const std::string& name) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(wide(name).c_str(), GetFileExInfoStandard, &data)) {
    DWORD error = GetLastError();
    return {error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileKind::Missing : FileKind::Other};
  }
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return {FileKind::Folder};
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) return {FileKind::Other};
  // 100-nanosecond ticks since 1601.
  uint64_t ticks = (uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
  uint64_t size = (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
  return {FileKind::File, static_cast<int64_t>(ticks), size};
}

std::tm localTime(std::time_t now) {
  std::tm local{};
  localtime_s(&local, &now);
  return local;
}

}  // namespace lumo::system

namespace lumo {

// MoveFileExW without replacing refuses a taken name in one step.
int systemRenameNoReplace(const char* from, const char* to) {
  return system::renameNoReplaceFallback(from, to) ? 0 : -1;
}

}  // namespace lumo
