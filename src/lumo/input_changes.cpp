// The changes event dispatch reports: each goes through the input session,
// which applies it (and keeps it while a session is recorded) or drops it
// while a replay feeds its own; and the device list itself.
#include <algorithm>

#include "lumo/input_session.hpp"
#include "lumo/input_state.hpp"

namespace lumo {

namespace {

int32_t positionOf(const LumoController& c) {
  const auto& list = inputState.controllers;
  return static_cast<int32_t>(std::find(list.begin(), list.end(), c) - list.begin());
}

// Only changes that change something go into a session.
bool isMouseButton(int32_t button) { return button >= 0 && button < mouseButtonCount; }

}  // namespace

void pressMouseButton(int32_t button) {
  if (isMouseButton(button)) takeLiveChange({.kind = ChangeKind::MouseButton, .number = button, .down = true});
}

void releaseMouseButton(int32_t button) {
  if (isMouseButton(button)) takeLiveChange({.kind = ChangeKind::MouseButton, .number = button, .down = false});
}

void moveMouse(int32_t x, int32_t y) { takeLiveChange({.kind = ChangeKind::MouseMove, .number = x, .y = y}); }

void setMouseWheel(int32_t steps) { takeLiveChange({.kind = ChangeKind::Wheel, .number = steps}); }

void pressKey(int32_t scancode, bool down) {
  if (scancode >= 0 && scancode < keyCount) takeLiveChange({.kind = ChangeKind::Key, .number = scancode, .down = down});
}

void pressButton(const LumoController& c, int32_t button, bool down) {
  takeLiveChange({.kind = ChangeKind::Button, .device = positionOf(c), .number = button, .down = down});
}

void moveAxis(const LumoController& c, int32_t axisNumber, double value) {
  takeLiveChange({.kind = ChangeKind::Axis, .device = positionOf(c), .number = axisNumber, .value = value});
}

void changeFocus(bool focused) { takeLiveChange({.kind = ChangeKind::Focus, .down = focused}); }

void attachDevice(const LumoController& c) {
  takeLiveChange({.kind = ChangeKind::Added, .number = c->id, .name = c->name, .record = c});
}

void detachDevice(const LumoController& c) {
  takeLiveChange({.kind = ChangeKind::Removed, .device = positionOf(c)});
}

void announceController(const LumoController& c) {
  output("added game controller: ", c->id, ": ", controllerKindName(c->kind), ": ", c->hasName ? c->name : "nil");
}

void addController(const LumoController& c) { inputState.controllers.push_back(c); }

void removeController(const LumoController& c) {
  auto& list = inputState.controllers;
  auto at = std::find(list.begin(), list.end(), c);
  if (at == list.end()) return;
  *at = list.back();
  list.pop_back();
}

}  // namespace lumo
