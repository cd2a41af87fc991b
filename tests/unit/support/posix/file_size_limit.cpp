/*
 * Runs an action while the soft limit on the size of files this process may write is lowered to a
 * given number of bytes. A local object sets the limit up in its constructor and puts back the old
 * limit and SIGXFSZ handler in its destructor, so both return when the action finishes or throws.
 */
#include "unit/support/file_size_limit.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

namespace lumo::testing_support {

void withFileSizeLimit(uint64_t bytes, const std::function<void()>& action) {
  struct Limit {
    rlimit old{};
    // This default member initialiser runs before the constructor body, so SIGXFSZ is ignored
    // before the limit drops; a write past the limit then fails with an error instead of the
    // signal ending the process.
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    explicit Limit(rlim_t bytes) {
      getrlimit(RLIMIT_FSIZE, &old);
      // Copying the old limits keeps the hard limit; a requested soft limit above it makes
      // setrlimit fail and the test record a failure.
      rlimit limited = old;
      limited.rlim_cur = bytes;
      if (setrlimit(RLIMIT_FSIZE, &limited) != 0) ADD_FAILURE() << "cannot limit file sizes";
    }
    ~Limit() {
      setrlimit(RLIMIT_FSIZE, &old);
      signal(SIGXFSZ, oldHandler);
    }
  } limit(static_cast<rlim_t>(bytes));
  action();
}

}  // namespace lumo::testing_support
