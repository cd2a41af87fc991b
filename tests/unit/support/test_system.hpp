// Calls of the tests that differ between systems, one definition per system
// (support/posix, support/windows).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace lumo::testing_support {

// Makes a named pipe (FIFO) at `path`; false where the system has none in folders.
bool makeNamedPipe(const std::string& path);
// The name of the file or folder open at descriptor `fd`; empty when unknown.
std::string openFileName(int fd);
// The process's resident memory in bytes.
int64_t residentBytes();
// The bytes written to `stream` and not yet handed to the system.
size_t pendingBytes(std::FILE* stream);

}  // namespace lumo::testing_support
