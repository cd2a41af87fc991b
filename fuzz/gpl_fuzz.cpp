// GIMP palette files: any content loads or fails with the framework's error,
// and a failure leaves the palette in use as it was.
#include "fuzz_support.hpp"
#include "lumo/palette_state.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silenceLog();
  std::string name = fuzz::inputFile(data, size, "input.gpl");
  lumo::loadPaletteCGA();
  const lumo::PaletteState before = lumo::paletteState;
  try {
    lumo::loadPaletteFromGPL(name);
  } catch (const lumo::Error&) {
    fuzz::require(lumo::paletteState.palette == before.palette, "a failed palette load changes nothing");
  }
  return 0;
}
