/*
 * Turns a path into a file URL: made absolute where possible, then every byte outside the plain
 * ASCII set written as an uppercase %XX escape.
 */
#include "platform/linux/file_url.hpp"

#include <filesystem>

#include "support/files.hpp"

namespace lumo {

std::string fileUrl(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(utf8Path(path), error);
  // When the path cannot be made absolute, it is used as given.
  const std::string full = error ? path : utf8String(absolute);
  std::string url = "file://";
  for (unsigned char ch : full) {
    // ASCII ranges spelled out: the C library's classes follow the locale.
    bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
                 ch == '.' || ch == '_' || ch == '~' || ch == '/';
    if (plain) {
      url += static_cast<char>(ch);
    } else {
      constexpr char hex[] = "0123456789ABCDEF";
      // High nibble first, then low: a space, 0x20, becomes %20.
      url += {'%', hex[ch >> 4], hex[ch & 15]};
    }
  }
  return url;
}

}  // namespace lumo
