// On Linux SDL's per-user folders lie under $XDG_DATA_HOME, or
// $HOME/.local/share without it.
#include "unit/support/per_user_folder.hpp"

#include <cstdlib>
#include <filesystem>

#include "unit/support/environment.hpp"

namespace lumo::testing_support {
namespace {

// Returning nullopt for an unset variable keeps it apart from one set to an empty string, so the
// destructor can restore either state exactly.
std::optional<std::string> getEnv(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

void restoreEnv(const char* name, const std::optional<std::string>& value) {
  if (value) {
    setEnvironment(name, *value);
  } else {
    unsetEnvironment(name);
  }
}

}  // namespace

// XDG_DATA_HOME is removed so SDL falls back to HOME/.local/share, the layout that folder()
// assumes.
PerUserRoot::PerUserRoot(const std::string& root) : root_(root) {
  saved_[0] = getEnv("HOME");
  saved_[1] = getEnv("XDG_DATA_HOME");
  setEnvironment("HOME", root);
  unsetEnvironment("XDG_DATA_HOME");
}

PerUserRoot::~PerUserRoot() {
  restoreEnv("HOME", saved_[0]);
  restoreEnv("XDG_DATA_HOME", saved_[1]);
}

std::string PerUserRoot::folder(const std::string& organisation, const std::string& application) const {
  // For example, root "/tmp/t", organisation "o" and application "a" give
  // "/tmp/t/.local/share/o/a/".
  return root_ + "/.local/share/" + organisation + "/" + application + "/";
}

// With HOME naming a plain file, no folder can be created below it; the destructor still restores
// the HOME saved at construction.
void PerUserRoot::placeBelow(const std::string& file) { setEnvironment("HOME", file); }

std::string programFolder() {
  // /proc/self/exe is the Linux link to the running executable; canonical resolves it to a real
  // path, whose parent folder is returned with a trailing slash.
  return std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/";
}

}  // namespace lumo::testing_support
