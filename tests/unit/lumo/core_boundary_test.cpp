// The core and its public headers stand on their own: no file of theirs
// includes the platform layer or SDL. What the core needs of the platform
// goes through lumo/platform_interface.hpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// An include of a platform header or of any SDL header, in either quoting.
bool includesPlatform(const std::string& line) {
  static const std::regex include(R"(^\s*#\s*include\s*["<](platform/|SDL))");
  return std::regex_search(line, include);
}

struct Scan {
  std::set<std::string> files;             // names of the files read
  std::vector<std::string> platformLines;  // "path:line: text" of each offending include
};

Scan scan(const fs::path& folder) {
  Scan result;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    result.files.insert(entry.path().filename().string());
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      if (includesPlatform(line)) {
        result.platformLines.push_back(entry.path().string() + ":" + std::to_string(number) + ": " + line);
      }
    }
  }
  return result;
}

TEST(CoreBoundary, TellsPlatformAndSdlIncludesFromOthers) {
  struct Case {
    const char* line;
    bool platform;
  };
  const Case cases[] = {
      {"#include \"platform/paths_state.hpp\"", true},
      {"  #  include <platform/window_state.hpp>", true},
      {"#include <SDL.h>", true},
      {"#include <SDL_scancode.h>", true},
      {"#include \"SDL.h\"", true},
      {"#include \"lumo/platform_interface.hpp\"", false},
      {"#include <string>", false},
      {"// reads platform/paths_state.hpp and SDL.h", false},
      {"union SDL_Event;", false},
  };
  for (const Case& c : cases) EXPECT_EQ(includesPlatform(c.line), c.platform) << c.line;
}

TEST(CoreBoundary, NoCoreFileIncludesThePlatformOrSdl) {
  const std::vector<std::pair<fs::path, std::string>> folders = {
      {fs::path(LUMO_SOURCE_DIR) / "src" / "lumo", "loop.cpp"},
      {fs::path(LUMO_SOURCE_DIR) / "include" / "lumo", "lumo.hpp"},
  };
  for (const auto& [folder, known] : folders) {
    Scan found = scan(folder);
    // A wrong folder would read nothing and find nothing.
    EXPECT_TRUE(found.files.contains(known)) << folder << " was not read";
    EXPECT_EQ(found.platformLines, std::vector<std::string>{}) << folder;
  }
}

}  // namespace
