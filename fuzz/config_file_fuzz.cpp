// The settings file as start-up reads it: any config.ini in the per-user
// folder either loads as exactly the settings its text holds, or is passed
// over for the one beside the program, which then loads as it is.
#include "fuzz_support.hpp"
#include "platform/paths_state.hpp"
#include "support/settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silenceLog();
  const std::string userFolder = fuzz::assetFolder() + "user/";
  const std::string baseFolder = fuzz::assetFolder() + "base/";
  static const std::string baseText = "[fallback]\nkept = yes\n";
  static const bool folders = [&] {
    std::filesystem::create_directories(userFolder);
    std::filesystem::create_directories(baseFolder);
    std::ofstream(baseFolder + "config.ini", std::ios::binary) << baseText;
    return true;
  }();
  (void)folders;
  fuzz::inputFile(data, size, "user/config.ini");
  lumo::setWritePath(userFolder);
  lumo::setBasePath(baseFolder);
  lumo::pathState.config.reset();

  lumo::loadConfig();
  fuzz::require(lumo::pathState.config.has_value(), "start-up always ends with settings");
  const lumo::Settings& loaded = *lumo::pathState.config;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (loaded != lumo::parseSettings(text)) {
    fuzz::require(loaded == lumo::parseSettings(baseText), "a passed-over file gives the fallback's settings");
  }
  return 0;
}
