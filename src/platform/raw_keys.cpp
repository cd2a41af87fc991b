// Physical keys asked by name, as the key map's text form names them.
#include "lumo/input_state.hpp"
#include "platform/keymap_state.hpp"

namespace lumo {

namespace {

// The counter of the named key; an unknown name is the range error naming it.
int32_t keyCounter(const std::string& name) {
  int32_t scancode = scancodeOf(name);
  if (scancode <= 0 || scancode >= keyCount) throw Error(ErrorKind::Range, "value out of range: " + name);
  return inputState.keys[scancode];
}

}  // namespace

bool key(const std::string& name) { return keyCounter(name) >= 1; }

bool keyp(const std::string& name) { return keyCounter(name) == 2; }

}  // namespace lumo
