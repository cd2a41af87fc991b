// The changes event dispatch makes to the mouse state and the device list.
#include <algorithm>

#include "lumo/input_state.hpp"

namespace lumo {

namespace {

bool isMouseButton(int32_t button) { return button >= 0 && button < mouseButtonCount; }

}  // namespace

void pressMouseButton(int32_t button) {
  if (!isMouseButton(button)) return;
  inputState.mouseButtonsDown[button] = true;
  inputState.mouseButtons[button] = 1;
}

void releaseMouseButton(int32_t button) {
  // The counter is left for the frame loop, so a short click still counts.
  if (isMouseButton(button)) inputState.mouseButtonsDown[button] = false;
}

void moveMouse(int32_t x, int32_t y) {
  inputState.mouseDetected = true;
  inputState.mouseX = x;
  inputState.mouseY = y;
}

void setMouseWheel(int32_t steps) { inputState.mouseWheel = steps; }

void addController(const LumoController& c) { inputState.controllers.push_back(c); }

void removeController(const LumoController& c) {
  auto& list = inputState.controllers;
  auto at = std::find(list.begin(), list.end(), c);
  if (at == list.end()) return;
  *at = list.back();
  list.pop_back();
}

}  // namespace lumo
