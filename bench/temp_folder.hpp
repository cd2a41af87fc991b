// A folder of its own under the temporary folder for the files a benchmark
// writes, removed at the end.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace bench {

class TempFolder {
 public:
  // Named `prefix` and six random characters; path() is empty when it
  // cannot be made.
  explicit TempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace bench
