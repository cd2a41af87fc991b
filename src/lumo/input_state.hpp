// Input devices and the mouse, as event dispatch leaves them for the queries.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "lumo/lumo.hpp"

namespace lumo {

constexpr int32_t mouseButtonCount = 3;

struct InputState {
  std::vector<LumoController> controllers;  // the keyboard record is always first
  int32_t mouseX = 0;
  int32_t mouseY = 0;
  std::array<bool, mouseButtonCount> mouseButtonsDown{};
  std::array<int32_t, mouseButtonCount> mouseButtons{};
  int32_t mouseWheel = 0;
  bool mouseDetected = false;
};

extern InputState inputState;

// What event dispatch reports. Mouse buttons are numbered from 0 (left,
// middle, right); other numbers change nothing.
void pressMouseButton(int32_t button);    // held, and pressed in this frame
void releaseMouseButton(int32_t button);  // the counter is left for the frame loop
void moveMouse(int32_t x, int32_t y);     // screen position; the mouse counts as detected
void setMouseWheel(int32_t steps);

// Appends a record to the device list.
void addController(const LumoController& c);
// Drops a record from the device list: the last record takes its position,
// the others stay put. A record not listed changes nothing.
void removeController(const LumoController& c);

// Run by the frame loop after each application update: held mouse buttons
// count up, released ones reset, the wheel clears.
void ageMouse();

}  // namespace lumo
