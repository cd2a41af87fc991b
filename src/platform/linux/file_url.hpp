// File URLs, the form the Linux desktop's opener takes a folder in.
#pragma once

#include <string>

namespace lumo {

// The file URL of `path`, made absolute against the working folder:
// "file://" and the path with every byte but letters, digits, "-._~" and
// "/" percent-encoded, so spaces, '%', '#' and non-ASCII names survive.
std::string fileUrl(const std::string& path);

}  // namespace lumo
