// Input devices and the mouse, as event dispatch leaves them for the queries.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "lumo/lumo.hpp"

namespace lumo {

constexpr int32_t mouseButtonCount = 3;
// Physical keys by SDL scancode, 0-512.
constexpr int32_t keyCount = 513;

struct InputState {
  std::vector<LumoController> controllers;  // the keyboard record is always first
  int32_t mouseX = 0;
  int32_t mouseY = 0;
  std::array<bool, mouseButtonCount> mouseButtonsDown{};
  std::array<int32_t, mouseButtonCount> mouseButtons{};
  int32_t mouseWheel = 0;
  bool mouseDetected = false;
  // Per physical key, counted as a button is: 0 up, 1 on the press, then
  // growing by one per update while held; `keyTaps` as ControllerRecord::tapped.
  std::array<int32_t, keyCount> keys{};
  std::array<bool, keyCount> keyTaps{};
};

extern InputState inputState;

// A button's counter and tap flag as a press (down) or release leaves them,
// and as the ageing before each update leaves them: the rules that make a
// tap between two updates count once.
void pressCounter(int32_t& counter, bool& tapped, bool down);
void ageCounter(int32_t& counter, bool& tapped);

// Ages every key counter; the loop runs it before each update.
void ageKeys();

// What event dispatch reports. Mouse buttons are numbered from 0 (left,
// middle, right); other numbers change nothing.
void pressMouseButton(int32_t button);    // held, and pressed in this frame
void releaseMouseButton(int32_t button);  // the counter is left for the frame loop
void moveMouse(int32_t x, int32_t y);     // screen position; the mouse counts as detected
void setMouseWheel(int32_t steps);
void pressKey(int32_t scancode, bool down);  // a physical key; numbers beyond 0-512 change nothing
// A keyboard or game controller button, and an axis, of a listed device.
void pressButton(const LumoController& c, int32_t button, bool down);
void moveAxis(const LumoController& c, int32_t axisNumber, double value);
void changeFocus(bool focused);
// A game controller opened by event dispatch: listed, announced with
// "added controller" and handed to the application's callback (whose errors
// are swallowed); and one closed: handed to the callback, then unlisted.
void attachDevice(const LumoController& c);
void detachDevice(const LumoController& c);

// Writes the line that announces an opened device:
// "added game controller: <id>: <kind>: <name, or nil>".
void announceController(const LumoController& c);
// Appends a record to the device list.
void addController(const LumoController& c);
// Drops a record from the device list: the last record takes its position,
// the others stay put. A record not listed changes nothing.
void removeController(const LumoController& c);

// Run by the frame loop after each application update: held mouse buttons
// count up, released ones reset, the wheel clears.
void ageMouse();

}  // namespace lumo
