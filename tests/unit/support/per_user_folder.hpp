// SDL's per-user folder moved into a test folder for the life of the object,
// and the running program's own folder; one definition per system
// (support/posix: HOME; support/windows: the AppData shell folder).
#pragma once

#include <optional>
#include <string>

namespace lumo::testing_support {

class PerUserRoot {
 public:
  // Puts the per-user folders below `root`, a folder.
  explicit PerUserRoot(const std::string& root);
  // Puts back what was there before.
  ~PerUserRoot();
  PerUserRoot(const PerUserRoot&) = delete;
  PerUserRoot& operator=(const PerUserRoot&) = delete;

  // Where SDL's folder for `organisation` and `application` lies below the
  // root, ending in a separator as SDL gives it.
  std::string folder(const std::string& organisation, const std::string& application) const;
  // Puts the per-user folders below `file`, a plain file, so none can be made.
  void placeBelow(const std::string& file);

 private:
  std::string root_;
  std::optional<std::string> saved_[2];  // what the system had, to put back
};

// The folder of the running program as SDL reports it, ending in a separator.
std::string programFolder();

}  // namespace lumo::testing_support
