// Parsing the two commands and their options; the work is theirs.
#include "lumo_import/command_line.hpp"

#include <optional>

#include "lumo_import/import_error.hpp"
#include "lumo_import/map_import.hpp"
#include "lumo_import/sheet_import.hpp"

namespace lumo_import {

// Printed after the message of every command-line error. When an option is left out, the sheet
// palette falls back to pico8, and an empty layer name means the first tile layer.
const char* const usage =
    "usage: lumo-import sheet IN.png OUT.png [--palette pico8|cga|FILE.gpl] [--nearest]\n"
    "       lumo-import map IN OUT [--layer NAME] [--tileset NAME] [--ignore-flips]\n";

namespace {

// A command line that does not parse: its message and the usage.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The two file names and the options, each option known to the command.
class Arguments {
 public:
  // Index 0 is the command, so the scan starts at 1. Any argument that does not start with "--" is
  // a file. A valued option takes the next argument whatever it is, so "--layer --tileset" sets
  // the layer to "--tileset".
  Arguments(const std::vector<std::string>& args, const std::vector<std::string>& valued,
            const std::vector<std::string>& flags) {
    for (size_t i = 1; i < args.size(); ++i) {
      const std::string& arg = args[i];
      if (!arg.starts_with("--")) {
        files_.push_back(arg);
      } else if (contains(valued, arg)) {
        if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
        values_.push_back({arg, args[++i]});
      } else if (contains(flags, arg)) {
        flags_.push_back(arg);
      } else {
        throw UsageError("unknown option " + arg + " for " + args[0]);
      }
    }
    // The file count is checked only after every argument is read, so an unknown option is
    // reported before a missing or extra file.
    if (files_.size() != 2) throw UsageError(args[0] + " takes an input and an output file");
    // Only the spellings are compared, so "a.png" and "./a.png" pass this check.
    if (files_[0] == files_[1]) throw UsageError("the output must not be the input");
  }

  const std::string& in() const { return files_[0]; }
  const std::string& out() const { return files_[1]; }
  // Gives nothing when the option was never given, so each caller chooses its default with
  // value_or.
  std::optional<std::string> value(const std::string& option) const {
    std::optional<std::string> found;  // the last one given counts
    for (const auto& [name, value] : values_) {
      if (name == option) found = value;
    }
    return found;
  }
  bool flag(const std::string& option) const { return contains(flags_, option); }

 private:
  static bool contains(const std::vector<std::string>& list, const std::string& item) {
    for (const std::string& entry : list) {
      if (entry == item) return true;
    }
    return false;
  }

  std::vector<std::string> files_;
  std::vector<std::pair<std::string, std::string>> values_;
  std::vector<std::string> flags_;
};

// The palette value is handed on as typed, either a palette name or a file path, for importSheet
// to interpret.
void runSheet(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Arguments parsed(args, {"--palette"}, {"--nearest"});
  SheetOptions options;
  options.in = parsed.in();
  options.out = parsed.out();
  options.palette = parsed.value("--palette").value_or("pico8");
  options.nearest = parsed.flag("--nearest");
  importSheet(options, out, err);
}

// An option that was not given becomes "". readEditorMap takes an empty layer name as the first
// tile layer.
void runMap(const std::vector<std::string>& args, std::ostream& out) {
  Arguments parsed(args, {"--layer", "--tileset"}, {"--ignore-flips"});
  MapOptions options;
  options.in = parsed.in();
  options.out = parsed.out();
  options.layer = parsed.value("--layer").value_or("");
  options.tileSet = parsed.value("--tileset").value_or("");
  options.ignoreFlips = parsed.flag("--ignore-flips");
  importMap(options, out);
}

}  // namespace

int runImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    // This check comes first, so args[0] is never read from an empty list.
    if (args.empty() || (args[0] != "sheet" && args[0] != "map")) {
      throw UsageError(args.empty() ? "no command" : "unknown command " + args[0]);
    }
    if (args[0] == "sheet") {
      runSheet(args, out, err);
    } else {
      runMap(args, out);
    }
    return 0;
  } catch (const UsageError& e) {
    // Only command-line errors exit with 2 and print the usage.
    err << "lumo-import: " << e.what() << "\n" << usage;
    return 2;
  } catch (const ImportError& e) {
    // Failures in files and data exit with 1 and print no usage. Exceptions of other kinds are not
    // caught here.
    err << "lumo-import: " << e.what() << "\n";
    return 1;
  } catch (const std::bad_alloc&) {
    err << "lumo-import: out of memory\n";
    return 1;
  }
}

}  // namespace lumo_import
