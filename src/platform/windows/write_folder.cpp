// The write folder on Windows: files land on disk as they are written, and
// F11 starts "explorer" with the folder.
#include <windows.h>

#include <filesystem>
#include <string>

#include "lumo/log.hpp"
#include "platform/paths_state.hpp"
#include "platform/platform.hpp"
#include "support/files.hpp"

namespace lumo {

// Explorer runs on its own and reports nothing back, so a folder that is
// not there is refused here rather than handed over.
void openWriteFolder() {
  const std::string& folder = pathState.writePath;
  std::error_code error;
  bool opened = false;
  if (std::filesystem::is_directory(utf8Path(folder), error)) {
    std::wstring command = L"explorer \"" + utf8Path(folder).wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    opened = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    if (opened) {
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    }
  }
  if (!opened) output("could not open the write folder: ", folder);
}

void keepWriteFolder() {}

void handOverSavedFile(const std::string&) {}

}  // namespace lumo
