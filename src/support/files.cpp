#include "support/files.hpp"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "lumo/error.hpp"

namespace lumo {

std::string readWholeFile(const std::string& name) {
  std::error_code error;
  if (std::filesystem::is_directory(name, error)) throwIO("cannot open: " + name);
  std::ifstream in(name, std::ios::binary);
  if (!in) throwIO("cannot open: " + name);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool writeFileReplacing(const std::string& path, const std::string& content) {
  std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out.flush()) {
      out.close();
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

bool createFolders(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  return !error && std::filesystem::is_directory(path, error);
}

std::string unusedPath(const std::string& stem, const std::string& extension) {
  std::error_code error;  // an unreadable status reads as "not found"
  std::string path = stem + extension;
  for (int64_t n = 2; std::filesystem::exists(std::filesystem::symlink_status(path, error)); ++n) {
    path = stem + "-" + std::to_string(n) + extension;
  }
  return path;
}

std::string localTimestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H-%M-%S", &local);
  return buffer;
}

std::string fileUrl(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  const std::string full = error ? path : absolute.string();
  std::string url = "file://";
  for (unsigned char ch : full) {
    // ASCII ranges spelled out: the C library's classes follow the locale.
    bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
                 ch == '.' || ch == '_' || ch == '~' || ch == '/';
    if (plain) {
      url += static_cast<char>(ch);
    } else {
      constexpr char hex[] = "0123456789ABCDEF";
      url += {'%', hex[ch >> 4], hex[ch & 15]};
    }
  }
  return url;
}

}  // namespace lumo
