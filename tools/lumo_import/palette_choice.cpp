// The built-in sets and GIMP palette files, through the framework's loaders.
#include "lumo_import/palette_choice.hpp"

#include "lumo/palette_state.hpp"
#include "lumo_import/import_error.hpp"
#include "platform/paths_state.hpp"

namespace lumo_import {

namespace {

// Puts the framework's palette, asset folder and log sink back however the
// load ends: the importer borrows them.
class BorrowedFramework {
 public:
  explicit BorrowedFramework(std::ostream& out)
      : palette_(lumo::paletteState.palette), assetPath_(lumo::pathState.assetPath) {
    lumo::setLogSink([&out, this](lumo::LogStream, std::string_view line) {
      // The framework's lines end in CR LF; a terminal's in LF.
      if (line.ends_with("\r\n")) line.remove_suffix(2);
      if (line.starts_with("matched ")) ++matched_;
      out << line << '\n';
    });
  }
  ~BorrowedFramework() {
    lumo::setLogSink(nullptr);
    lumo::paletteState.palette = palette_;
    lumo::pathState.assetPath = assetPath_;
  }
  BorrowedFramework(const BorrowedFramework&) = delete;
  BorrowedFramework& operator=(const BorrowedFramework&) = delete;

  int matched() const { return matched_; }

 private:
  Palette palette_;
  std::string assetPath_;
  int matched_ = 0;
};

}  // namespace

Palette choosePalette(const std::string& name, std::ostream& out) {
  BorrowedFramework borrowed(out);
  lumo::loadPalettePico8();
  if (name == "pico8") return lumo::paletteState.palette;
  if (name == "cga") {
    lumo::loadPaletteCGA();
    return lumo::paletteState.palette;
  }
  // The loader reads the asset folder followed by the name: the folder is
  // emptied so that the name is the path as given.
  lumo::pathState.assetPath.clear();
  try {
    lumo::loadPaletteFromGPL(name);
  } catch (const lumo::Error& e) {
    const std::string message = e.what();
    if (message.find(name) != std::string::npos) throw ImportError(message);
    fail(name, message);
  }
  if (borrowed.matched() == 0) fail(name, "no colour line read: not a GIMP palette");
  return lumo::paletteState.palette;
}

}  // namespace lumo_import
