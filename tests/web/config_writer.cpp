// A small program for the browser tests: counts its starts in config.ini,
// so a page reload shows whether the write folder survived it. Prints
// "starts: N", N one more than the count it found, saves it, and keeps
// showing the count.
#include <cstdio>
#include <string>

#include "lumo/lumo.hpp"

int main() {
  try {
    lumo::init("brindle", "config-writer");
    std::string found = lumo::getConfigValue("test", "starts");
    const int starts = (found.empty() ? 0 : std::stoi(found)) + 1;
    lumo::updateConfigValue("test", "starts", std::to_string(starts));
    lumo::saveConfig();
    lumo::output("starts: ", starts);
    lumo::createWindow("config writer", 128, 128, 4, false);
    lumo::run(nullptr, [](double) {}, [starts] {
      lumo::cls();
      lumo::print("starts: " + std::to_string(starts), 8, 8);
    });
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", lumo::unhandledReport(e).c_str());
    return 1;
  }
}
