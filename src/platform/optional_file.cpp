/*
 * Turns readFileUpTo's status into the content or nothing, reporting only files that are present
 * but refused or over maxBytes.
 */
#include "platform/optional_file.hpp"

#include "lumo/log.hpp"
#include "support/files.hpp"

namespace lumo {

std::optional<std::string> readOptionalFile(const std::string& path, size_t maxBytes, const std::string& what) {
  FileRead file = readFileUpTo(path, maxBytes);
  switch (file.status) {
    case FileReadStatus::Read: return std::move(file.content);
    // Falls through to the nullopt below like the refused cases, but prints nothing.
    case FileReadStatus::Missing: break;
    case FileReadStatus::Refused: output("unable to read ", what, ": ", path); break;
    case FileReadStatus::TooLarge: output(tooLargeMessage(what, path, maxBytes)); break;
  }
  return std::nullopt;
}

}  // namespace lumo
