// Standard output and error as log lines expect them, one definition per
// system (support/posix, support/windows).
#pragma once

namespace lumo {

// Makes stdout and stderr take bytes as they are (no newline translation)
// and stderr unbuffered, as on POSIX. Cheap to call again.
void prepareStandardStreams();

}  // namespace lumo
