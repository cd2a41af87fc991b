// lumo-import: real sheets and maps into what lumo loads exactly; see
// `usage` and the guide's "Importing art and maps".
#include <iostream>
#include <string>
#include <vector>

#include "lumo_import/command_line.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return lumo_import::runImport(args, std::cout, std::cerr);
}
