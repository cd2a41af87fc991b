// Platform functions shared between the platform's own files; what the core
// asks of the platform is in lumo/platform_interface.hpp.
#pragma once

#include <string>

#include "lumo/platform_interface.hpp"

namespace lumo {

// Shows the screen now; `flip` also captures the frame for recording.
void present();

// Shows the write folder to the player (F11): the desktop's file browser;
// a browser cannot, and says so.
void openWriteFolder();

// Starts the system's file browser on `folder` (UTF-8): 0 once it started,
// -1 when it could not; the browser itself reports nothing back.
int showFolderInFileBrowser(const std::string& folder);

// Keeps what was just written in the write folder: on the desktop it is on
// disk already; in a browser it is copied to the browser's storage.
void keepWriteFolder();

// Hands a file just saved in the write folder to the player: kept as above,
// and in a browser also offered as a download under the same file name.
void handOverSavedFile(const std::string& path);

}  // namespace lumo
