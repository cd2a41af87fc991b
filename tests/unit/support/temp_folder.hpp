// A fresh folder under the system's temporary folder, removed with its
// content when the test is done.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <stdexcept>
#include <string>

#include "support/files.hpp"

namespace lumo::testing_support {

class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix) {
    // A name no other folder has: creating it fails when one does.
    std::random_device entropy;
    for (int tries = 0; tries < 100 && path_.empty(); ++tries) {
      std::filesystem::path candidate =
          std::filesystem::temp_directory_path() / (prefix + "_" + std::to_string(entropy() % 1000000000u));
      if (std::filesystem::create_directory(candidate)) path_ = candidate;
    }
    if (path_.empty()) throw std::runtime_error("cannot create a folder for " + prefix);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder, without a trailing separator.
  std::string path() const { return utf8String(path_); }
  // A name inside it, joined with '/' as the program joins its own names.
  std::string operator/(const std::string& name) const { return path() + "/" + name; }

  // Writes `content` byte for byte to `name` inside the folder (parents created); returns its path.
  std::string write(const std::string& name, const std::string& content) const {
    std::filesystem::path file = path_ / utf8Path(name);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return *this / name;
  }

  // The names in the folder, or in `inside` it, to show what was left or replaced.
  std::set<std::string> names(const std::string& inside = "") const {
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(path_ / utf8Path(inside))) {
      found.insert(utf8String(entry.path().filename()));
    }
    return found;
  }

  // The whole content of `name` inside the folder.
  std::string read(const std::string& name) const {
    std::ifstream in(path_ / utf8Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path path_;
};

}  // namespace lumo::testing_support
