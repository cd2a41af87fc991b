// Environment variables the tests set, one definition per system
// (support/posix, support/windows).
#pragma once

#include <string>

namespace lumo::testing_support {

// Sets `name` to `value`; leaves a set one alone unless `replace`.
void setEnvironment(const std::string& name, const std::string& value, bool replace = true);
// Removes `name` from the environment.
void unsetEnvironment(const std::string& name);

}  // namespace lumo::testing_support
