// Platform functions shared between the platform's own files; what the core
// asks of the platform is in lumo/platform_interface.hpp.
#pragma once

#include "lumo/platform_interface.hpp"

namespace lumo {

// Shows the screen now; `flip` also captures the frame for recording.
void present();

// Records the frame just presented into the recording ring.
void captureFrame();

}  // namespace lumo
