// A browser's file system has no rename that refuses to replace.
#include <cerrno>

#include "support/files.hpp"

namespace lumo {

int systemRenameNoReplace(const char*, const char*) {
  errno = ENOSYS;
  return -1;
}

}  // namespace lumo
