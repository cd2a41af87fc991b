// Reading the text files the program starts fine without: the controller
// mapping databases and the settings file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace lumo {

// The content of the file at exactly `path`, or nothing. A missing file is
// passed over in silence; one that is there but refused gets a line naming
// it: "unable to read <what>: <path>" (not a regular file, or unreadable) or
// "<what> too large (over <maxBytes>): <path>". Never waits on a named pipe
// or a device.
std::optional<std::string> readOptionalFile(const std::string& path, size_t maxBytes, const std::string& what);

}  // namespace lumo
