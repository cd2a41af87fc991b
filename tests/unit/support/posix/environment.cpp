/*
 * Sets and removes process environment variables for tests through POSIX setenv and unsetenv; with
 * replace false, setenv leaves a variable that already exists as it was.
 */
#include "unit/support/environment.hpp"

#include <cstdlib>

namespace lumo::testing_support {

void setEnvironment(const std::string& name, const std::string& value, bool replace) {
  ::setenv(name.c_str(), value.c_str(), replace ? 1 : 0);
}

void unsetEnvironment(const std::string& name) { ::unsetenv(name.c_str()); }

}  // namespace lumo::testing_support
