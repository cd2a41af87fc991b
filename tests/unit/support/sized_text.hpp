// Text files of an exact size, for the caps on the files read as text.
#pragma once

#include <cstddef>
#include <string>

namespace lumo::testing_support {

// `text` followed by one "#" comment line of x, `bytes` long in all; the
// settings file, palette files and controller databases all skip it.
inline std::string textOfSize(const std::string& text, size_t bytes) {
  std::string padded = text + "# ";
  padded.resize(bytes - 1, 'x');
  return padded + "\n";
}

}  // namespace lumo::testing_support
