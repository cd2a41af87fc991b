// SDL's game-controller mapping databases, read at start-up.
#pragma once

#include <string>

namespace lumo {

// Adds SDL's controller mappings from the database at exactly `path`, of at
// most maxControllerMappingBytes. A missing file adds nothing in silence; a
// refused one (not a regular file, unreadable, too large) adds nothing and
// gets the line of `readOptionalFile` naming it. Never waits on a named pipe.
void addControllerMappings(const std::string& path);

}  // namespace lumo
