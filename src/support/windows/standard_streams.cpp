// Windows' C runtime opens stdout and stderr in text mode, turning "\n"
// into "\r\n", and buffers stderr fully when it is not a console.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "support/standard_streams.hpp"

namespace lumo {

void prepareStandardStreams() {
  static const bool prepared = [] {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    return true;
  }();
  (void)prepared;
}

}  // namespace lumo
