// The importer's command line and its one entry point.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace lumo_import {

// The usage text, one command a line.
extern const char* const usage;

// Runs `lumo-import` with `args` (the program's name left out), writing
// what it did to `out` and its errors, "lumo-import: " + message, to `err`.
// The exit status: 0 done, 1 failed (nothing written), 2 a wrong command line.
int runImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace lumo_import
