// POSIX streams already pass bytes as they are, and stderr is unbuffered.
#include "support/standard_streams.hpp"

namespace lumo {

void prepareStandardStreams() {}

}  // namespace lumo
