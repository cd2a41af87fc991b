// Runs an action on a full disk: files may not grow beyond a limit.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <functional>

namespace lumo::testing_support {

// Runs `action` while no file may grow beyond `bytes` (root included):
// a write past the limit fails instead of raising SIGXFSZ.
inline void withFileSizeLimit(rlim_t bytes, const std::function<void()>& action) {
  struct Limit {
    rlimit old{};
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    explicit Limit(rlim_t bytes) {
      getrlimit(RLIMIT_FSIZE, &old);
      rlimit limited = old;
      limited.rlim_cur = bytes;
      if (setrlimit(RLIMIT_FSIZE, &limited) != 0) ADD_FAILURE() << "cannot limit file sizes";
    }
    ~Limit() {
      setrlimit(RLIMIT_FSIZE, &old);
      signal(SIGXFSZ, oldHandler);
    }
  } limit(bytes);
  action();
}

}  // namespace lumo::testing_support
