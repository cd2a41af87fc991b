// The key-map text form: any text is taken without an exception other than
// the framework's, and the map it leaves reads back as text that sets the
// same map again.
#include "fuzz_support.hpp"
#include "platform/keymap_state.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silenceLog();
  lumo::keymapState = lumo::KeymapState{};
  std::string text(reinterpret_cast<const char*>(data), size);
  try {
    lumo::setKeyMap(text);
  } catch (const lumo::Error&) {
  }
  const std::string map = lumo::getKeyMap();
  lumo::setKeyMap(map);
  fuzz::require(lumo::getKeyMap() == map, "the key map's text sets the same map");
  return 0;
}
