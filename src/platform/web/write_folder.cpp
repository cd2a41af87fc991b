// The write folder in a browser: an in-memory folder mirrored into the
// browser's own storage (lumo_storage.js), so it survives a reload; saved
// screenshots and recordings also go to the player as downloads.
#include <emscripten.h>

#include "lumo/lumo.hpp"
#include "platform/paths_state.hpp"
#include "platform/platform.hpp"

namespace lumo {

// A page cannot start a program; openWriteFolder says so instead.
int showFolderInFileBrowser(const std::string&) { return -1; }

void openWriteFolder() { output("the write folder cannot be opened in a browser: ", pathState.writePath); }

void keepWriteFolder() {
  EM_ASM({ Module["lumoKeepWriteFolder"](); });
}

void handOverSavedFile(const std::string& path) {
  keepWriteFolder();
  EM_ASM({ Module["lumoOfferDownload"](UTF8ToString($0)); }, path.c_str());
}

}  // namespace lumo
