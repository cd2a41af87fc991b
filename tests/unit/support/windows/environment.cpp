// _putenv_s changes the process's environment too, where SDL reads it; an
// empty value removes the variable.
#include "unit/support/environment.hpp"

#include <cstdlib>

namespace lumo::testing_support {

void setEnvironment(const std::string& name, const std::string& value, bool replace) {
  if (!replace && std::getenv(name.c_str()) != nullptr) return;
  _putenv_s(name.c_str(), value.c_str());
}

void unsetEnvironment(const std::string& name) { _putenv_s(name.c_str(), ""); }

}  // namespace lumo::testing_support
