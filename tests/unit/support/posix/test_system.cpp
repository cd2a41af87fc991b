/*
 * Linux helpers for tests: they make a FIFO, name the file behind a descriptor through /proc, read
 * the resident memory size, and count the bytes still waiting in a stdio buffer.
 */
#include "unit/support/test_system.hpp"

#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace lumo::testing_support {

bool makeNamedPipe(const std::string& path) { return ::mkfifo(path.c_str(), 0666) == 0; }

std::string openFileName(int fd) {
  char name[4096] = {};
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  // readlink adds no terminator; the zeroed array and the size minus one leave the last byte zero,
  // so the result stays terminated even when the name is truncated. A failed lookup gives "".
  if (::readlink(link.c_str(), name, sizeof name - 1) < 0) return "";
  return name;
}

int64_t residentBytes() {
  std::ifstream statm("/proc/self/statm");
  int64_t size = 0, resident = 0;
  statm >> size >> resident;
  // The second field of statm is the number of resident pages; multiplying by the page size turns
  // it into bytes.
  return resident * sysconf(_SC_PAGESIZE);
}

// __fpending, a glibc extension from stdio_ext.h, gives the bytes written to the stream but not
// yet handed to the system.
size_t pendingBytes(std::FILE* stream) { return __fpending(stream); }

}  // namespace lumo::testing_support
