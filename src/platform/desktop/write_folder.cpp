// The write folder on a desktop: files land on disk as they are written, and
// F11 shows the folder in the system's file browser.
#include <filesystem>

#include "lumo/log.hpp"
#include "platform/events.hpp"
#include "platform/paths_state.hpp"
#include "platform/platform.hpp"
#include "support/files.hpp"

namespace lumo {

// The file browser runs on its own and reports nothing back, so a folder
// that is not there is refused here rather than handed over.
void openWriteFolder() {
  const std::string& folder = pathState.writePath;
  std::error_code error;
  bool opened = std::filesystem::is_directory(utf8Path(folder), error) && eventState.showFolder(folder) == 0;
  if (!opened) output("could not open the write folder: ", folder);
}

void keepWriteFolder() {}

void handOverSavedFile(const std::string&) {}

}  // namespace lumo
