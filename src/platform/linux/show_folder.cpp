// The Linux desktop opens a folder's file URL with the file browser the
// player chose.
#include "platform/events.hpp"
#include "platform/linux/file_url.hpp"
#include "platform/platform.hpp"

namespace lumo {

int showFolderInFileBrowser(const std::string& folder) { return eventState.openUrl(fileUrl(folder).c_str()); }

}  // namespace lumo
