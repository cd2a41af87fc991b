// The settings dialect: any text reads without an exception, and whatever
// it reads writes out as text that reads back the same.
#include "fuzz_support.hpp"
#include "support/settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  lumo::Settings settings = lumo::parseSettings(text);
  std::string written = lumo::writeSettings(settings);
  fuzz::require(lumo::parseSettings(written) == settings, "written settings read back the same");
  fuzz::require(lumo::writeSettings(lumo::parseSettings(written)) == written, "writing is stable");
  return 0;
}
