// The default font of start-up, and the line telling why a damaged one
// is left out.
#include "lumo/default_font.hpp"

#include <exception>

#include "lumo/log.hpp"
#include "lumo/lumo.hpp"
#include "lumo/platform_interface.hpp"

namespace lumo {

void loadDefaultFont() {
  const std::string fileName = "font.png";
  try {
    loadFont(fileName, builtinCharset());
  } catch (const Error& e) {
    if (e.kind() != ErrorKind::IO) throw;
    // The loader nests its reason in the error, and none for a file that
    // is not there: a game may simply come without a font.
    try {
      std::rethrow_if_nested(e);
    } catch (const std::exception& reason) {
      output("could not load font: ", assetPath() + fileName, ": ", reason.what());
    }
  }
}

}  // namespace lumo
