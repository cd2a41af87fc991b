// Windows shows a folder by starting "explorer" with it.
#include <windows.h>

#include "platform/platform.hpp"
#include "platform/windows/explorer_command.hpp"
#include "support/files.hpp"

namespace lumo {

// Explorer wants backslashes; a trailing one would escape the closing quote
// for a program that splits its command line the C runtime's way.
std::wstring explorerCommand(const std::string& folder) {
  std::wstring path = utf8Path(folder).make_preferred().wstring();
  while (path.size() > 3 && path.back() == L'\\') path.pop_back();
  return L"explorer \"" + path + L"\"";
}

int showFolderInFileBrowser(const std::string& folder) {
  std::wstring command = explorerCommand(folder);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return -1;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 0;
}

}  // namespace lumo
