/*
 * Windows versions of the test calls: no named pipe can be made in a folder, a descriptor's name
 * is read back through its handle, resident memory is the working set, and pending bytes come from
 * the stream's buffer.
 */
#include "unit/support/test_system.hpp"

#include <io.h>
#include <windows.h>
#include <psapi.h>

#include "support/files.hpp"

namespace lumo::testing_support {

bool makeNamedPipe(const std::string&) { return false; }

std::string openFileName(int fd) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  wchar_t name[4096] = {};
  DWORD length = GetFinalPathNameByHandleW(handle, name, 4096, FILE_NAME_NORMALIZED);
  // A zero length means the call failed; a length of 4096 or more means the name did not fit the
  // buffer.
  if (length == 0 || length >= 4096) return "";
  return utf8String(std::filesystem::path(name));
}

int64_t residentBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return static_cast<int64_t>(counters.WorkingSetSize);
}

// msvcrt's FILE: the buffer from _base, filled up to _ptr.
size_t pendingBytes(std::FILE* stream) {
  // A stream with no buffer yet has nothing pending.
  return stream->_base ? static_cast<size_t>(stream->_ptr - stream->_base) : 0;
}

}  // namespace lumo::testing_support
