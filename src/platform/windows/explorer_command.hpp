// The command line that starts Windows' file browser on a folder.
#pragma once

#include <string>

namespace lumo {

// `explorer "<folder>"`, the folder given as UTF-8 and made wide.
std::wstring explorerCommand(const std::string& folder);

}  // namespace lumo
