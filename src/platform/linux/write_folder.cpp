// The write folder on Linux: files land on disk as they are written, and
// F11 shows the folder in the desktop's file browser through its file URL.
#include <filesystem>

#include "platform/events.hpp"
#include "platform/paths_state.hpp"
#include "platform/platform.hpp"
#include "support/files.hpp"

namespace lumo {

// The opener runs on its own and reports nothing back, so a folder that is
// not there is refused here rather than handed over.
void openWriteFolder() {
  const std::string& folder = pathState.writePath;
  std::error_code error;
  bool opened = std::filesystem::is_directory(folder, error) && eventState.openUrl(fileUrl(folder).c_str()) == 0;
  if (!opened) output("could not open the write folder: ", folder);
}

void keepWriteFolder() {}

void handOverSavedFile(const std::string&) {}

}  // namespace lumo
