// The settings file "config.ini": loading with its fallback, saving, values.
#include <optional>

#include "lumo/lumo.hpp"
#include "platform/optional_file.hpp"
#include "platform/paths_state.hpp"
#include "platform/platform.hpp"
#include "support/files.hpp"

namespace lumo {

namespace {

// Loads the file into `config`; false when it is missing or refused.
bool tryLoadConfig(const std::string& path) {
  // Only a file that was actually read replaces the settings, and it replaces them whole.
  std::optional<std::string> text = readOptionalFile(path, maxConfigFileBytes, "config file");
  if (!text) return false;
  pathState.config = parseSettings(*text);
  output("loaded config from ", path);
  return true;
}

Settings& config() {
  // After loadConfig this holds, since every path of loadConfig sets some settings.
  if (!pathState.config) throwAssertion("not (config == nil)");
  return *pathState.config;
}

}  // namespace

void loadConfig() {
  // The write folder is tried first and the base folder second, and the first file read wins. If
  // neither is read, the settings start empty.
  if (tryLoadConfig(pathState.writePath + "/config.ini")) return;
  if (tryLoadConfig(pathState.basePath + "/config.ini")) return;
  output("no config file loaded");
  pathState.config = Settings{};
}

void saveConfig() {
  std::string path = pathState.writePath + "/config.ini";
  output("saving config to ", path);
  std::string text = writeSettings(config());
  // keepWriteFolder runs only after the file has been saved.
  if (writeFileReplacing(path, text) == SaveResult::Saved) {
    output("saved config to ", path);
    keepWriteFolder();
  } else {
    output("error saving config");
  }
}

void updateConfigValue(const std::string& section, const std::string& key, const std::string& value) {
  config().set(section, key, value);
}

std::string getConfigValue(const std::string& section, const std::string& key) {
  // A missing key reads as an empty string, the same as a stored empty value.
  return config().get(section, key).value_or("");
}

}  // namespace lumo
