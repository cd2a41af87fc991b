// Linux renames without replacing in one step.
#include <fcntl.h>
#include <stdio.h>

#include "support/files.hpp"

namespace lumo {

int systemRenameNoReplace(const char* from, const char* to) {
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

}  // namespace lumo
